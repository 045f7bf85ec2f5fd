/*
 * Walks the active objects under the given roots, counting enabled dynamic bodies and collecting
 * one world-space box for each solid box or circle collider that belongs to one. The boxes are
 * then sorted by left edge and swept to find bodies that overlap a different body, and the two
 * counts become messages. The test uses axis-aligned bounds, not exact shapes, so two circles near
 * each other's corners can count as overlapping without touching.
 */
#include "platform/physics/StartLimits.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

namespace {

struct Box {
    glm::vec2 min, max;
    const RigidBody* body;
};

// The world box around a solid shape of a dynamic body (null body: none).
bool ShapeBox(const Collider& c, Box& out) {
    if (c.isTrigger || !c.enabled()) return false;
    const GameObject& o = c.gameObject();
    const RigidBody* body = o.GetComponentInParent<RigidBody>();
    if (!body || !body->enabled() || body->bodyType() != BodyType::Dynamic) return false;
    const Transform& t = o.transform();
    if (c.kind() == Collider::Kind::Box) {
        const glm::vec2 half = static_cast<const BoxCollider&>(c).size.get() * 0.5f;
        // Starts inside out so that the first corner sets both ends. All four corners are needed
        // because rotation can make any of them the extreme: a 2 x 1 box turned by 90 degrees is 1
        // wide and 2 high.
        out.min = glm::vec2(INFINITY);
        out.max = glm::vec2(-INFINITY);
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec3 p =
                    t.TransformPoint(glm::vec3(c.offset.get() + glm::vec2(sx * half.x, sy * half.y), 0));
                out.min = glm::min(out.min, glm::vec2(p));
                out.max = glm::max(out.max, glm::vec2(p));
            }
    } else if (c.kind() == Collider::Kind::Circle) {
        const glm::vec3 scale = t.lossyScale();
        // The larger axis scale wins, and its sign is dropped because mirroring must not give a
        // negative radius: radius 0.5 at scale (2, -3) gives 1.5.
        const float r = static_cast<const CircleCollider&>(c).radius *
                        std::max(std::fabs(scale.x), std::fabs(scale.y));
        const glm::vec2 centre(t.TransformPoint(glm::vec3(c.offset.get(), 0)));
        out.min = centre - glm::vec2(r);
        out.max = centre + glm::vec2(r);
    } else {
        return false;  // outlines (terrain) carry no dynamic body's mass
    }
    out.body = body;
    // A NaN edge would break the ordering that the sort by min.x depends on, so such a box is left
    // out.
    return std::isfinite(out.min.x) && std::isfinite(out.min.y) && std::isfinite(out.max.x) &&
           std::isfinite(out.max.y);
}

void Walk(const GameObject& o, std::vector<Box>& boxes, int& dynamicBodies) {
    // An inactive object hides its whole subtree, children included.
    if (!o.activeInHierarchy()) return;
    // Counted per body, whether or not it has a collider.
    if (const RigidBody* b = o.GetComponent<RigidBody>();
        b && b->enabled() && b->bodyType() == BodyType::Dynamic)
        ++dynamicBodies;
    for (const Collider* c : o.GetComponents<Collider>()) {
        Box box;
        if (ShapeBox(*c, box)) boxes.push_back(box);
    }
    for (const GameObject* child : o.children()) Walk(*child, boxes, dynamicBodies);
}

}  // namespace

StartLimits::Count StartLimits::CountAtStart(const std::vector<GameObject*>& roots) {
    Count count;
    std::vector<Box> boxes;
    for (const GameObject* root : roots)
        if (root) Walk(*root, boxes, count.dynamicBodies);
    // Sweep along x: only boxes whose x ranges meet are compared.
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& a, const Box& b) { return a.min.x < b.min.x; });
    std::unordered_set<const RigidBody*> overlapping;
    // One past the limit already proves the failure. A pair adds up to two bodies, so the set can
    // go from 16 to 18, which is why the result is capped again below.
    const size_t enough = kMaxOverlappingBodies + 1;
    for (size_t i = 0; i < boxes.size() && overlapping.size() < enough; ++i) {
        for (size_t j = i + 1; j < boxes.size() && overlapping.size() < enough; ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            // Later boxes start at least as far right, so none of them can overlap `a` by more
            // than the slack either. With a.max.x = 1, a box starting at 0.995 ends the inner
            // loop.
            if (b.min.x > a.max.x - kOverlapSlack) break;
            // Colliders of one body may overlap freely.
            if (a.body == b.body) continue;
            const float dx = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
            const float dy = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
            // A gap gives a negative value and touching edges give 0, so bodies resting on each
            // other don't count.
            if (dx > kOverlapSlack && dy > kOverlapSlack) {
                overlapping.insert(a.body);
                overlapping.insert(b.body);
            }
        }
    }
    count.overlappingBodies = static_cast<int>(std::min(overlapping.size(), enough));
    return count;
}

void StartLimits::Check(const std::vector<GameObject*>& roots,
                        const std::function<void(const std::string&)>& report) {
    const Count c = CountAtStart(roots);
    // Exactly at the limit still passes, and both messages can come from one call.
    if (c.dynamicBodies > kMaxDynamicBodies)
        report(std::to_string(c.dynamicBodies) + " dynamic bodies at the start, more than the " +
               std::to_string(kMaxDynamicBodies) + " a scene may have");
    if (c.overlappingBodies > kMaxOverlappingBodies)
        report("more than " + std::to_string(kMaxOverlappingBodies) +
               " dynamic bodies overlap another one at the start (solid shapes placed inside "
               "each other)");
}

}  // namespace glowwood
