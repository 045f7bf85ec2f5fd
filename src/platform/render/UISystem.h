#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace glowwood {

class Canvas;
class ModalPanel;
class RectTransform;
class UIButton;
class UISlider;

// The UI's part of the frame. At the start of a frame it lays out every
// canvas and hands this frame's pointer and key events to the buttons and
// drag handlers they land on; after the cameras have moved it lays the
// canvases out again for drawing.
//
// An open ModalPanel takes every touch and key: only its own buttons (and
// overlay canvases) answer. Back (Escape, the pad's B) clicks its back button.
// The keyboard focus moves among the focusable buttons a finger could reach
// (those of the top panel while one is open) with the arrows, the d-pad or
// the stick, and Return or the pad's A presses the focused one; while there
// is no such button those keys go to the game as usual. A focused slider
// takes Left and Right (and the stick's sideways push) as its steps.
class UISystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    int Order() const override { return -100; }
    void BeginFrame() override;
    void LateFrame() override;

    // Canvases that are drawn, lowest sort order first.
    std::vector<Canvas*> Canvases() const;
    // What a finger at this screen point would touch: the topmost UI object
    // with a raycast target, or null. With a panel open, only the panel and
    // overlays can be touched.
    GameObject* HitTest(glm::vec2 screen) const;
    // Lays out every active canvas (parents before children). The order of
    // the walk is kept from one call to the next until the hierarchy changes
    // (World::structureVersion), and a rectangle whose inputs did not change
    // is left as it is (RectTransform::Layout).
    void LayoutAll();

    // Whether this finger went down on a UI button and holds it (a finger on
    // the controls steers nothing in the world).
    bool HoldsButton(int fingerId) const;
    // The open panel that has the screen, or null.
    ModalPanel* TopModal() const;
    // The canvas an object is drawn on: its own or its nearest ancestor's.
    static Canvas* CanvasOf(const GameObject& o);
    // Whether an object is the panel's own or sits on an overlay canvas.
    static bool InsideModal(const GameObject& o, const ModalPanel& top);
    // The button the focus is on (null when nothing can take it).
    UIButton* Focused() const { return focused_.get(); }
    // The slider the focus is on (a slider is focused through its UIButton).
    UISlider* FocusedSlider() const;
    // The buttons the focus can move among, in hierarchy order.
    std::vector<UIButton*> Focusable() const;
    // Whether a finger at the button's centre would reach it: a key presses
    // only buttons nothing is drawn over (a lock, a pop-up).
    bool Uncovered(const UIButton& b) const;

    static bool IsNavigationKey(const std::string& key);
    static bool IsActivationKey(const std::string& key);
    static bool IsBackKey(const std::string& key);

private:
    // One object of a canvas's tree in the order the layout visits it.
    struct LayoutStep {
        GameObject* object;
        RectTransform* rect;  // null: the parent's rectangle passes through
        int parent;           // index of the parent's step; -1 for the canvas
    };
    struct LayoutPlan {
        Canvas* canvas;
        std::vector<LayoutStep> steps;
    };
    const LayoutPlan& PlanOf(Canvas& canvas);
    static void PlanTree(GameObject& o, int parent, std::vector<LayoutStep>& out);
    std::vector<LayoutPlan> plans_;
    uint64_t plansVersion_ = ~uint64_t(0);
    std::vector<std::pair<glm::vec2, glm::vec2>> rects_;  // scratch: each step's rectangle

    void Dispatch(const InputEvent& e);
    void KeyDown(const std::string& key);
    void UpdateFocus();
    void MoveFocus(glm::vec2 direction);
    struct Grab {
        Ref<UIButton> button;
        Ref<Behaviour> drag;  // a behaviour that is also a DragHandler
        glm::vec2 last{0.0f};
        bool dragging = false;
    };
    std::map<int, Grab> pointers_;
    std::map<std::string, std::vector<Ref<UIButton>>> keysHeld_;
    Ref<UIButton> focused_;
    Ref<ModalPanel> focusPanel_;  // the panel the focus was chosen in
    glm::vec2 stick_{0.0f};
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
