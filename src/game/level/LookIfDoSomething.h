#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A cut-scene look on a pressure button: when the button turns pure green the
// follow camera leaves the character, goes to `cutPosition` after `waitGreen`
// seconds (the character stops, the controls fade out, the overlay shows),
// is let go after `waitCut` seconds, and the controls come back after
// `waitCanvas` seconds. A button's look happens once per scene.
//
// While `cutting` is set the camera rig leaves the follow target as the look
// set it. A new scene starts with `cutting` clear: the look that set it ended
// with its scene, so the camera follows the character again (see
// docs/level-mechanics.md).
class LookIfDoSomething : public Behaviour {
public:
    float waitCanvas = 0;
    float waitCut = 0;
    float waitGreen = 0;
    std::vector<Ref<Image>> allButtonsOncanvas;
    Ref<GameObject> canvasLooks;
    Ref<GameObject> cutPosition;
    Ref<FollowCamera> cam;
    Ref<Sprite> button;    // its own sprite, found on start
    bool cutScene = true;  // the look may still start; cleared when it lets the camera go

    // True while any look runs.
    static inline bool cutting = false;

    // The controls' colours while faded and when back: white at full
    // intensity (kept as set, drawn clamped), transparent and opaque.
    static constexpr Color kFaded{255, 255, 255, 0};
    static constexpr Color kShown{255, 255, 255, 255};

    static void Describe(Schema<LookIfDoSomething>& s) {
        s.field("waitCanvas", &LookIfDoSomething::waitCanvas)
            .field("waitCut", &LookIfDoSomething::waitCut)
            .field("waitGreen", &LookIfDoSomething::waitGreen)
            .field("allButtonsOncanvas", &LookIfDoSomething::allButtonsOncanvas)
            .field("canvasLooks", &LookIfDoSomething::canvasLooks)
            .field("cutPosition", &LookIfDoSomething::cutPosition)
            .field("cam", &LookIfDoSomething::cam);
    }

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    Sequence LookSomething();
    Sequence Cut();
    Sequence CanvasON();
    void SetButtonsColor(Color c);
};

}  // namespace glowwood
