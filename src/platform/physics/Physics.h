#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace glowwood {

class Collider;

// Physics queries on the running world, for game code.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    // Whether any enabled collider on the layers of `layerMask` (bit
    // 1 << object layer) overlaps the circle. Triggers count.
    static bool OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask = kAllLayers);
    // Every such collider; the pointers are good until the end of the frame.
    static std::vector<Collider*> OverlapCircleAll(glm::vec2 point, float radius,
                                                   uint32_t layerMask = kAllLayers);
    // The bit of one layer, and of several, for masks.
    static constexpr uint32_t Layer(int layer) { return 1u << layer; }
};

}  // namespace glowwood
