#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace glowwood {

class Canvas;
class RectTransform;
class UIButton;

// The UI's part of the frame. At the start of a frame it lays out every
// canvas and hands this frame's pointer and key events to the buttons and
// drag handlers they land on; after the cameras have moved it lays the
// canvases out again for drawing.
class UISystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    int Order() const override { return -100; }
    void BeginFrame() override;
    void LateFrame() override;

    // Canvases that are drawn, lowest sort order first.
    std::vector<Canvas*> Canvases() const;
    // What a finger at this screen point would touch: the topmost UI object
    // with a raycast target, or null.
    GameObject* HitTest(glm::vec2 screen) const;
    // Lays out every active canvas (parents before children).
    void LayoutAll();

private:
    void Dispatch(const InputEvent& e);
    // Whether a finger at the button's centre would reach it: a key presses
    // only buttons nothing is drawn over (a lock, a pop-up).
    bool Uncovered(const UIButton& b) const;
    struct Grab {
        Ref<UIButton> button;
        Ref<Behaviour> drag;  // a behaviour that is also a DragHandler
        glm::vec2 last{0.0f};
        bool dragging = false;
    };
    std::map<int, Grab> pointers_;
    std::map<std::string, std::vector<Ref<UIButton>>> keysHeld_;
};

// Cameras follow their targets after the frame's logic and sequences ran.
class CameraSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    int Order() const override { return -200; }
    void LateFrame() override;
    void SceneChanged() override { snapPending_ = true; }

private:
    bool snapPending_ = true;
};

}  // namespace glowwood
