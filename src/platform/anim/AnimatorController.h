#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Reflection.h"

namespace glowwood {

// An animator asset as read from assets/animations/NAME.json (see
// docs/animation.md): typed parameters, layers of states and transitions, and
// clips whose tracks drive properties and whose events call operations. It is
// immutable once read and shared by every animator that names it.

// Frame times are floats added up in doubles; times within this of each other
// (seconds) count as reached, for keys, events and exit times alike.
inline constexpr double kTimeEpsilon = 1e-5;

enum class ParamKind { Bool, Int, Float, Trigger };
const char* ParamKindName(ParamKind k);

struct AnimParameter {
    std::string name;
    ParamKind kind = ParamKind::Bool;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0;
};

enum class CondOp { True, False, Greater, Less, Equals, NotEquals, Set };

struct AnimCondition {
    int param = 0;
    CondOp op = CondOp::Set;
    float value = 0;   // float parameters
    int intValue = 0;  // int parameters
};

struct AnimTransition {
    std::string name;
    int from = kAnyState;  // a state of the layer, or kAnyState
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;   // normalized time of the current state
    bool toSelf = false;  // an any-state transition may re-enter the current state

    static constexpr int kAnyState = -1;
};

struct AnimState {
    std::string name;
    int clip = -1;  // none: length 0, the state just stays
    float speed = 1;
};

struct AnimLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    // Per state: the transitions that may leave it (its own and the
    // any-state ones), in the order they are listed.
    std::vector<std::vector<int>> candidates;
};

// What a track drives, relative to the animator's object.
enum class PropKind {
    Position,       // world position (vec3 or one axis)
    LocalPosition,  // vec3 or one axis
    LocalScale,     // vec3 or one axis
    RotationZ,      // degrees about the screen axis
    Active,         // the object's own active flag
    Enabled,        // "<Type>.enabled"
    FloatField,     // "<Type>.<float field>"
    BoolField,      // "<Type>.<bool field>"
    ColorField,     // "<Type>.<Color field>", or one channel
};

struct AnimProperty {
    std::string path;      // "" = the animator's own object, else "Child/Grandchild"
    std::string property;  // as written
    PropKind kind = PropKind::LocalPosition;
    int part = -1;          // axis x/y/z or channel r/g/b/a; -1 = the whole value
    std::string component;  // registered type name, for the component kinds
    std::string field;

    bool needsComponent() const { return kind >= PropKind::Enabled; }
    bool isBool() const {
        return kind == PropKind::Active || kind == PropKind::Enabled || kind == PropKind::BoolField;
    }
    // Numbers one key holds: 1, 2 or 3 for vectors (2 leaves z alone), 4 for
    // a whole colour.
    bool isVector() const {
        return part < 0 && (kind == PropKind::Position || kind == PropKind::LocalPosition ||
                            kind == PropKind::LocalScale);
    }
    bool isColor() const { return part < 0 && kind == PropKind::ColorField; }

    // Reads a property text into kind/part/component/field, checking the
    // component type and field against the registry. False with what was
    // expected.
    static bool Parse(const std::string& text, const Registry& registry, AnimProperty& out,
                      std::string* error);
};

struct AnimTrack {
    int binding = 0;    // index into AnimatorController::bindings
    int dims = 1;       // numbers per key
    bool step = false;  // bools: hold each key until the next
    std::vector<float> times;
    std::vector<float> values;  // dims per key

    // The value at time t (clamped to the first and last key).
    void Sample(double t, float* out) const;
};

struct AnimEvent {
    double time = 0;
    std::string op;
    OpArg arg;
};

struct AnimClip {
    std::string name;
    double length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time
};

class AnimatorController {
public:
    std::string name;  // the asset name
    std::string file;  // how messages name the file
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;
    std::vector<AnimClip> clips;
    // Every distinct (path, property) that a track of any clip drives.
    std::vector<AnimProperty> bindings;

    int FindParameter(std::string_view n) const;
    int FindLayer(std::string_view n) const;
    int FindState(int layer, std::string_view n) const;
    int FindClip(std::string_view n) const;
    double StateLength(int layer, int state) const;
};

}  // namespace glowwood
