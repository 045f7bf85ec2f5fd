/*
 * Registers a chain's outlines as a scene field and holds the check they must pass. PhysicsWorld
 * runs the same check when it works out the shape, and leaves the whole collider out if one loop
 * fails.
 */
#include "platform/physics/ChainCollider.h"

#include <cmath>

#include "platform/scene/Reflection.h"

namespace glowwood {

void ChainCollider::Describe(Schema<ChainCollider>& s) {
    s.field("loops", &ChainCollider::loops_).check(&ChainCollider::LoopsProblem);
    DescribeCommon(s);
}

std::string ChainCollider::LoopsProblem(const std::vector<std::vector<glm::vec2>>& loops) {
    for (size_t i = 0; i < loops.size(); ++i) {
        const std::vector<glm::vec2>& loop = loops[i];
        const std::string which = "loop " + std::to_string(i);
        if (loop.size() < 3) return which + " needs at least 3 corners";
        for (size_t k = 0; k < loop.size(); ++k) {
            glm::vec2 p = loop[k];
            // NaN compares false with kMaxSize, so only the isfinite tests catch it.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > kMaxSize ||
                std::abs(p.y) > kMaxSize)
                return which + ": corner " + std::to_string(k) +
                       " must be numbers of at most 100000";
        }
        // The modulo adds the closing edge: with 3 corners, k = 2 measures corner 2 to corner 0.
        // Repeating the first corner at the end therefore fails, with length 0.
        for (size_t k = 0; k < loop.size(); ++k)
            if (!(glm::length(loop[(k + 1) % loop.size()] - loop[k]) >= kMinEdge))
                return which + ": the edge from corner " + std::to_string(k) +
                       " is shorter than 0.01";
    }
    return "";
}

void ChainCollider::SetLoops(std::vector<std::vector<glm::vec2>> loops) {
    loops_ = std::move(loops);
    ++revision_;
}

}  // namespace glowwood
