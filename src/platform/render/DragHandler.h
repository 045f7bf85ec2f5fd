#pragma once
#include <glm/glm.hpp>

namespace glowwood {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};  // screen pixels from the bottom-left
    glm::vec2 delta{0.0f};
};

// A behaviour that can be dragged on the UI derives from this as well: the UI
// tells it when a finger that went down on its rectangle moves and lifts.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    // A finger went down on it (before any movement).
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace glowwood
