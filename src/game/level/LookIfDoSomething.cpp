#include "game/level/LookIfDoSomething.h"

#include "game/level/CompletionSteps.h"
#include "game/level/PuzzleColors.h"
#include "platform/core/World.h"

namespace glowwood {

namespace {
// A look belongs to its scene: when a new scene is built, any look of the
// old one has ended with it, and the camera rig must follow the character
// again. Made by the first look of the world; it outlives the scene.
class LookSceneReset : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void SceneChanged() override { LookIfDoSomething::cutting = false; }
};
}  // namespace

void LookIfDoSomething::OnCreate() {
    world().System<LookSceneReset>();
}

void LookIfDoSomething::OnStart() {
    button = Ref<Sprite>(GetComponent<Sprite>());
}

void LookIfDoSomething::OnPhysicsStep() {
    if (IsPureGreen(button) && cutScene) {
        cutting = true;
        StartSequence(LookSomething());
        StartSequence(Cut());
    }
    if (cutting) StartSequence(CanvasON());
}

Sequence LookIfDoSomething::LookSomething() {
    co_await Wait(waitGreen);
    if (cam) cam->SetTarget(cutPosition ? cutPosition.get() : nullptr);
    CompletionSteps::StopPlayer();
    CompletionSteps::Show(canvasLooks);
    SetButtonsColor(kFaded);
}

Sequence LookIfDoSomething::Cut() {
    co_await Wait(waitCut);
    cutScene = false;
    if (cam) cam->SetTarget(nullptr);
}

Sequence LookIfDoSomething::CanvasON() {
    co_await Wait(waitCanvas);
    CompletionSteps::Hide(canvasLooks);
    SetButtonsColor(kShown);
    cutting = false;
}

void LookIfDoSomething::SetButtonsColor(Color c) {
    for (const Ref<Image>& image : allButtonsOncanvas)
        if (image) image->color = c;
}

}  // namespace glowwood
