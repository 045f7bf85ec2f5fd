#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Moves a decoration gently about where it starts: motes in the air, fireflies
// of the backdrop, falling leaves. It sways by up to `amplitude` (world units,
// across and up) over a loop of `period` seconds, drifts steadily by `fall`
// units a second, and where `wrap` is set it comes back in at the other side
// of a box that wide (or tall) around its start, so that leaves keep falling.
// `swing` rocks it by up to that many degrees. Each one starts its loop at a
// point of its own (from where it starts), so a cloud of them never moves in
// step. Game time: it rests while the game is paused.
class Drift : public Behaviour {
public:
    glm::vec2 amplitude{0.3f, 0.2f};
    float period = 4;
    glm::vec2 fall{0, 0};
    glm::vec2 wrap{0, 0};
    float swing = 0;

    void OnStart() override;
    void OnFrame() override;

    // Where it is `t` seconds after its start (relative to the start), and its
    // rocking angle then.
    glm::vec2 Offset(double t) const;
    float Angle(double t) const;

    static void Describe(Schema<Drift>& s) {
        s.field("amplitude", &Drift::amplitude)
            .field("period", &Drift::period)
            .field("fall", &Drift::fall)
            .field("wrap", &Drift::wrap)
            .field("swing", &Drift::swing);
    }

private:
    glm::vec3 start_{0.0f};
    float phase_ = 0;
    double time_ = 0;
};

}  // namespace glowwood
