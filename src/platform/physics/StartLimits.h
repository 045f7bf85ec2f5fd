#pragma once
#include <functional>
#include <string>
#include <vector>

namespace glowwood {

class GameObject;

// What a scene may ask of physics at its start. Box2D's work grows with the
// pairs of bodies that touch: a few hundred bodies piled at one spot make each
// step take seconds (500 copies of the character: 6.5 s frames). A scene over
// either limit is refused when it is loaded and by `glowwood check`
// (docs/physics.md, "Limits of a scene").
struct StartLimits {
    // Dynamic bodies active at the start.
    static constexpr int kMaxDynamicBodies = 256;
    // Dynamic bodies whose solid shapes overlap another dynamic body's at the
    // start (by more than kOverlapSlack in both directions).
    static constexpr int kMaxOverlappingBodies = 16;
    static constexpr float kOverlapSlack = 0.01f;

    struct Count {
        int dynamicBodies = 0;
        // Counted up to kMaxOverlappingBodies + 1 only: past it the check
        // stops looking.
        int overlappingBodies = 0;
    };
    // Counts over the objects under `roots` as they stand (active objects only).
    static Count CountAtStart(const std::vector<GameObject*>& roots);

    // The scene check (Registry::AddSceneCheck): one message per limit passed.
    static void Check(const std::vector<GameObject*>& roots,
                      const std::function<void(const std::string&)>& report);
};

}  // namespace glowwood
