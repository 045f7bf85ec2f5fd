/*
 * Implements the shared combat steps as free functions that keep no state of their own. Sounds go
 * through PlaySfx, while the other steps act on the world or object handed in. A hit typically
 * asks CharacterObject whom it concerns and passes that object to EnterDeathState.
 */
#include "game/combat/CombatHelpers.h"

#include "game/audio/GameplaySFX.h"
#include "game/player/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"

namespace glowwood {

void PlaySfx(const std::string& name, float volume) {
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx(name, volume);
}

void PlayOneOf(std::initializer_list<const char*> names, float volume) {
    // The upper bound must be exclusive: two names give index 0 or 1. The list needs at least one
    // name, because the picked entry is read straight away.
    int i = Random::Range(0, static_cast<int>(names.size()));
    PlaySfx(*(names.begin() + i), volume);
}

void SpawnAt(World& world, const TemplateRef& fx, glm::vec3 position) {
    if (!fx.empty()) world.Spawn(fx, position);
}

// The result serves as a sign for the knockback: from 3 to 5 gives 1, from 5 to 3 gives -1.
int Away(float fromX, float toX) {
    if (toX > fromX) return 1;
    if (toX < fromX) return -1;
    return 0;
}

// Only the object's own box colliders are switched off; child objects lose their sprites' colour
// and nothing else.
void EnterDeathState(GameObject& character) {
    for (BoxCollider* c : character.GetComponents<BoxCollider>()) c->SetEnabled(false);
    // The character may be drawn from several shapes on child objects: all of
    // them go, so that it really vanishes.
    for (Sprite* s : character.GetComponents<Sprite>()) s->color = Color{0, 0, 0, 0};
    // Walks all descendants with an explicit stack, starting from the children because the
    // object's own sprites are already done.
    std::vector<GameObject*> stack(character.children().begin(), character.children().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (Sprite* s : o->GetComponents<Sprite>()) s->color = Color{0, 0, 0, 0};
        stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
    // With its colliders off nothing would hold the body up, so gravity must go too. The velocity
    // is left alone, which lets a knockback still move it.
    if (RigidBody* body = character.GetComponent<RigidBody>()) body->SetGravityScale(0);
}

GameObject& CharacterObject(World& world, GameObject& touching) {
    if (Player* p = world.FindFirst<Player>()) return p->gameObject();
    return touching;
}

}  // namespace glowwood
