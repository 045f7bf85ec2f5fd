/*
 * Moves the firefly after its follow point and switches it between following and being steered.
 * Swap flips `swapPlayer`, which stops FollowPlayer, and sets the static `swap`, the button
 * images, the canvas and the held-back keys to match.
 */
#include "game/items/Fireflies.h"

#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/UIButton.h"

namespace glowwood {

void Fireflies::OnStart() {
    petPoint = Ref<GameObject>(world().Find(kFollowPointName));
    // `swap` and the held-back keys are static, so they are reset here to keep an earlier
    // firefly's state from carrying over.
    swap = false;
    TakeOwnParts();  // animator, steering speed 500, body
    steerWithKeys = true;
    UIButton::keysHeldBack.clear();
}

void Fireflies::OnDestroy() {
    // The key list outlives this object; left filled, it would go on holding the steering keys
    // back.
    if (swapPlayer) UIButton::keysHeldBack.clear();
}

void Fireflies::FollowPlayer() {
    if (swapPlayer) return;
    if (PlayerHealth::Instance && PlayerHealth::Instance->health == 0) return;
    if (!petPoint) return;
    glm::vec3 here = transform().position();
    glm::vec3 to = petPoint->transform().position() - here;
    float distance = glm::length(to);
    float reach = timerFollow * Time::fixedDelta;
    // Within reach it lands on the point instead of overshooting. With timerFollow at 5 and a step
    // of 0.02 s, reach is 0.1, so a point 2 units away brings a move of 0.1. The zero test keeps
    // the division from seeing a zero distance.
    glm::vec3 next = distance <= reach || distance == 0 ? here + to : here + to / distance * reach;
    transform().SetPosition(next);
}

void Fireflies::Swap() {
    bool wasSteered = swapPlayer;
    swapPlayer = !wasSteered;
    if (!wasSteered) {
        swap = true;
        if (Player::instance) {
            Player::instance->SetSpeed(0);
            Player::instance->SetJumpSpeed(0);
        }
        for (auto& image : allbuttons)
            if (image) image->color = Color{0, 0, 0, 0};
        if (handleSwapCanvas) handleSwapCanvas->SetActive(true);
        UIButton::keysHeldBack = kSteerKeys;
    } else {
        UIButton::keysHeldBack.clear();
        swap = false;
        // Every channel at or above full: shown as opaque white.
        for (auto& image : allbuttons)
            if (image) image->color = Color{255, 255, 255, 255};
        if (handleSwapCanvas) handleSwapCanvas->SetActive(false);
    }
}

}  // namespace glowwood
