/*
 * Lays out the enabled canvases, then turns input events into button presses, drags and moves of
 * the keyboard focus. BeginFrame does the layout first because hit tests read the rectangles it
 * writes. A pointer's down event stores a grab under its finger id, and later events of that
 * finger act on the grab, not on whatever now lies beneath it. A key is offered to the open
 * panel's back button, then to the focused button, then to the buttons that list it. LateFrame
 * lays out again and repairs the focus, and the camera system at the end moves the following
 * cameras.
 */
#include "platform/render/UISystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/DragHandler.h"
#include "platform/render/Image.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UISlider.h"

namespace glowwood {

namespace {
// Topmost last: depth first in hierarchy order.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    // An object goes in before its children, so a reader going backwards meets the topmost one
    // first. The root itself is added without an activity test.
    out.push_back(&o);
    for (GameObject* c : o.children())
        if (c->activeInHierarchy()) Collect(*c, out);
}
}  // namespace

// The sort is stable, so canvases of equal sortOrder keep FindAll's order. HitTest reads the list
// from the back and so lets the later of two equals win.
std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out = world().FindAll<Canvas>();
    std::erase_if(out, [](Canvas* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Depth first in hierarchy order, parents before children. Hidden objects are
// laid out as well: a hidden panel's rectangles still say where things go
// (the layout editor's copies place the live buttons).
void UISystem::PlanTree(GameObject& o, int parent, std::vector<LayoutStep>& out) {
    // Taken before the push, so it is this object's own index. A child's parent index is therefore
    // smaller than its own: a root with two children gives parents -1, 0, 0. LayoutAll needs this
    // to find the parent's rectangle already computed.
    const int at = static_cast<int>(out.size());
    out.push_back({&o, o.GetComponent<RectTransform>(), parent});
    for (GameObject* c : o.children()) PlanTree(*c, at, out);
}

// Steps hold raw pointers, so all plans are dropped as soon as the structure version moves. The
// returned reference points into a vector and holds only until another plan is added; LayoutAll
// finishes with one plan before it asks for the next.
const UISystem::LayoutPlan& UISystem::PlanOf(Canvas& canvas) {
    if (plansVersion_ != world().structureVersion()) {
        plans_.clear();
        plansVersion_ = world().structureVersion();
    }
    for (const LayoutPlan& p : plans_)
        if (p.canvas == &canvas) return p;
    LayoutPlan& p = plans_.emplace_back();
    p.canvas = &canvas;
    // The canvas's own object gets no step; its children carry parent -1 and start from the
    // canvas's rectangle.
    for (GameObject* child : canvas.gameObject().children()) PlanTree(*child, -1, p.steps);
    return p;
}

void UISystem::LayoutAll() {
    const Camera* cam = Camera::main();
    const glm::vec3 camAt = cam ? cam->transform().position() : glm::vec3(0.0f);
    // The camera's size is half the view's height: the 5 used without a camera gives a view 10
    // units high.
    const float viewHeight = 2.0f * (cam ? cam->size : 5.0f);
    for (Canvas* c : Canvases()) {
        c->FitTo(camAt, viewHeight);
        const glm::vec2 size = c->CanvasSize();
        const glm::vec4 safe = c->SafeInsets();
        const LayoutPlan& plan = PlanOf(*c);
        // Old contents need no clearing, since a step reads only its parent's entry, written
        // earlier in the same loop.
        rects_.resize(plan.steps.size());
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            const LayoutStep& step = plan.steps[i];
            // A canvas of 800 by 600 gives its top objects (-400, -300) to (400, 300), centred on
            // its origin.
            glm::vec2 min = -size * 0.5f, max = size * 0.5f;
            if (step.parent >= 0) std::tie(min, max) = rects_[step.parent];
            if (RectTransform* r = step.rect) {
                // The insets' x and y are added to the lower corner, z and w taken from the upper
                // one. With (0, 20, 0, 40) the area (-400, -300) to (400, 300) becomes (-400,
                // -280) to (400, 260).
                if (r->safeArea)
                    r->Layout(min + glm::vec2(safe.x, safe.y), max - glm::vec2(safe.z, safe.w));
                else
                    r->Layout(min, max);
                // Children are laid out within this object's own rectangle, not within the area it
                // was given.
                min = r->LocalMin();
                max = r->LocalMax();
            } else {
                // An object without a rectangle passes its parent's on, moved
                // into its own space.
                const glm::vec2 at(step.object->transform().localPosition());
                // With the object at x = 100, a parent's span of -400 to 400 becomes -500 to 300
                // as the object sees it.
                min -= at;
                max -= at;
            }
            rects_[i] = {min, max};
        }
    }
}

// The walk starts at the object itself and stops at the nearest canvas even if that one is
// disabled; callers that care test it themselves.
Canvas* UISystem::CanvasOf(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (Canvas* c = at->GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {

// An object counts as within itself.
bool Within(const GameObject& o, const GameObject& root) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

bool HasKey(const UIButton& b, const std::string& key) {
    return std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end();
}

// A stick pushed this far counts as one step of the focus.
constexpr float kStickStep = 0.6f;
}  // namespace

ModalPanel* UISystem::TopModal() const {
    ModalPanel* top = nullptr;
    int topOrder = 0;
    for (ModalPanel* m : world().FindAll<ModalPanel>()) {
        if (!m->isActiveAndEnabled()) continue;
        const Canvas* c = CanvasOf(m->gameObject());
        // A panel on a disabled canvas is skipped, or it would hold back input for the canvases
        // still in use.
        if (c && !c->isActiveAndEnabled()) continue;
        const int order = c ? c->sortOrder : 0;
        // On equal orders the later panel wins: with orders 0, 5, 5 the third is chosen. A panel
        // without a canvas counts as order 0.
        if (!top || order >= topOrder) {
            top = m;
            topOrder = order;
        }
    }
    return top;
}

bool UISystem::InsideModal(const GameObject& o, const ModalPanel& top) {
    if (Within(o, top.gameObject())) return true;
    const Canvas* c = CanvasOf(o);
    return c && c->sortOrder >= Canvas::kOverlayOrder;
}

// Goes from the highest canvas down and through each tree from last to first, so the first match
// is the topmost object and ends the search.
GameObject* UISystem::HitTest(glm::vec2 screen) const {
    const ModalPanel* top = TopModal();
    std::vector<Canvas*> canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // With a panel open only its own canvas and the overlays are searched; InsideModal then
        // narrows the panel's canvas to the panel itself.
        if (top && (*it)->sortOrder < Canvas::kOverlayOrder && CanvasOf(top->gameObject()) != *it)
            continue;
        std::vector<GameObject*> order;
        Collect((*it)->gameObject(), order);
        for (auto o = order.rbegin(); o != order.rend(); ++o) {
            if (top && !InsideModal(**o, *top)) continue;
            RectTransform* r = (*o)->GetComponent<RectTransform>();
            if (!r) continue;
            Image* img = (*o)->GetComponent<Image>();
            UIButton* btn = (*o)->GetComponent<UIButton>();
            // An image that takes raycasts is a hit even without a button, and so is an enabled
            // button that is not interactable. Both therefore block what lies behind them.
            bool target = (img && img->isActiveAndEnabled() && img->raycastTarget) ||
                          (btn && btn->isActiveAndEnabled());
            if (target && r->ContainsScreenPoint(screen)) return *o;
        }
    }
    return nullptr;
}

// Judges by the centre point alone. The hit may be a child of the button, such as its picture, so
// the walk goes up from the hit to look for the button.
bool UISystem::Uncovered(const UIButton& b) const {
    const ModalPanel* top = TopModal();
    if (top && !InsideModal(b.gameObject(), *top)) return false;
    const RectTransform* r = b.gameObject().GetComponent<RectTransform>();
    if (!r) return true;
    glm::vec2 min, max;
    r->ScreenRect(min, max);
    GameObject* hit = HitTest((min + max) * 0.5f);
    if (!hit) return true;  // off the screen: nothing in front of it either
    for (GameObject* o = hit; o; o = o->parent())
        if (o == &b.gameObject()) return true;
    return false;
}

// An entry may exist for a drag alone, so the button is tested as well.
bool UISystem::HoldsButton(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it != pointers_.end() && it->second.button;
}

bool UISystem::IsNavigationKey(const std::string& key) {
    return key == "Up" || key == "Down" || key == "Left" || key == "Right" || key == "PadUp" ||
           key == "PadDown" || key == "PadLeft" || key == "PadRight";
}

bool UISystem::IsActivationKey(const std::string& key) {
    return key == "Return" || key == "PadA";
}

bool UISystem::IsBackKey(const std::string& key) {
    return key == "Escape" || key == "PadB";
}

UISlider* UISystem::FocusedSlider() const {
    return focused_ ? focused_->gameObject().GetComponent<UISlider>() : nullptr;
}

std::vector<UIButton*> UISystem::Focusable() const {
    std::vector<UIButton*> out;
    const ModalPanel* top = TopModal();
    const glm::vec2 screen = Input::screenSize();
    for (UIButton* b : world().FindAll<UIButton>()) {
        if (!b->focusable || !b->interactable || !b->isActiveAndEnabled()) continue;
        const Canvas* c = CanvasOf(b->gameObject());
        // Overlay buttons can be touched but do not take the focus.
        if (!c || !c->isActiveAndEnabled() || c->sortOrder >= Canvas::kOverlayOrder) continue;
        if (top && !Within(b->gameObject(), top->gameObject())) continue;
        const RectTransform* r = b->gameObject().GetComponent<RectTransform>();
        // MoveFocus uses the rectangles of this set without a null test, so a button lacking one
        // must stay out.
        if (!r) continue;
        glm::vec2 min, max;
        r->ScreenRect(min, max);
        const glm::vec2 centre = (min + max) * 0.5f;
        // Uncovered answers true when nothing is hit, as happens off the screen, so buttons out
        // there have to be dropped here.
        if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
        if (!Uncovered(*b)) continue;
        out.push_back(b);
    }
    return out;
}

// Keeps the focus while its button is still in the set and the top panel is the one it was chosen
// under. Otherwise it picks the panel's firstFocus, then the first button that lists Return or
// PadA, then the first of the set.
void UISystem::UpdateFocus() {
    const std::vector<UIButton*> set = Focusable();
    ModalPanel* top = TopModal();
    const bool samePanel = focusPanel_.get() == top && (top == nullptr || focusPanel_);
    if (focused_ && samePanel && std::find(set.begin(), set.end(), focused_.get()) != set.end())
        return;
    focusPanel_ = Ref<ModalPanel>(top);
    focused_ = Ref<UIButton>();
    if (set.empty()) return;
    if (top && top->firstFocus &&
        std::find(set.begin(), set.end(), top->firstFocus.get()) != set.end()) {
        focused_ = top->firstFocus;
        return;
    }
    for (UIButton* b : set)
        if (HasKey(*b, "Return") || HasKey(*b, "PadA")) {
            focused_ = Ref<UIButton>(b);
            return;
        }
    focused_ = Ref<UIButton>(set.front());
}

// Expects a direction of length 1 along one axis. When no button lies that way the focus stays
// where it is; it does not wrap round.
void UISystem::MoveFocus(glm::vec2 direction) {
    if (!focused_) return;
    const RectTransform* from = focused_->gameObject().GetComponent<RectTransform>();
    if (!from) return;
    glm::vec2 lo, hi;
    from->ScreenRect(lo, hi);
    const glm::vec2 at = (lo + hi) * 0.5f;
    UIButton* best = nullptr;
    float bestScore = 0;
    for (UIButton* b : Focusable()) {
        if (b == focused_.get()) continue;
        b->gameObject().GetComponent<RectTransform>()->ScreenRect(lo, hi);
        const glm::vec2 delta = (lo + hi) * 0.5f - at;
        const float along = glm::dot(delta, direction);
        // Drops buttons behind, level with, or no more than one unit ahead of the focused one.
        if (along <= 1.0f) continue;
        const float across = std::fabs(delta.x * direction.y - delta.y * direction.x);
        // Straight ahead first: a button off to the side counts as farther.
        const float score = along + 2.0f * across;
        // Going right from (100, 100), a button at (200, 100) scores 100 and one at (160, 140)
        // scores 60 + 2 * 40 = 140, so the first wins although the second is nearer. Equal scores
        // keep the earlier button.
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) focused_ = Ref<UIButton>(best);
}

void UISystem::BeginFrame() {
    // Laid out before the frame's logic, so that what reads a rectangle's
    // place (the live controls follow the layout editor's copies) reads
    // this screen's.
    LayoutAll();
    const auto& events = Input::events();
    for (const InputEvent& e : events) Dispatch(e);
}

// Each stage that takes the key returns, so one key is not used twice, for example to press the
// focused button and also one that lists Return.
void UISystem::KeyDown(const std::string& key) {
    UIButton::ByKey byKey;  // what the key presses knows it was a key
    ModalPanel* top = TopModal();
    if (IsBackKey(key) && top && top->back) {
        // A copy, so the calls below do not read the panel again once the button has been pressed.
        Ref<UIButton> back = top->back;
        Input::ConsumeKeyDown(key);
        // Even when the back button cannot be pressed the method returns, so the key reaches no
        // other button.
        if (back->isActiveAndEnabled() && back->interactable) {
            // Pressed and released at once and not entered in keysHeld_, so the key's later
            // release does nothing more.
            back->Press();
            back->Release(true);
        }
        return;
    }
    if (IsNavigationKey(key) || IsActivationKey(key)) {
        // LateFrame may have left a touch player without a focus. It is chosen here, so a first
        // arrow key can both pick a button and move on from it.
        UpdateFocus();
        if (focused_) {
            if (IsActivationKey(key)) {
                focused_->Press();
                // Remembered by key, so the release goes to this button even if the focus has
                // moved on by then.
                keysHeld_[key] = {focused_};
            } else {
                // The d-pad sends "Left" and "PadLeft": one step for both.
                if (key.starts_with("Pad")) return;
                // Only Left and Right step the slider; Up and Down still move the focus, which
                // lets it leave the slider.
                if (UISlider* s = FocusedSlider(); s && (key == "Left" || key == "Right")) {
                    s->Step(key == "Right" ? 1 : -1);
                    return;
                }
                const glm::vec2 dir = key == "Up"     ? glm::vec2(0, 1)
                                      : key == "Down" ? glm::vec2(0, -1)
                                      : key == "Left" ? glm::vec2(-1, 0)
                                                      : glm::vec2(1, 0);
                MoveFocus(dir);
            }
            return;
        }
    }
    // A button with anyKey ignores Escape, PadB and PadBack unless its own keys list them.
    const bool any = !IsBackKey(key) && key != "PadBack";
    // Gathered first and pressed afterwards, so that one press cannot change which other buttons
    // count as enabled or uncovered for this key.
    std::vector<Ref<UIButton>> pressed;
    for (UIButton* b : world().FindAll<UIButton>())
        if (!UIButton::KeyHeldBack(key) && b->isActiveAndEnabled() && b->interactable &&
            (HasKey(*b, key) || (any && b->anyKey)) && Uncovered(*b))
            pressed.emplace_back(b);
    for (auto& b : pressed)
        if (b) b->Press();
    if (!pressed.empty()) keysHeld_[key] = std::move(pressed);
}

void UISystem::Dispatch(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            Grab g;
            g.last = e.position;
            // Climbs from the hit object and stops at the first one with a usable button or a drag
            // handler. One object may give both, but a button inside a draggable parent takes the
            // finger alone.
            for (GameObject* o = HitTest(e.position); o; o = o->parent()) {
                if (!g.button)
                    if (UIButton* b = o->GetComponent<UIButton>(); b && b->isActiveAndEnabled() && b->interactable)
                        g.button = Ref<UIButton>(b);
                if (!g.drag)
                    for (auto& c : o->components())
                        if (dynamic_cast<DragHandler*>(c.get()) && c->isActiveAndEnabled()) {
                            g.drag = Ref<Behaviour>(c.get());
                            break;
                        }
                if (g.button || g.drag) break;
            }
            if (g.button) g.button->Press();
            if (g.drag)
                dynamic_cast<DragHandler*>(g.drag.get())
                    ->OnPointerDown(PointerEventData{e.pointer, e.position, {}});
            // A touch that found neither leaves no entry, so its moves and its release are
            // ignored.
            if (g.drag || g.button) pointers_[e.pointer] = g;
            break;
        }
        case InputEvent::Type::PointerMove: {
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end() || !it->second.drag) break;
            Grab& g = it->second;
            // The delta counts from the previous event: x going 100, 130, 125 gives 30 and then
            // -5.
            PointerEventData d{e.pointer, e.position, e.position - g.last};
            g.last = e.position;
            auto* h = dynamic_cast<DragHandler*>(g.drag.get());
            // The drag begins with the first move, so a plain tap gets OnPointerDown but neither
            // OnBeginDrag nor OnEndDrag.
            if (!g.dragging) {
                g.dragging = true;
                h->OnBeginDrag(d);
            }
            // Tested again because OnBeginDrag may have done away with the handler.
            if (g.drag) h->OnDrag(d);
            break;
        }
        case InputEvent::Type::PointerUp: {
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end()) break;
            // Copied and erased before the callbacks, so HoldsButton already answers false for
            // this finger while they run.
            Grab g = it->second;
            pointers_.erase(it);
            if (g.button) {
                RectTransform* r = g.button->gameObject().GetComponent<RectTransform>();
                // Tells the button whether the finger was lifted over its rectangle; without a
                // rectangle the answer is false.
                g.button->Release(r && r->ContainsScreenPoint(e.position));
            }
            if (g.drag && g.dragging) {
                PointerEventData d{e.pointer, e.position, e.position - g.last};
                dynamic_cast<DragHandler*>(g.drag.get())->OnEndDrag(d);
            }
            break;
        }
        case InputEvent::Type::KeyDown:
            KeyDown(e.key);
            break;
        case InputEvent::Type::KeyUp: {
            auto it = keysHeld_.find(e.key);
            if (it == keysHeld_.end()) break;
            // Taken out of the map before the buttons are released, so their handlers find the key
            // no longer held.
            std::vector<Ref<UIButton>> held = std::move(it->second);
            keysHeld_.erase(it);
            UIButton::ByKey byKey;
            for (auto& b : held)
                if (b) b->Release(true);
            break;
        }
        case InputEvent::Type::Axis:
        case InputEvent::Type::AxisY: {
            const int axis = e.type == InputEvent::Type::Axis ? 0 : 1;
            const float was = stick_[axis];
            stick_[axis] = e.value;
            // Only crossing the threshold counts: 0.3 then 0.7 is a step, a further 0.9 is not,
            // and the stick must fall below 0.6 before it can step again. The value is stored
            // before this test so that the fall is noticed.
            if (std::fabs(e.value) < kStickStep || std::fabs(was) >= kStickStep) break;
            UpdateFocus();
            if (!focused_) break;
            glm::vec2 dir(0.0f);
            // The stick's up is +1, as is the screen rectangles' y.
            if (UISlider* s = FocusedSlider(); s && axis == 0) {
                s->Step(e.value > 0 ? 1 : -1);
                break;
            }
            if (axis == 0)
                dir.x = e.value > 0 ? 1.0f : -1.0f;
            else
                dir.y = e.value > 0 ? 1.0f : -1.0f;
            MoveFocus(dir);
            break;
        }
    }
}

void UISystem::LateFrame() {
    LayoutAll();
    // Only keyboard and gamepad players see (and keep) a focus.
    if (Input::lastDevice() != Device::Touch || focused_) UpdateFocus();
}

void CameraSystem::LateFrame() {
    for (FollowCamera* f : world().FindAll<FollowCamera>()) {
        if (!f->isActiveAndEnabled()) continue;
        if (snapPending_)
            f->Snap();
        else
            f->Follow(Time::unscaledDelta);
    }
    // Cleared after the loop, so every enabled camera snaps in the first late step after a scene
    // change, not just the first one.
    snapPending_ = false;
}

}  // namespace glowwood
