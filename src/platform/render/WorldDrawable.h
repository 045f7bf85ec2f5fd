#pragma once
#include <glm/mat3x3.hpp>

#include "platform/render/DrawList.h"

namespace glowwood {

// A component that draws itself among the sprites, in their sort order, with
// its own shapes (particles). `view` maps world points to screen pixels.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int DrawOrder() const = 0;
    virtual void Draw(DrawList& list, const glm::mat3& view) const = 0;
};

}  // namespace glowwood
