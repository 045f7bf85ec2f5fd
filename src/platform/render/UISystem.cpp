#include "platform/render/UISystem.h"

#include <algorithm>
#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/DragHandler.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"

namespace glowwood {

namespace {
void LayoutTree(GameObject& o, glm::vec2 parentMin, glm::vec2 parentMax) {
    glm::vec2 min = parentMin, max = parentMax;
    if (RectTransform* r = o.GetComponent<RectTransform>()) {
        r->Layout(parentMin, parentMax);
        min = r->LocalMin();
        max = r->LocalMax();
    } else {
        // An object without a rectangle passes its parent's on, moved into its
        // own space.
        glm::vec2 at(o.transform().localPosition());
        min -= at;
        max -= at;
    }
    for (GameObject* c : o.children())
        if (c->activeInHierarchy()) LayoutTree(*c, min, max);
}

// Topmost last: depth first in hierarchy order.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.children())
        if (c->activeInHierarchy()) Collect(*c, out);
}
}  // namespace

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out = world().FindAll<Canvas>();
    std::erase_if(out, [](Canvas* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UISystem::LayoutAll() {
    const Camera* cam = Camera::main();
    for (Canvas* c : Canvases()) {
        c->FitTo(cam);
        glm::vec2 size = c->CanvasSize();
        for (GameObject* child : c->gameObject().children())
            if (child->activeInHierarchy()) LayoutTree(*child, -size * 0.5f, size * 0.5f);
    }
}

GameObject* UISystem::HitTest(glm::vec2 screen) const {
    std::vector<Canvas*> canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<GameObject*> order;
        Collect((*it)->gameObject(), order);
        for (auto o = order.rbegin(); o != order.rend(); ++o) {
            RectTransform* r = (*o)->GetComponent<RectTransform>();
            if (!r) continue;
            Image* img = (*o)->GetComponent<Image>();
            UIButton* btn = (*o)->GetComponent<UIButton>();
            bool target = (img && img->isActiveAndEnabled() && img->raycastTarget) ||
                          (btn && btn->isActiveAndEnabled());
            if (target && r->ContainsScreenPoint(screen)) return *o;
        }
    }
    return nullptr;
}

bool UISystem::Uncovered(const UIButton& b) const {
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

void UISystem::BeginFrame() {
    const auto& events = Input::events();
    if (events.empty()) return;
    LayoutAll();
    for (const InputEvent& e : events) Dispatch(e);
}

void UISystem::Dispatch(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            Grab g;
            g.last = e.position;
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
            if (g.drag || g.button) pointers_[e.pointer] = g;
            break;
        }
        case InputEvent::Type::PointerMove: {
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end() || !it->second.drag) break;
            Grab& g = it->second;
            PointerEventData d{e.pointer, e.position, e.position - g.last};
            g.last = e.position;
            auto* h = dynamic_cast<DragHandler*>(g.drag.get());
            if (!g.dragging) {
                g.dragging = true;
                h->OnBeginDrag(d);
            }
            if (g.drag) h->OnDrag(d);
            break;
        }
        case InputEvent::Type::PointerUp: {
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end()) break;
            Grab g = it->second;
            pointers_.erase(it);
            if (g.button) {
                RectTransform* r = g.button->gameObject().GetComponent<RectTransform>();
                g.button->Release(r && r->ContainsScreenPoint(e.position));
            }
            if (g.drag && g.dragging) {
                PointerEventData d{e.pointer, e.position, e.position - g.last};
                dynamic_cast<DragHandler*>(g.drag.get())->OnEndDrag(d);
            }
            break;
        }
        case InputEvent::Type::KeyDown: {
            std::vector<Ref<UIButton>> pressed;
            for (UIButton* b : world().FindAll<UIButton>())
                if (!UIButton::KeyHeldBack(e.key) && b->isActiveAndEnabled() && b->interactable &&
                    std::find(b->keys.begin(), b->keys.end(), e.key) != b->keys.end() &&
                    Uncovered(*b))
                    pressed.emplace_back(b);
            UIButton::ByKey byKey;
            for (auto& b : pressed)
                if (b) b->Press();
            if (!pressed.empty()) keysHeld_[e.key] = std::move(pressed);
            break;
        }
        case InputEvent::Type::KeyUp: {
            auto it = keysHeld_.find(e.key);
            if (it == keysHeld_.end()) break;
            std::vector<Ref<UIButton>> held = std::move(it->second);
            keysHeld_.erase(it);
            UIButton::ByKey byKey;
            for (auto& b : held)
                if (b) b->Release(true);
            break;
        }
        case InputEvent::Type::Axis:
        case InputEvent::Type::AxisY: break;
    }
}

void UISystem::LateFrame() { LayoutAll(); }

void CameraSystem::LateFrame() {
    for (FollowCamera* f : world().FindAll<FollowCamera>()) {
        if (!f->isActiveAndEnabled()) continue;
        if (snapPending_)
            f->Snap();
        else
            f->Follow(Time::unscaledDelta);
    }
    snapPending_ = false;
}

}  // namespace glowwood
