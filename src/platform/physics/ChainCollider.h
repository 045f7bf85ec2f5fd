#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace glowwood {

// Ground as outlines: each loop is a closed run of edges in the object's
// local space, wound with the solid side on its left (counter-clockwise
// round solid ground, clockwise round a hole in it). Each loop is one Box2D
// chain, whose edges know their neighbours, so a box sliding along the
// ground does not catch on the joints, and they push only from the open
// side. Overlap queries count the inside of the outlines as solid.
// Scene fields: loops, offset, isTrigger, friction, bounciness.
class ChainCollider : public Collider {
public:
    ChainCollider() : Collider(Kind::Chain) {}
    static void Describe(Schema<ChainCollider>& s);

    // The shortest edge a loop may have, in world units: Box2D merges
    // corners closer than about half of this.
    static constexpr float kMinEdge = 0.01f;
    // What is wrong with the loops for physics, or "" when they are fine:
    // each needs at least 3 corners, numbers no larger than kMaxSize and
    // edges of at least kMinEdge.
    static std::string LoopsProblem(const std::vector<std::vector<glm::vec2>>& loops);

    const std::vector<std::vector<glm::vec2>>& loops() const { return loops_; }
    // New outlines; the next physics step builds them.
    void SetLoops(std::vector<std::vector<glm::vec2>> loops);
    // Raised by every SetLoops.
    uint64_t revision() const { return revision_; }

private:
    std::vector<std::vector<glm::vec2>> loops_;
    uint64_t revision_ = 0;
};

}  // namespace glowwood
