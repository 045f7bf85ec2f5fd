#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A background layer that makes a fraction of the camera's movement: it
// stands at its start place while the camera is at (CamXPosition,
// CamYPosition) and moves parallaxX / parallaxY times as far as the camera.
class Parallax : public Behaviour {
public:
    float startPositionX = 0;
    float startPositionY = 0;
    Ref<GameObject> cam;
    float parallaxX = 0;
    float CamXPosition = 0;
    float parallaxY = 0;
    float CamYPosition = 0;

    static void Describe(Schema<Parallax>& s) {
        s.field("cam", &Parallax::cam)
            .field("parallaxX", &Parallax::parallaxX)
            .field("CamXPosition", &Parallax::CamXPosition)
            .field("parallaxY", &Parallax::parallaxY)
            .field("CamYPosition", &Parallax::CamYPosition);
    }

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace glowwood
