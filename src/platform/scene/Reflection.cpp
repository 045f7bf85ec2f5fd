/*
 * Keeps the table of component types and connects data files to them by name: it reads field
 * values from JSON, checks them and calls operations. A reader returns false when the value has
 * the wrong shape, and true when it has reported a more exact error through the context itself.
 * References to objects are resolved in a deferred step, since the object may come later than the
 * reference to it. An OpBinding is checked against the table when it is read and looked up in it
 * again at each Invoke.
 */
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/World.h"

namespace glowwood {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a true/false argument";
        case ArgKind::Int: return "a whole-number argument";
        case ArgKind::Float: return "a number argument";
        case ArgKind::String: return "a text argument";
    }
    return "?";
}

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + j.dump();
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            // Keeps error lines short: a text of 41 bytes shows its first 40 and three dots.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "the text \"" + s + "\"";
        }
        case Json::value_t::array: return "a list of " + std::to_string(j.size());
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Takes whatever kind the argument holds: 2.9 gives 2, true gives 1, "12abc" gives 12, and "abc"
// or no argument gives 0.
int OpArgAsInt(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&a)) return std::atoi(s->c_str());
    return 0;
}
float OpArgAsFloat(const OpArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1.f : 0.f;
    if (auto* s = std::get_if<std::string>(&a)) return static_cast<float>(std::atof(s->c_str()));
    return 0;
}
// Floats come out with six decimals, so 0.5 reads "0.500000".
std::string OpArgAsString(const OpArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    return {};
}

namespace {
// `out` needs room for `max` numbers. Entries beyond the list's length keep what the caller put
// there, which is how a missing alpha or z gets its default. A failure can leave `out` half
// written, so callers pass a local array.
bool ReadNumbers(const Json& j, float* out, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        if (!std::isfinite(out[i])) return false;  // beyond a float's range
    }
    return true;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldCodec<Color>::Read(const Json& j, Color& out, ReadContext&, const std::string&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Seven characters hold three channels, nine add the alpha. "#FF8000" gives 1, 128 / 255 =
        // about 0.5, and 0, with alpha staying 1.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color{ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    // Numbers in a list are taken as they are, not divided by 255, and are not clamped.
    float v[4] = {0, 0, 0, 1};
    if (!ReadNumbers(j, v, 3, 4)) return false;
    out = Color{v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldCodec<glm::vec2>::Read(const Json& j, glm::vec2& out, ReadContext&, const std::string&) {
    float v[2] = {0, 0};
    if (!ReadNumbers(j, v, 2, 2)) return false;
    out = glm::vec2(v[0], v[1]);
    return true;
}

bool FieldCodec<glm::vec3>::Read(const Json& j, glm::vec3& out, ReadContext&, const std::string&) {
    float v[3] = {0, 0, 0};
    // Two numbers are enough; z is then 0.
    if (!ReadNumbers(j, v, 2, 3)) return false;
    out = glm::vec3(v[0], v[1], v[2]);
    return true;
}

bool FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& out, ReadContext& ctx,
                                   const std::string& path) {
    if (j.is_null()) {
        out = TemplateRef{};
        return true;
    }
    if (!j.is_string()) return false;
    // The name is kept even when no such template exists. The shape was right, so the result is
    // true and the error goes through the context.
    out.name = j.get<std::string>();
    if (!ctx.TemplateExists(out.name)) ctx.Error(path, "no template named \"" + out.name + "\"");
    return true;
}

// Null is assigned at once, while "@id" waits until the deferred step runs. A false result means
// only that the value was neither of these; an unknown id is reported later.
bool ReadObjectRef(const Json& j, ReadContext& ctx, const std::string& path,
                   std::function<bool(GameObject*)> assign) {
    if (j.is_null()) return assign(nullptr);
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s.size() < 2 || s[0] != '@') return false;
    std::string id = s.substr(1);
    // The id and path are copied because they are used after this call has returned. The context
    // is held by reference and must outlive its deferred steps.
    ctx.Defer([&ctx, id, path, assign = std::move(assign)] {
        GameObject* o = ctx.Resolve(id);
        if (!o) {
            ctx.Error(path, "no object with id \"" + id + "\" (dangling reference)");
            return;
        }
        assign(o);
    });
    return true;
}

std::string ComponentName(std::type_index type) {
    if (const TypeInfo* t = Registry::Global().TypeOf(type)) return "component " + t->name;
    return "component of the needed kind";
}

// A live target that lacks the component gives false without any search; only a missing target
// leads to the kept objects, where the first match in the world's order is used.
bool OpBinding::Invoke() const {
    Behaviour* b = target ? Registry::Global().ComponentOf(*target, component) : nullptr;
    // A target that has gone may have given way to an object kept from an
    // earlier scene (a scene's copy of the one sound player of the game): the
    // call goes to the kept object that carries the component.
    if (!target && World::CurrentOrNull())
        for (const auto& o : World::Current().objects()) {
            if (o->IsDestroyed()) continue;
            // The flag is read from the topmost ancestor, so children of a kept object are found
            // as well.
            const GameObject* root = o.get();
            while (root->parent()) root = root->parent();
            if (!root->keptAcrossLoads()) continue;
            if ((b = Registry::Global().ComponentOf(*o, component))) break;
        }
    if (!b) return false;
    return Registry::Global().Invoke(*b, op, arg);
}

bool FieldCodec<OpBinding>::Read(const Json& j, OpBinding& out, ReadContext& ctx,
                                 const std::string& path) {
    if (!j.is_object()) return false;
    // An unknown key is reported, but reading goes on, so one pass can show further errors.
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "component" && k != "op" && k != "arg")
            ctx.Error(path + "/" + k, "unknown key; expected target, component, op or arg");
    if (!j.contains("component") || !j["component"].is_string()) {
        ctx.Error(path + "/component", "expected the component's type name");
        return true;
    }
    if (!j.contains("op") || !j["op"].is_string()) {
        ctx.Error(path + "/op", "expected the operation's name");
        return true;
    }
    out.component = j["component"].get<std::string>();
    out.op = j["op"].get<std::string>();
    // Looked up while reading, so a misspelt component or operation is reported with its path
    // instead of showing up at the first call.
    const TypeInfo* type = Registry::Global().Find(out.component);
    if (!type) {
        ctx.Error(path + "/component", "unknown component type \"" + out.component + "\"");
        return true;
    }
    const OpInfo* op = type->Op(out.op);
    if (!op) {
        ctx.Error(path + "/op", out.component + " has no operation \"" + out.op + "\"");
        return true;
    }
    // Reset first, so a binding that is read again does not keep an earlier argument.
    out.arg = std::monostate{};
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        bool ok = false;
        // The JSON kind must fit the operation. A 3 suits both Int and Float, 3.0 suits only
        // Float, and an operation without an argument refuses whatever is given.
        switch (op->arg) {
            case ArgKind::None: ok = false; break;
            case ArgKind::Bool: ok = a.is_boolean(); if (ok) out.arg = a.get<bool>(); break;
            case ArgKind::Int: ok = a.is_number_integer(); if (ok) out.arg = a.get<int>(); break;
            case ArgKind::Float: ok = a.is_number(); if (ok) out.arg = a.get<float>(); break;
            case ArgKind::String: ok = a.is_string(); if (ok) out.arg = a.get<std::string>(); break;
        }
        if (!ok)
            ctx.Error(path + "/arg", out.component + "." + out.op + " takes " +
                                         ArgKindName(op->arg) + ", found " + JsonKind(a));
    } else if (op->arg != ArgKind::None) {
        ctx.Error(path, out.component + "." + out.op + " takes " + ArgKindName(op->arg) +
                            " (\"arg\")");
    }
    if (j.contains("target")) {
        std::string component = out.component;
        // For an "@id" the function runs later and writes through the reference to `out`, so the
        // binding must stay at the same address until the deferred steps are done.
        ReadObjectRef(j["target"], ctx, path + "/target",
                      [&out, &ctx, component, path](GameObject* o) {
                          out.target = Ref<GameObject>(o);
                          if (o && !Registry::Global().ComponentOf(*o, component)) {
                              ctx.Error(path + "/target",
                                        "object \"" + o->id + "\" has no component " + component);
                              return false;
                          }
                          return true;
                      });
    } else {
        ctx.Error(path + "/target", "expected the target object \"@id\"");
    }
    return true;
}

const FieldInfo* TypeInfo::Field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::Op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// Built on first use, so code that registers types during static initialisation finds it ready
// whatever the order of the source files.
Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

// byName_ owns the entry and byType_ only points at it, so the two must be kept in step. The name
// is copied because `info` is moved from below.
void Registry::Insert(std::unique_ptr<TypeInfo> info) {
    byType_[info->type] = info.get();
    std::string name = info->name;
    byName_[name] = std::move(info);
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::TypeOf(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : byName_) out.push_back(k);
    // Sorted so the result does not depend on how byName_ orders its keys.
    std::sort(out.begin(), out.end());
    return out;
}

// True means the operation was found and called, not that it achieved anything. The argument is
// passed on without a check of its kind; OpBinding's reader makes that check for data files.
bool Registry::Invoke(Behaviour& b, std::string_view op, const OpArg& arg,
                      std::string* error) const {
    const TypeInfo* t = TypeOf(b);
    const OpInfo* o = t ? t->Op(op) : nullptr;
    if (!o) {
        if (error)
            *error = (t ? t->name : std::string("an unregistered component")) +
                     " has no operation \"" + std::string(op) + "\"";
        return false;
    }
    o->call(b, arg);
    return true;
}

// Destroyed components may still be in the list and are passed over. The name must equal the
// registered one exactly, and the first match wins.
Behaviour* Registry::ComponentOf(GameObject& object, std::string_view typeName) const {
    for (auto& c : object.components()) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = TypeOf(*c);
        if (t && t->name == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace glowwood
