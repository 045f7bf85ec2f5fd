#pragma once
#include <cstring>
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The place and size of a UI object inside its parent's rectangle. Anchors are
// fractions of the parent's rectangle; `anchoredPosition` is where the pivot
// sits relative to the anchors. The object's local position is kept in step
// with it: moving the transform in code moves the anchored position, and a
// new screen shape moves the transform to keep the anchored position.
class RectTransform : public Behaviour {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    // Anchors to the canvas's safe area (Canvas::SafeInsets) rather than to
    // the parent's whole rectangle; meant for objects whose parent spans the
    // screen (the canvas, a full-screen panel).
    bool safeArea = false;

    // This rectangle's size in its own units, from the last layout.
    glm::vec2 Size() const { return size_; }
    // Corners in the object's local space (the pivot at the origin).
    glm::vec2 LocalMin() const { return -size_ * pivot; }
    glm::vec2 LocalMax() const { return size_ * (glm::vec2(1.0f) - pivot); }
    // Screen-pixel rectangle (bottom-left origin) through the main camera.
    void ScreenRect(glm::vec2& min, glm::vec2& max) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // Places this rectangle inside a parent rectangle given in the parent's
    // local space (the UI layout calls it, parents first). Returns at once
    // when nothing it reads changed since the last layout: the same parent
    // rectangle, the same fields and the transform not moved since.
    void Layout(glm::vec2 parentMin, glm::vec2 parentMax) {
        if (!laidOut_ || TransformStamp() != stamp_ || !(Read(parentMin, parentMax) == last_))
            Relayout(parentMin, parentMax);
    }

    void OnCreate() override;

    static void Describe(Schema<RectTransform>& s) {
        s.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("size", &RectTransform::sizeDelta)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("safeArea", &RectTransform::safeArea);
    }

private:
    void Relayout(glm::vec2 parentMin, glm::vec2 parentMax);
    uint64_t TransformStamp() const { return gameObject().transform().stamp(); }
    // What the last layout read, to know when a new one would change nothing:
    // compared bit for bit (a NaN read twice is the same input).
    struct Inputs {
        float v[14];
        bool operator==(const Inputs& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
    };
    Inputs Read(glm::vec2 parentMin, glm::vec2 parentMax) const {
        return {{parentMin.x, parentMin.y, parentMax.x, parentMax.y, anchorMin.x, anchorMin.y,
                 anchorMax.x, anchorMax.y, pivot.x, pivot.y, sizeDelta.x, sizeDelta.y,
                 anchoredPosition.x, anchoredPosition.y}};
    }
    Inputs last_{};
    glm::vec2 size_{100.0f, 100.0f};
    uint64_t stamp_ = 0;
    bool laidOut_ = false;
    bool stampTaken_ = false;
};

}  // namespace glowwood
