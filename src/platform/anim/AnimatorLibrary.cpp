/*
 * Turns animator JSON into AnimatorController objects and keeps the results for reuse. Load checks
 * the name, builds a path under the asset root, looks in a process-wide cache and, on a miss,
 * takes the parsed document from the scene library's read-ahead or from ReadFile. Both routes end
 * in Read, where a short-lived AssetReader goes through parameters, clips and layers in that
 * order, because layers refer back to the other two by index. Problems are gathered as text lines,
 * and a single one makes Read return null. CheckAll runs the same reading over a folder without
 * touching the cache.
 */
#include "platform/anim/AnimatorLibrary.h"

#include "platform/scene/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Excerpt.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/DataDir.h"
#include "platform/scene/SceneLibrary.h"


namespace glowwood {

namespace fs = std::filesystem;

namespace {

// Colours are read with the scene codec, which needs no scene at all.
class NoScene : public ReadContext {
public:
    // Swallows whatever the colour codec reports. ReadValue looks at the codec's returned bool and
    // reports the failure itself, with the path of the key.
    void Error(const std::string&, const std::string&) override {}
    void Defer(std::function<void()>) override {}
    GameObject* Resolve(std::string_view) override { return nullptr; }
    bool TemplateExists(const std::string&) override { return false; }
};

// Process-wide count of failed loads, created on first use and returned by reference so that Load
// can increment it. Nothing here resets it, not even ClearCache.
int& FailedCount() {
    static int count = 0;
    return count;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Found(const Json& j) {
    return ", found " + JsonKind(j);
}

// Stream formatting drops trailing zeros, so 1.5 reads "1.5 s" where std::to_string would give
// "1.500000".
std::string Seconds(double t) {
    std::ostringstream s;
    s << t << " s";
    return s.str();
}

// An operation taking a float also accepts an integer, but not the reverse: an argument written 2
// fits a Float operation, while 2.0 is a float and does not fit an Int one.
bool ArgFits(ArgKind takes, ArgKind given) {
    return takes == given || (takes == ArgKind::Float && given == ArgKind::Int);
}

// The case numbers are the positions of the alternatives in OpArg, so reordering that type means
// changing them here too. Index 0 falls to the default and counts as no argument.
ArgKind KindOf(const OpArg& a) {
    switch (a.index()) {
        case 1:
            return ArgKind::Bool;
        case 2:
            return ArgKind::Int;
        case 3:
            return ArgKind::Float;
        case 4:
            return ArgKind::String;
        default:
            return ArgKind::None;
    }
}

// Reads one animator document into a controller, collecting every problem.
class AssetReader {
public:
    // The registry and the error list are held by reference and must outlive the reader; the file
    // label is copied or moved in.
    AssetReader(std::string file, const Registry& registry, std::vector<std::string>& errors)
        : file_(std::move(file)), registry_(registry), errors_(errors) {}

    std::shared_ptr<AnimatorController> Read(const Json& doc, const std::string& name) {
        // The caller's list may already hold problems from other files, as it does in CheckAll, so
        // success is judged by whether this document made it grow, not by whether it is empty.
        size_t before = errors_.size();
        out_ = std::make_shared<AnimatorController>();
        out_->name = name;
        out_->file = file_;
        if (!doc.is_object()) {
            Error("", "expected an animator object with \"format\"" + Found(doc));
            return nullptr;
        }
        int format = 0;
        // A wrong or absent format ends the read at once, because the checks below describe this
        // one format and would report noise for another.
        if (!doc.contains("format") || !JsonInt(doc["format"], format) ||
            format != AnimatorLibrary::kFormat) {
            Error("/format", "expected " + std::to_string(AnimatorLibrary::kFormat) + ", found " +
                                 (doc.contains("format") ? JsonKind(doc["format"]) : "nothing"));
            return nullptr;
        }
        Keys(doc, "", {"format", "parameters", "clips", "layers"});
        // The order matters: states look up clips with FindClip and conditions look up parameters
        // with FindParameter, so both lists must be complete before the layers are read. Swapping
        // them would turn valid references into "unknown" errors.
        if (doc.contains("parameters")) ReadParameters(doc["parameters"], "/parameters");
        if (doc.contains("clips")) ReadClips(doc["clips"], "/clips");
        if (!doc.contains("layers"))
            Error("/layers", "expected a list of layers (at least one)");
        else
            ReadLayers(doc["layers"], "/layers");
        // Readers below carry on after a problem, sometimes with a default or a half-filled entry,
        // so that one pass finds as much as possible. This check keeps such a partial controller
        // from getting out.
        if (errors_.size() != before) return nullptr;
        return out_;
    }

private:
    // Paths are built step by step from keys and zero-based indexes, so
    // "/clips/walk/tracks/0/keys/2/1" is the value of the third key in the first track of "walk".
    void Error(const std::string& path, const std::string& message) {
        errors_.push_back(ProblemLine(file_, path, message));
    }

    // Reports keys other than the allowed ones.
    void Keys(const Json& j, const std::string& path, std::initializer_list<const char*> allowed) {
        // An unknown key does not stop the caller, but it still fails the document. A misspelt
        // optional key such as "lop" is thus reported instead of quietly leaving "loop" at its
        // default.
        for (auto& [k, v] : j.items()) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || k == a;
            if (ok) continue;
            std::string list;
            for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            Error(path + "/" + k, "unknown key " + Quote(k) + "; expected " + list);
        }
    }

    // False means the problem is already reported, so callers just return. The text in `what` is
    // completed by the kind of value found.
    bool Object(const Json& j, const std::string& path, const char* what) {
        if (j.is_object()) return true;
        Error(path, std::string("expected ") + what + Found(j));
        return false;
    }

    bool List(const Json& j, const std::string& path, const char* what) {
        if (j.is_array()) return true;
        Error(path, std::string("expected a list of ") + what + Found(j));
        return false;
    }

    // A text under `key`; false (reported) when absent or of another kind.
    bool Text(const Json& j, const char* key, const std::string& path, std::string& out,
              const char* what) {
        // `out` is written only on success. ReadLayer depends on that: it puts a default name in
        // place first and keeps it when the text is bad.
        std::string p = path + "/" + key;
        if (!j.contains(key)) {
            Error(p, std::string("expected ") + what);
            return false;
        }
        if (!j[key].is_string()) {
            Error(p, std::string("expected ") + what + Found(j[key]));
            return false;
        }
        out = j[key].get<std::string>();
        return true;
    }

    // An optional number under `key`, at least `min`.
    bool Number(const Json& j, const char* key, const std::string& path, double min, double& out,
                bool minExclusive = false) {
        // An absent key gives false with no message, and a bad value gives false with one. Callers
        // that must tell the two apart, such as ReadEvent and ReadTransition, test for the key
        // first.
        if (!j.contains(key)) return false;
        const Json& v = j[key];
        std::string bound =
            (minExclusive ? "a number greater than " : "a number of at least ") + Format(min);
        // The exclusive bound serves the clip length, where 0 is refused. Event times, exit times
        // and speeds use the inclusive one, so 0 is accepted there.
        if (!v.is_number() || (minExclusive ? v.get<double>() <= min : v.get<double>() < min)) {
            Error(path + "/" + key, "expected " + bound + Found(v));
            return false;
        }
        out = v.get<double>();
        return true;
    }

    // Follows the same contract as Number: false and silent when absent, false and reported when
    // not a boolean, and `out` is left as it was in both cases.
    bool Bool(const Json& j, const char* key, const std::string& path, bool& out) {
        if (!j.contains(key)) return false;
        if (!j[key].is_boolean()) {
            Error(path + "/" + key, "expected true or false" + Found(j[key]));
            return false;
        }
        out = j[key].get<bool>();
        return true;
    }

    // Gives the bound its short form in messages, "0" rather than the "0.000000" of
    // std::to_string.
    static std::string Format(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // ---- parameters -------------------------------------------------------

    void ReadParameters(const Json& j, const std::string& path) {
        // Each entry has a short form, "speed": "float", and a long one, "speed": {"type":
        // "float", "default": 2}. Only the long form can carry a default.
        if (!Object(j, path, "parameters {\"name\": {\"type\": \"bool\"}, ...}")) return;
        for (auto& [name, entry] : j.items()) {
            std::string p = path + "/" + name;
            AnimParameter param;
            param.name = name;
            // Points at the JSON that holds the type name: the entry itself in the short form, its
            // "type" member in the long one. The checks after it then serve both.
            const Json* typeJson = &entry;
            if (entry.is_object()) {
                Keys(entry, p, {"type", "default"});
                if (!entry.contains("type")) {
                    Error(p + "/type", "expected bool, int, float or trigger");
                    continue;
                }
                typeJson = &entry["type"];
            } else if (!entry.is_string()) {
                Error(p, "expected a parameter {\"type\": ..., \"default\": ...} or its type" +
                             Found(entry));
                continue;
            }
            // A type that is not a string becomes empty text, which matches no kind and so ends in
            // the same error as an unknown name.
            std::string type = typeJson->is_string() ? typeJson->get<std::string>() : "";
            std::string tp = entry.is_object() ? p + "/type" : p;
            if (type == "bool") {
                param.kind = ParamKind::Bool;
            } else if (type == "int") {
                param.kind = ParamKind::Int;
            } else if (type == "float") {
                param.kind = ParamKind::Float;
            } else if (type == "trigger") {
                param.kind = ParamKind::Trigger;
            } else {
                Error(tp, "expected bool, int, float or trigger" + Found(*typeJson));
                continue;
            }
            // A bad default is reported, yet the parameter is still added below. Conditions that
            // name it then resolve, and the author sees one error instead of one per use.
            if (entry.is_object() && entry.contains("default")) {
                const Json& d = entry["default"];
                std::string dp = p + "/default";
                switch (param.kind) {
                    case ParamKind::Bool:
                        if (d.is_boolean())
                            param.defaultBool = d.get<bool>();
                        else
                            Error(dp, "expected true or false" + Found(d));
                        break;
                    case ParamKind::Int:
                        if (!JsonInt(d, param.defaultInt))
                            Error(dp, "expected a whole number" + Found(d));
                        break;
                    case ParamKind::Float:
                        if (!JsonFloat(d, param.defaultFloat))
                            Error(dp, "expected a number" + Found(d));
                        break;
                    // The trigger case refuses even a well-formed boolean, since a trigger always
                    // starts unset.
                    case ParamKind::Trigger:
                        Error(dp, "a trigger has no default (it starts unset)");
                        break;
                }
            }
            out_->parameters.push_back(std::move(param));
        }
    }

    // ---- clips ------------------------------------------------------------

    void ReadClips(const Json& j, const std::string& path) {
        if (!Object(j, path, "clips {\"name\": {\"length\": ..., \"tracks\": [...]}, ...}")) return;
        for (auto& [name, entry] : j.items()) {
            AnimClip clip;
            clip.name = name;
            // The clip is added even when ReadClip reported problems, so states that name it do
            // not also complain that it does not exist.
            ReadClip(entry, path + "/" + name, clip);
            out_->clips.push_back(std::move(clip));
        }
    }

    // Fills the clip in three steps: the length, then tracks and events while tracking the latest
    // time seen, then the final length. Tracks and events that fail to read are left out.
    void ReadClip(const Json& j, const std::string& path, AnimClip& clip) {
        if (!Object(j, path, "a clip {\"length\": ..., \"loop\": ..., \"tracks\": [...]}")) return;
        Keys(j, path, {"length", "loop", "tracks", "events"});
        double length = 0;
        // False also when the length was present but bad. The past-the-end checks are then
        // skipped, since there is no usable length to compare with.
        bool hasLength = Number(j, "length", path, 0, length, true);
        Bool(j, "loop", path, clip.loop);
        double last = 0;
        if (j.contains("tracks") && List(j["tracks"], path + "/tracks", "tracks")) {
            const Json& tracks = j["tracks"];
            for (size_t i = 0; i < tracks.size(); ++i) {
                AnimTrack track;
                std::string tp = path + "/tracks/" + std::to_string(i);
                // The cast lets a key sit exactly at the clip's end. With a length of 0.1, the
                // key's float is about 0.1000000015, which is greater than the double 0.1 and
                // would be reported without it. Since keys are in time order, testing the last one
                // is enough.
                if (ReadTrack(tracks[i], tp, track)) {
                    // Key times are kept as floats; compare them as floats.
                    if (hasLength && !track.times.empty() &&
                        track.times.back() > static_cast<float>(length))
                        Error(tp + "/keys/" + std::to_string(track.times.size() - 1) + "/0",
                              "a key at " + Seconds(track.times.back()) +
                                  " is past the clip's length " + Seconds(length));
                    if (!track.times.empty()) last = std::max<double>(last, track.times.back());
                    clip.tracks.push_back(std::move(track));
                }
            }
        }
        if (j.contains("events") && List(j["events"], path + "/events", "events")) {
            const Json& events = j["events"];
            for (size_t i = 0; i < events.size(); ++i) {
                AnimEvent e;
                std::string ep = path + "/events/" + std::to_string(i);
                if (ReadEvent(events[i], ep, e)) {
                    // Event times stay doubles, like the length, so they compare directly. An
                    // event exactly at the length is accepted.
                    if (hasLength && e.time > length)
                        Error(ep + "/time", "an event at " + Seconds(e.time) +
                                                " is past the clip's length " + Seconds(length));
                    last = std::max(last, e.time);
                    clip.events.push_back(std::move(e));
                }
            }
        }
        // Events may be listed in any order in the file but are stored by time. The stable sort
        // keeps events with equal times in their file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        // Without a stated length the clip runs to its latest key or event: a last key at 0.5 and
        // an event at 0.8 give 0.8. With neither, the length is 0.
        clip.length = hasLength ? length : last;
    }

    // Checks path, property and keys in turn, then reads the keys into two parallel arrays: one
    // time per key, and `dims` floats per key in `values`. False means at least one problem was
    // reported and the caller drops the track.
    bool ReadTrack(const Json& j, const std::string& path, AnimTrack& track) {
        if (!Object(j, path, "a track {\"path\": ..., \"property\": ..., \"keys\": [...]}"))
            return false;
        Keys(j, path, {"path", "property", "keys"});
        AnimProperty prop;
        if (j.contains("path")) {
            if (!j["path"].is_string()) {
                Error(path + "/path", "expected the object's path (\"\" or \"Child/Grandchild\")" +
                                          Found(j["path"]));
                return false;
            }
            prop.path = j["path"].get<std::string>();
            // Empty is allowed, and so is "Arm/Hand". "/Arm", "Arm/" and "Arm//Hand" are refused,
            // because each contains an empty name.
            if (!prop.path.empty() && (prop.path.front() == '/' || prop.path.back() == '/' ||
                                       prop.path.find("//") != std::string::npos)) {
                Error(path + "/path", "expected names joined by '/', found " + Quote(prop.path));
                return false;
            }
        }
        std::string text;
        if (!Text(j, "property", path, text, "the property the track drives")) return false;
        std::string why;
        if (!AnimProperty::Parse(text, registry_, prop, &why)) {
            Error(path + "/property", why);
            return false;
        }
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
            Error(path + "/keys", "expected a list of keys [time, value] (at least one)" +
                                      (j.contains("keys") ? Found(j["keys"]) : ""));
            return false;
        }
        // Tracks store an index into the controller's shared binding list, not the property
        // itself. A binding added for a track whose keys then fail does no harm, as the controller
        // is discarded.
        track.binding = BindingFor(prop);
        track.step = prop.isBool();
        // Four floats for a colour, one for everything else. For a vector the 1 is provisional,
        // and ReadValue replaces it when it reads the first key.
        track.dims = prop.isColor() ? 4 : 1;
        const Json& keys = j["keys"];
        bool ok = true;
        // A bad key is skipped rather than ending the loop, so a track with several bad keys
        // reports each of them in one pass.
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kp = path + "/keys/" + std::to_string(i);
            const Json& k = keys[i];
            if (!k.is_array() || k.size() != 2) {
                Error(kp, "expected a key [time, value]" + Found(k));
                ok = false;
                continue;
            }
            if (!k[0].is_number() || k[0].get<double>() < 0) {
                Error(kp + "/0", "expected the key's time, a number of at least 0" + Found(k[0]));
                ok = false;
                continue;
            }
            float t = k[0].get<float>();
            // Compares with the last accepted key. Equal times pass, so two keys may share a
            // moment; only a step back in time is an error.
            if (!track.times.empty() && t < track.times.back()) {
                Error(kp + "/0", "keys must be in time order; " + Seconds(t) + " comes after " +
                                     Seconds(track.times.back()));
                ok = false;
                continue;
            }
            // The value goes in before the time, and the time only if the value was accepted. That
            // keeps `values` at exactly `dims` floats per entry in `times`; pushing the time first
            // would leave it without a value on failure.
            if (!ReadValue(k[1], kp + "/1", prop, i == 0, track)) {
                ok = false;
                continue;
            }
            track.times.push_back(t);
        }
        return ok;
    }

    // Appends one key's value; the first key of a vector track sets its size.
    bool ReadValue(const Json& v, const std::string& path, const AnimProperty& prop, bool first,
                   AnimTrack& track) {
        // Values are appended flat, whatever the kind. Vector keys [0, [1, 2]] and [1, [3, 4]]
        // give times 0, 1 and values 1, 2, 3, 4 with dims 2, so the values of key i start at i *
        // dims. On failure nothing is appended.
        if (prop.isBool()) {
            if (!v.is_boolean()) {
                Error(path, "expected true or false for " + Quote(prop.property) + Found(v));
                return false;
            }
            // Booleans share the float array as 1 and 0; ReadTrack has marked such a track as
            // stepped.
            track.values.push_back(v.get<bool>() ? 1.0f : 0.0f);
            return true;
        }
        if (prop.isColor()) {
            NoScene none;
            Color c;
            if (!FieldCodec<Color>::Read(v, c, none, path)) {
                Error(path, std::string("expected ") + FieldCodec<Color>::kExpected + Found(v));
                return false;
            }
            track.values.insert(track.values.end(), {c.r, c.g, c.b, c.a});
            return true;
        }
        if (prop.isVector()) {
            bool shape =
                v.is_array() && (v.size() == 2 || v.size() == 3) &&
                std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); });
            if (!shape) {
                Error(path, "expected [x, y] or [x, y, z] for " + Quote(prop.property) + Found(v));
                return false;
            }
            int dims = static_cast<int>(v.size());
            // Later keys must match the first one's size, because a single `dims` describes the
            // whole track. Mixing [x, y] and [x, y, z] would break the fixed stride through
            // `values`.
            if (first) {
                track.dims = dims;
            } else if (dims != track.dims) {
                Error(path, "expected " + std::to_string(track.dims) +
                                " numbers like the track's first key" + Found(v));
                return false;
            }
            for (const Json& x : v) track.values.push_back(x.get<float>());
            return true;
        }
        if (!v.is_number()) {
            Error(path, "expected a number for " + Quote(prop.property) + Found(v));
            return false;
        }
        track.values.push_back(v.get<float>());
        return true;
    }

    // Returns the index of the binding with this path and property, adding it if it is new. Two
    // clips that drive the same property of the same object therefore share one index. Indexes
    // already handed out stay valid, since the list is only appended to.
    int BindingFor(const AnimProperty& prop) {
        auto& b = out_->bindings;
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i].path == prop.path && b[i].property == prop.property)
                return static_cast<int>(i);
        b.push_back(prop);
        return static_cast<int>(b.size() - 1);
    }

    // Reads the time, the operation and an optional argument, then checks the operation against
    // the registered classes. Returns false after reporting the first problem, and ReadClip leaves
    // the event out.
    bool ReadEvent(const Json& j, const std::string& path, AnimEvent& e) {
        if (!Object(j, path, "an event {\"time\": ..., \"op\": \"Name\", \"arg\": ...}"))
            return false;
        Keys(j, path, {"time", "op", "arg"});
        // Tested here because Number says nothing about an absent key, and an event has no default
        // time.
        if (!j.contains("time")) {
            Error(path + "/time", "expected the event's time in seconds");
            return false;
        }
        if (!Number(j, "time", path, 0, e.time)) return false;
        if (!Text(j, "op", path, e.op, "the name of the operation to call")) return false;
        if (j.contains("arg")) {
            const Json& a = j["arg"];
            // The integer test must come before the general number test, which integers pass as
            // well. Otherwise 3 would be stored as a float and no longer fit an operation that
            // takes an integer.
            if (a.is_string())
                e.arg = a.get<std::string>();
            else if (a.is_number_integer())
                e.arg = a.get<int>();
            else if (a.is_number())
                e.arg = a.get<float>();
            else if (a.is_boolean())
                e.arg = a.get<bool>();
            else {
                Error(path + "/arg", "expected a text, a number or true/false" + Found(a));
                return false;
            }
        }
        // The event goes to whatever component of the object has the
        // operation, so all that can be checked here is that some registered
        // class has it, taking such an argument.
        ArgKind given = KindOf(e.arg);
        bool named = false, fits = false;
        ArgKind takes = ArgKind::None;
        // The scan goes through every registered class, as several may have an operation of this
        // name with different argument kinds; one fit is enough. When none fits, `takes` holds the
        // kind from the last class found, and the message names that one.
        for (const std::string& typeName : registry_.Names()) {
            const OpInfo* op = registry_.Find(typeName)->Op(e.op);
            if (!op) continue;
            named = true;
            takes = op->arg;
            fits = fits || ArgFits(op->arg, given);
        }
        if (!named) {
            Error(path + "/op", "no registered component has an operation " + Quote(e.op));
            return false;
        }
        if (!fits) {
            Error(j.contains("arg") ? path + "/arg" : path,
                  Quote(e.op) + " takes " + ArgKindName(takes) + ", the event gives " +
                      (j.contains("arg") ? JsonKind(j["arg"]) : std::string("none")));
            return false;
        }
        return true;
    }

    // ---- layers -----------------------------------------------------------

    void ReadLayers(const Json& j, const std::string& path) {
        // Layers are read in file order, and a layer without usable states is left out after its
        // problem is reported. Names must be unique, including generated ones: if the first layer
        // is called "Layer 1" and the second has no name, they clash.
        if (!List(j, path, "layers")) return;
        if (j.empty()) Error(path, "expected at least one layer");
        std::set<std::string> names;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string p = path + "/" + std::to_string(i);
            AnimLayer layer;
            if (!ReadLayer(j[i], p, i, layer)) continue;
            if (!names.insert(layer.name).second)
                Error(p + "/name", "a second layer named " + Quote(layer.name));
            out_->layers.push_back(std::move(layer));
        }
    }

    // States come first, because the default state and the transitions are resolved to indexes
    // into them. The per-state transition lists are built last, from the finished transitions.
    // False means the layer has no usable state.
    bool ReadLayer(const Json& j, const std::string& path, size_t index, AnimLayer& layer) {
        if (!Object(j, path, "a layer {\"name\": ..., \"states\": [...], \"transitions\": [...]}"))
            return false;
        Keys(j, path, {"name", "weight", "default", "states", "transitions"});
        layer.name = "Layer " + std::to_string(index);
        if (j.contains("name")) Text(j, "name", path, layer.name, "the layer's name");
        double weight = 1;
        if (j.contains("weight")) {
            const Json& w = j["weight"];
            if (!w.is_number() || w.get<double>() < 0 || w.get<double>() > 1)
                Error(path + "/weight", "expected a weight from 0 to 1" + Found(w));
            else if (index == 0 && w.get<double>() != 1)
                Error(path + "/weight", "the first layer always has weight 1" + Found(w));
            else
                weight = w.get<double>();
        }
        layer.weight = static_cast<float>(weight);

        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
            Error(path + "/states", "expected a list of states (at least one)" +
                                        (j.contains("states") ? Found(j["states"]) : ""));
            return false;
        }
        const Json& states = j["states"];
        for (size_t i = 0; i < states.size(); ++i) {
            std::string sp = path + "/states/" + std::to_string(i);
            AnimState s;
            if (!ReadState(states[i], sp, s)) continue;
            // A duplicate is reported but still added. Lookups by name find the first of the two.
            for (auto& other : layer.states)
                if (other.name == s.name)
                    Error(sp + "/name", "a second state named " + Quote(s.name) + " in layer " +
                                            Quote(layer.name));
            layer.states.push_back(std::move(s));
        }
        // With no state left, each transition and the default would fail to resolve, adding errors
        // that merely follow from those already reported.
        if (layer.states.empty()) return false;
        // Gives the position of a state by name, or -1. It captures the layer by reference, so it
        // sees the states as stored; none are added after this point, so the indexes stay valid.
        auto stateIndex = [&layer](const std::string& n) {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == n) return static_cast<int>(i);
            return -1;
        };
        std::string def;
        if (j.contains("default") && Text(j, "default", path, def, "the name of the first state")) {
            layer.defaultState = stateIndex(def);
            if (layer.defaultState < 0) {
                Error(path + "/default",
                      "no state " + Quote(def) + " in layer " + Quote(layer.name));
                // Puts the index back in range after a failed lookup; the reported error still
                // fails the document.
                layer.defaultState = 0;
            }
        }
        if (j.contains("transitions") &&
            List(j["transitions"], path + "/transitions", "transitions")) {
            const Json& ts = j["transitions"];
            for (size_t i = 0; i < ts.size(); ++i) {
                AnimTransition t;
                if (ReadTransition(ts[i], path + "/transitions/" + std::to_string(i), layer.name,
                                   stateIndex, t))
                    layer.transitions.push_back(std::move(t));
            }
        }
        // Lists for each state the transitions that can leave it, as indexes in file order, with
        // those from any state merged in. With states idle, run, hit and transitions idle to run,
        // * to hit, run to idle, the lists are [0, 1], [1, 2] and [1]. Changing states or
        // transitions afterwards would make these lists stale.
        layer.candidates.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (size_t t = 0; t < layer.transitions.size(); ++t) {
                int from = layer.transitions[t].from;
                if (from == AnimTransition::kAnyState || from == static_cast<int>(s))
                    layer.candidates[s].push_back(static_cast<int>(t));
            }
        return true;
    }

    bool ReadState(const Json& j, const std::string& path, AnimState& s) {
        if (!Object(j, path, "a state {\"name\": ..., \"clip\": ..., \"speed\": ...}"))
            return false;
        Keys(j, path, {"name", "clip", "speed"});
        if (!Text(j, "name", path, s.name, "the state's name")) return false;
        // "*" is reserved because a transition's "from" uses it to mean any state, so a state of
        // that name could not be addressed there.
        if (s.name.empty() || s.name == "*") {
            Error(path + "/name", "expected a state name (not empty, not \"*\")");
            return false;
        }
        // An absent clip and an explicit null mean the same: the state plays none and its clip
        // index keeps its initial value.
        if (j.contains("clip") && !j["clip"].is_null()) {
            std::string clip;
            if (Text(j, "clip", path, clip, "the name of a clip, or null")) {
                // A clip that cannot be found is reported, but the state is kept, so transitions
                // naming the state still resolve.
                s.clip = out_->FindClip(clip);
                if (s.clip < 0) Error(path + "/clip", "no clip " + Quote(clip) + " in \"clips\"");
            }
        }
        double speed = 1;
        // The result can be ignored: absent leaves the speed at 1, and a bad value is already
        // reported. Zero is allowed, negative is not.
        Number(j, "speed", path, 0, speed);
        s.speed = static_cast<float>(speed);
        return true;
    }

    // Resolves both state names through `stateIndex`, a callable returning -1 for an unknown name,
    // then reads exit time, toSelf and conditions. `ok` gathers failures instead of returning
    // early, so one pass reports problems in several members.
    template <class StateIndex>
    bool ReadTransition(const Json& j, const std::string& path, const std::string& layerName,
                        const StateIndex& stateIndex, AnimTransition& t) {
        if (!Object(j, path, "a transition {\"from\": ..., \"to\": ..., \"conditions\": [...]}"))
            return false;
        Keys(j, path, {"name", "from", "to", "conditions", "exitTime", "toSelf"});
        bool ok = true;
        if (j.contains("name")) ok &= Text(j, "name", path, t.name, "the transition's name");
        std::string from, to;
        if (Text(j, "from", path, from, "the state it leaves, or \"*\" for any state")) {
            t.from = from == "*" ? AnimTransition::kAnyState : stateIndex(from);
            // The name is tested as well as the index, so that kAnyState cannot be taken for a
            // failed lookup if its value is negative.
            if (from != "*" && t.from < 0) {
                Error(path + "/from", "no state " + Quote(from) + " in layer " + Quote(layerName));
                ok = false;
            }
        } else {
            ok = false;
        }
        if (Text(j, "to", path, to, "the state it enters")) {
            t.to = stateIndex(to);
            if (t.to < 0) {
                Error(path + "/to", "no state " + Quote(to) + " in layer " + Quote(layerName));
                ok = false;
            }
        } else {
            ok = false;
        }
        double exit = 0;
        if (j.contains("exitTime")) {
            // The key is known to be present here, so false from Number can only mean a bad value.
            // An exit time of 0 is valid, which is why a separate flag records that one was given.
            if (Number(j, "exitTime", path, 0, exit)) {
                t.hasExitTime = true;
                t.exitTime = static_cast<float>(exit);
            } else {
                ok = false;
            }
        }
        if (j.contains("toSelf")) {
            ok &= Bool(j, "toSelf", path, t.toSelf);
            if (from != "*") {
                Error(path + "/toSelf", "only a transition from \"*\" (any state) takes toSelf");
                ok = false;
            }
        }
        if (j.contains("conditions") && List(j["conditions"], path + "/conditions", "conditions")) {
            const Json& cs = j["conditions"];
            for (size_t i = 0; i < cs.size(); ++i) {
                AnimCondition c;
                if (ReadCondition(cs[i], path + "/conditions/" + std::to_string(i), c))
                    t.conditions.push_back(c);
                else
                    ok = false;
            }
        }
        // With neither a condition nor an exit time, nothing would hold the transition back. `ok`
        // is tested first so that a list left empty by a bad condition does not bring a second
        // complaint.
        if (ok && t.conditions.empty() && !t.hasExitTime) {
            Error(path, "a transition without conditions needs an \"exitTime\"");
            ok = false;
        }
        return ok;
    }

    // The parameter's kind decides which tests are allowed and whether a value is needed, so the
    // parameter is resolved before "op" and "value" are examined. Returns false after the first
    // problem.
    bool ReadCondition(const Json& j, const std::string& path, AnimCondition& c) {
        if (!Object(j, path, "a condition {\"param\": ..., \"op\": ..., \"value\": ...}"))
            return false;
        Keys(j, path, {"param", "op", "value"});
        std::string name;
        if (!Text(j, "param", path, name, "the name of a parameter")) return false;
        c.param = out_->FindParameter(name);
        if (c.param < 0) {
            Error(path + "/param", "unknown parameter " + Quote(name));
            return false;
        }
        // The reference stays valid because parameters are read in full before the layers, so the
        // vector no longer grows.
        const AnimParameter& p = out_->parameters[static_cast<size_t>(c.param)];
        std::string op;
        if (j.contains("op")) {
            if (!j["op"].is_string()) {
                Error(path + "/op", "expected the condition's test" + Found(j["op"]));
                return false;
            }
            op = j["op"].get<std::string>();
        }
        std::string kind = Quote(name) + " is a " + ParamKindName(p.kind) + " parameter";
        bool takesValue = false;
        // An absent "op" arrives here as empty text, which only a trigger accepts. For the other
        // kinds it falls through to Bad, which reports that none was found.
        switch (p.kind) {
            case ParamKind::Bool:
                if (op == "true")
                    c.op = CondOp::True;
                else if (op == "false")
                    c.op = CondOp::False;
                else
                    return Bad(j, path, kind + "; expected op \"true\" or \"false\"");
                break;
            case ParamKind::Trigger:
                if (op.empty() || op == "set")
                    c.op = CondOp::Set;
                else
                    return Bad(j, path, kind + "; expected op \"set\" (or none)");
                break;
            case ParamKind::Int:
            case ParamKind::Float:
                takesValue = true;
                if (op == "greater")
                    c.op = CondOp::Greater;
                else if (op == "less")
                    c.op = CondOp::Less;
                else if (op == "equals")
                    c.op = CondOp::Equals;
                else if (op == "notEquals")
                    c.op = CondOp::NotEquals;
                else
                    return Bad(
                        j, path,
                        kind + "; expected op \"greater\", \"less\", \"equals\" or \"notEquals\"");
                break;
        }
        // Bool and trigger tests are complete without a value, so a stray one is reported rather
        // than ignored.
        if (!takesValue) {
            if (j.contains("value")) {
                Error(path + "/value", kind + "; its test takes no value");
                return false;
            }
            return true;
        }
        if (!j.contains("value")) {
            Error(path + "/value", std::string("expected the ") +
                                       (p.kind == ParamKind::Int ? "whole number" : "number") +
                                       " to compare with");
            return false;
        }
        const Json& v = j["value"];
        // The value goes into the field that matches the parameter's kind, intValue or value. An
        // integer parameter refuses 1.5 instead of rounding it.
        if (p.kind == ParamKind::Int) {
            if (!JsonInt(v, c.intValue)) {
                Error(path + "/value", kind + "; expected a whole number" + Found(v));
                return false;
            }
        } else {
            if (!JsonFloat(v, c.value)) {
                Error(path + "/value", kind + "; expected a number" + Found(v));
                return false;
            }
        }
        return true;
    }

    // Reports a test that does not suit the parameter and returns false, so ReadCondition can
    // report and leave in one statement.
    bool Bad(const Json& j, const std::string& path, const std::string& message) {
        Error(path + "/op", message + (j.contains("op") ? Found(j["op"]) : ", found none"));
        return false;
    }

    std::string file_;
    const Registry& registry_;
    std::vector<std::string>& errors_;
    std::shared_ptr<AnimatorController> out_;
};

std::string Label(const fs::path& p) {
    return FileLabel(p);
}

// Root set through SetRoot. An empty path means none is set, so passing an empty path to SetRoot
// brings back the fallback order in Root.
fs::path& RootOverride() {
    static fs::path root;
    return root;
}

// Every asset read so far by file path; a broken one is kept as null so
// that its errors are logged once.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    // Keys come in two forms: a normalised file path, or "name:" followed by a name that PlainName
    // refused and that therefore has no path.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// Accepts names such as "player" and "ui/popup", and refuses those whose parts could lead outside
// the animations folder or spell the same file in another way: "../x", "a/./b", "a//b" or anything
// with a backslash.
bool PlainName(const std::string& name) {
    // The trailing slash needs this test, because in the loop "ui/" would yield the part "ui" and
    // then an empty rest, which ends the loop as a success.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::string_view rest = name;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return name.find('\\') == std::string::npos;
}

}  // namespace

void AnimatorLibrary::SetRoot(fs::path assetRoot) {
    RootOverride() = std::move(assetRoot);
}

// Picks the asset root in order of preference: the one given to SetRoot, then that of the world's
// scene library, then the default data folder. The world may be null, or have another kind of
// scene source, and the default is used.
fs::path AnimatorLibrary::Root(const World* world) {
    if (!RootOverride().empty()) return RootOverride();
    if (world)
        if (auto* lib = dynamic_cast<SceneLibrary*>(world->sceneSource())) return lib->root();
    return DataDir::Default();
}

// The name may contain folders: "ui/popup" becomes animations/ui/popup.json under the root. Load
// checks the name with PlainName before calling this.
fs::path AnimatorLibrary::PathOf(const fs::path& assetRoot, const std::string& name) {
    return assetRoot / "animations" / (name + ".json");
}

// Returns the cached result for the file, reading it on the first request. Null means the asset is
// unusable, and since the null is cached too, repeated calls neither read the file nor log again
// until ClearCache.
std::shared_ptr<const AnimatorController> AnimatorLibrary::Load(const std::string& name,
                                                                const World* world) {
    if (!PlainName(name)) {
        std::string key = "name:" + name;
        // The emplace succeeds only the first time a given name is seen, so the count and the log
        // line happen once per bad name.
        if (Cache().emplace(key, nullptr).second) {
            ++FailedCount();
            Log::Line("animator asset " + Quote(Excerpt(name)) +
                      ": expected a plain name such as \"player\" or \"ui/popup\"");
        }
        return nullptr;
    }
    fs::path file = PathOf(Root(world), name);
    // The key includes the root, so the same name under two roots gives two entries. Normalising
    // makes spellings such as "data/./animations" and "data/animations" share one.
    std::string key = file.lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::vector<std::string> errors;
    // The scene being built may have had the file parsed ahead.
    auto* lib = world ? dynamic_cast<SceneLibrary*>(world->sceneSource()) : nullptr;
    // A read-ahead document skips the file check and the parsing, but goes to Read with the same
    // name, label and registry that ReadFile would use, so both routes apply the same checks.
    Json doc;
    auto asset = lib && lib->TakeReadAhead(file, doc)
                     ? Read(doc, name, Label(file), Registry::Global(), errors)
                     : ReadFile(file, errors, name);
    for (const std::string& e : errors) Log::Line(e);
    if (!asset || !errors.empty()) ++FailedCount();
    // Stored whether or not the read succeeded; the null of a failed one is what stops the next
    // call from trying again.
    Cache()[key] = asset;
    return asset;
}

int AnimatorLibrary::FailedLoads() {
    return FailedCount();
}

// Reads and checks one file without using the cache, the log or the failure count, which Load
// handles. Problems are appended to `errors`, and null is returned if there were any.
std::shared_ptr<const AnimatorController> AnimatorLibrary::ReadFile(
    const fs::path& file, std::vector<std::string>& errors, const std::string& name) {
    std::string label = Label(file);
    std::error_code ec;
    // The error_code overload reports trouble with the path through its result instead of
    // throwing, so an absent file and a folder of that name both end in this message.
    if (!fs::is_regular_file(file, ec)) {
        errors.push_back(label + ": no such animator asset");
        return nullptr;
    }
    Json doc;
    std::string error;
    if (!ReadJsonFile(file, label, doc, &error)) {
        errors.push_back(error);
        return nullptr;
    }
    // Without a name the file's stem is used, so animations/ui/popup.json is called "popup" here,
    // while Load passes the full "ui/popup".
    return Read(doc, name.empty() ? file.stem().string() : name, label, Registry::Global(), errors);
}

// Reads a document already in memory. The registry is a parameter so that a caller can check
// against a set of classes other than the global one. Each call gets its own reader, so nothing
// carries over between documents except the caller's `errors`.
std::shared_ptr<const AnimatorController> AnimatorLibrary::Read(const Json& doc,
                                                                const std::string& name,
                                                                const std::string& file,
                                                                const Registry& registry,
                                                                std::vector<std::string>& errors) {
    AssetReader reader(file, registry, errors);
    return reader.Read(doc, name);
}

// Checks each .json file under the animations folder, including subfolders, and returns the
// problems found. It calls ReadFile rather than Load, so files are read afresh and the cache and
// failure count stay as they are.
std::vector<std::string> AnimatorLibrary::CheckAll(const fs::path& assetRoot) {
    std::vector<std::string> errors;
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms keep the walk from throwing when the folder cannot be opened; a root
    // without an animations folder simply yields no files.
    for (auto it = fs::recursive_directory_iterator(assetRoot / "animations", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory iteration has no fixed order, so sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) ReadFile(f, errors);
    return CollapseRepeats(errors);
}

// Makes the next Load of each asset read its file again, and log and count it again if it is still
// broken. Controllers already handed out live on through their shared pointers, so holders keep
// the old data until they load anew.
void AnimatorLibrary::ClearCache() {
    Cache().clear();
}

}  // namespace glowwood
