#include "platform/render/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace glowwood {

void RectTransform::OnCreate() {
    // The place the scene gave it; a move by code after this wins over the
    // scene's anchored position.
    stamp_ = transform().stamp();
    stampTaken_ = true;
}

void RectTransform::Relayout(glm::vec2 parentMin, glm::vec2 parentMax) {
    Transform& t = transform();
    glm::vec2 parentSize = parentMax - parentMin;
    glm::vec2 boxMin = parentMin + parentSize * anchorMin;
    glm::vec2 boxMax = parentMin + parentSize * anchorMax;
    size_ = (boxMax - boxMin) + sizeDelta;
    glm::vec2 anchorRef = boxMin + (boxMax - boxMin) * pivot;

    glm::vec3 local = t.localPosition();
    if ((laidOut_ || stampTaken_) && t.stamp() != stamp_) {
        // Code moved the object since the last layout (or, before the first
        // one, since it was created): that is its new place.
        anchoredPosition = glm::vec2(local) - anchorRef;
    } else if (!laidOut_ && anchoredPosition == glm::vec2(0.0f) && glm::vec2(local) != glm::vec2(0.0f)) {
        // A scene that placed it by its transform.
        anchoredPosition = glm::vec2(local) - anchorRef;
    }
    laidOut_ = true;
    glm::vec3 goal(anchorRef + anchoredPosition, local.z);
    if (goal != local) t.SetLocalPosition(goal);
    stamp_ = t.stamp();
    last_ = Read(parentMin, parentMax);
}

void RectTransform::ScreenRect(glm::vec2& min, glm::vec2& max) const {
    const Camera* cam = Camera::main();
    glm::mat4 m = transform().LocalToWorld();
    glm::vec2 lo = LocalMin(), hi = LocalMax();
    glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    min = glm::vec2(1e30f);
    max = glm::vec2(-1e30f);
    for (glm::vec2 c : corners) {
        glm::vec3 w = glm::vec3(m * glm::vec4(c, 0.0f, 1.0f));
        glm::vec2 s = cam ? cam->WorldToScreenPoint(w) : glm::vec2(w);
        min = glm::min(min, s);
        max = glm::max(max, s);
    }
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
    glm::vec2 lo, hi;
    ScreenRect(lo, hi);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace glowwood
