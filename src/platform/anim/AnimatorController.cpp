/*
 * Turns the property texts of an animator asset into typed targets, samples tracks and looks up
 * the asset's parts by name. Parse splits a text at its dots, tries the built-in object properties
 * first and then asks the registry for a component type and field. Sample is what an animator
 * calls each frame to get a track's numbers. The lookups scan their lists in order and return the
 * first match as an index, or -1, and the animator keeps using that index in place of the name.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace glowwood {

const char* ParamKindName(ParamKind k) {
    switch (k) {
        case ParamKind::Bool:
            return "bool";
        case ParamKind::Int:
            return "int";
        case ParamKind::Float:
            return "float";
        case ParamKind::Trigger:
            return "trigger";
    }
    return "?";
}

namespace {

// Shown in Parse's error message; keep it in step with the forms Parse accepts.
const char* kPropertyForms =
    "position, localPosition or localScale (optionally .x, .y or .z), rotation.z, active, "
    "Type.enabled or Type.field";

int AxisOf(std::string_view s) {
    if (s == "x") return 0;
    if (s == "y") return 1;
    if (s == "z") return 2;
    return -1;
}

// The numbers are positions within a colour key, in the order r, g, b, a.
int ChannelOf(std::string_view s) {
    if (s == "r") return 0;
    if (s == "g") return 1;
    if (s == "b") return 2;
    if (s == "a") return 3;
    return -1;
}

}  // namespace

// Writes to out as it goes, so after a false result its contents are only partly set. The path is
// left alone and stays the caller's to fill in.
bool AnimProperty::Parse(const std::string& text, const Registry& registry, AnimProperty& out,
                         std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Only the first dot splits here: "Light.color.r" gives the head "Light" and the rest
    // "color.r", which is split again further down.
    size_t dot = text.find('.');
    std::string head = text.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : text.substr(dot + 1);
    out.property = text;
    out.part = -1;
    out.component.clear();
    out.field.clear();

    // Built-in names are tested before the registry, so a component type with the same name could
    // not be reached.
    if (head == "position" || head == "localPosition" || head == "localScale") {
        out.kind = head == "position"        ? PropKind::Position
                   : head == "localPosition" ? PropKind::LocalPosition
                                             : PropKind::LocalScale;
        // Without a dot the whole vector is meant and part stays -1. A trailing dot, as in
        // "position.", is an error because the axis is empty.
        if (dot == std::string::npos) return true;
        out.part = AxisOf(rest);
        if (out.part < 0)
            return fail("unknown axis \"" + rest + "\" of " + head + "; expected x, y or z");
        return true;
    }
    if (head == "rotation") {
        // Plain "rotation" fails here as well, since its rest is empty.
        if (rest != "z")
            return fail("only rotation.z (degrees about the screen axis) can be animated");
        out.kind = PropKind::RotationZ;
        return true;
    }
    // Compares the whole text, so "active.x" goes on to be looked up as a component type named
    // "active".
    if (text == "active") {
        out.kind = PropKind::Active;
        return true;
    }
    if (dot == std::string::npos || rest.empty() || head.empty())
        return fail("unknown property \"" + text + "\"; expected " + kPropertyForms);

    const TypeInfo* type = registry.Find(head);
    if (!type) return fail("unknown component type \"" + head + "\" in \"" + text + "\"");
    out.component = head;
    size_t dot2 = rest.find('.');
    std::string field = rest.substr(0, dot2);
    std::string sub = dot2 == std::string::npos ? "" : rest.substr(dot2 + 1);
    // Handled ahead of the registered fields, so "enabled" needs no field entry of its own.
    if (field == "enabled") {
        if (dot2 != std::string::npos) return fail("\"" + head + ".enabled\" has no parts");
        out.kind = PropKind::Enabled;
        return true;
    }
    const FieldInfo* f = type->Field(field);
    if (!f) return fail(head + " has no field \"" + field + "\"");
    out.field = field;
    if (f->type == typeid(float)) {
        out.kind = PropKind::FloatField;
    } else if (f->type == typeid(bool)) {
        out.kind = PropKind::BoolField;
    } else if (f->type == typeid(Color)) {
        out.kind = PropKind::ColorField;
        if (dot2 != std::string::npos) {
            out.part = ChannelOf(sub);
            if (out.part < 0)
                return fail("unknown colour channel \"" + sub + "\"; expected r, g, b or a");
        }
        return true;
    } else {
        return fail(head + "." + field + " is not a number, true/false or colour field");
    }
    // Float and bool fields get this far; colour fields have returned above, as they alone may
    // name a part.
    if (dot2 != std::string::npos) return fail(head + "." + field + " has no parts");
    return true;
}

void AnimTrack::Sample(double t, float* out) const {
    size_t n = times.size();
    if (n == 0) return;
    // The key segment holding t. A key reached within the time tolerance
    // counts as reached, so frame times that add up to a hair short of a
    // key's time still switch a step track on that frame.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t + kTimeEpsilon) -
                                    times.begin());
    // hi is the first key later than t, so the times must be in rising order. Before the first key
    // its value holds, past the last key the last one does, and a step track takes the latest key
    // reached.
    if (hi == 0 || hi == n || step) {
        size_t k = hi == 0 ? 0 : hi - 1;
        std::copy_n(values.begin() + static_cast<long>(k * dims), dims, out);
        return;
    }
    size_t lo = hi - 1;
    double span = times[hi] - times[lo];
    // With keys at 0, 1 and 2 and t at 1.5, lo is 1, hi is 2 and u is 0.5. The clamp matters when
    // the tolerance counted key lo as reached while t is still a hair short of it; the ratio would
    // then be slightly negative.
    float u = span > 0 ? static_cast<float>(std::clamp((t - times[lo]) / span, 0.0, 1.0)) : 1.0f;
    // Keys lie one after another in a flat list: with 3 numbers per key, key 1 starts at index 3.
    const float* a = values.data() + lo * dims;
    const float* b = values.data() + hi * dims;
    for (int d = 0; d < dims; ++d) out[d] = a[d] + (b[d] - a[d]) * u;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view n) const {
    // A layer out of range gives the same -1 as an unknown state name.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view n) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == n) return static_cast<int>(i);
    return -1;
}

// Does no range checks, unlike FindState: both indices must already be valid. The length is in
// clip seconds and leaves the state's speed out.
double AnimatorController::StateLength(int layer, int state) const {
    int clip = layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip;
    return clip < 0 ? 0.0 : clips[static_cast<size_t>(clip)].length;
}

}  // namespace glowwood
