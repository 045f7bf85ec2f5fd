/*
 * Places the layer afresh on each frame from its start position and the camera's offset, so no
 * rounding error builds up.
 */
#include "game/combat/Parallax.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace glowwood {

void Parallax::OnStart() {
    glm::vec3 p = transform().position();
    startPositionX = p.x;
    startPositionY = p.y;
}

void Parallax::OnFrame() {
    if (!cam) return;
    glm::vec3 c = cam->transform().position();
    float z = transform().position().z;
    // With a start of 2, CamXPosition 10 and parallaxX 0.5, a camera at x 14 puts the layer at 4.
    transform().SetPosition({(c.x - CamXPosition) * parallaxX + startPositionX,
                             (c.y - CamYPosition) * parallaxY + startPositionY, z});
}

}  // namespace glowwood
