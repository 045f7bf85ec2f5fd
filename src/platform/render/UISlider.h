#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/DragHandler.h"
#include "platform/render/RectTransform.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A slider over its rectangle (the track) for a stored float `key`, from
// `min` to `max` in steps of `step`; `defaultValue` is shown while the key is
// not stored. A finger sets the value where it touches and drags it; with the
// keyboard's focus on it Left and Right (the d-pad, the stick) move it a step.
// Each change is written and saved at once. `fill` (stretched from the left)
// and `knob` (moved along) show the value.
class UISlider : public Behaviour, public DragHandler {
public:
    std::string key;
    float min = 0, max = 1, step = 0.1f;
    float defaultValue = 1;
    Ref<RectTransform> fill;
    Ref<RectTransform> knob;

    static void Describe(Schema<UISlider>& s) {
        s.field("key", &UISlider::key)
            .field("min", &UISlider::min)
            .field("max", &UISlider::max)
            .field("step", &UISlider::step)
            .field("defaultValue", &UISlider::defaultValue)
            .field("fill", &UISlider::fill)
            .field("knob", &UISlider::knob);
    }

    // The value shown: the stored one (clamped), or the default.
    float Value() const;
    // Sets, writes and saves a value (rounded to a step, clamped).
    void Set(float value);
    // One step up (+1) or down (-1).
    void Step(int direction) { Set(Value() + static_cast<float>(direction) * step); }

    void OnCreate() override;
    void OnFrame() override { Show(); }
    void OnPointerDown(const PointerEventData& d) override { SetFromScreen(d.position.x); }
    void OnDrag(const PointerEventData& d) override { SetFromScreen(d.position.x); }

private:
    void SetFromScreen(float x);
    void Show();
};

}  // namespace glowwood
