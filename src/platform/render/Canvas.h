#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

class Camera;

// The root of a screen's UI. The canvas is laid out in units of a reference
// screen (1920x1080): its height is always 1080 units and its width follows
// the screen's shape. It sits in the world in front of the main camera and is
// scaled to fill its view, so a UI object's world position and a touch turned
// into the world through the camera describe the same place.
class Canvas : public Behaviour {
public:
    // Canvases of this sort order and above (a fade) stay over an open modal
    // panel.
    static constexpr int kOverlayOrder = 500;
    // The safe area's margins in canvas units (see SafeInsets).
    static constexpr float kMargin = 24.0f;
    static constexpr float kPhoneSideMargin = 72.0f;

    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    int sortOrder = 0;
    // Multiplies the alpha of everything drawn in the canvas (the on-screen
    // controls' opacity option).
    float alpha = 1;

    // The canvas's size in canvas units for the current screen.
    glm::vec2 CanvasSize() const;
    // How far the safe area keeps in from the left, bottom, right and top
    // edges, in canvas units: a margin on every screen, wider at the sides of
    // a phone-shaped screen (rounded corners, a camera cut-out), plus what the
    // device reports (Input::safeInsets).
    glm::vec4 SafeInsets() const;
    // Places the canvas in front of the camera (none: the world's origin, as a
    // camera of size 5 would see it).
    void FitTo(const Camera* camera);
    // The same with the camera's world position and view height given (the
    // UI fits every canvas to the one camera).
    void FitTo(glm::vec3 cameraAt, float viewHeight);

    void OnCreate() override;

    static void Describe(Schema<Canvas>& s) {
        s.field("referenceResolution", &Canvas::referenceResolution)
            .field("sortOrder", &Canvas::sortOrder)
            .field("alpha", &Canvas::alpha);
    }
};

}  // namespace glowwood
