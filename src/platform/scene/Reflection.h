#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Watched.h"

namespace glowwood {

using Json = nlohmann::json;

// The argument of an operation called by a button or an animation event.
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* ArgKindName(ArgKind k);

// Reads scene values into fields. Errors name the file and the JSON path;
// references are resolved after every object of the file exists.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    virtual void Error(const std::string& path, const std::string& message) = 0;
    // Later, once every object exists: find the object a reference names.
    virtual void Defer(std::function<void()> fixup) = 0;
    virtual GameObject* Resolve(std::string_view ref) = 0;
    virtual bool TemplateExists(const std::string& name) = 0;
};

std::string JsonKind(const Json& j);

// FieldCodec<T>: how one kind of field is read from a scene file.
template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr const char* kExpected = "true or false";
    static bool Read(const Json& j, bool& out, ReadContext&, const std::string&) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};
// A whole number that fits an int; one that does not is not silently cut
// to one that does.
inline bool JsonInt(const Json& j, int& out) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
    } else if (!j.is_number_integer() || j.get<int64_t>() < std::numeric_limits<int>::min() ||
               j.get<int64_t>() > std::numeric_limits<int>::max()) {
        return false;
    }
    out = j.get<int>();
    return true;
}
// A number that fits a float (no infinity).
inline bool JsonFloat(const Json& j, float& out) {
    if (!j.is_number() || !std::isfinite(j.get<float>())) return false;
    out = j.get<float>();
    return true;
}

template <>
struct FieldCodec<int> {
    static constexpr const char* kExpected = "a whole number";
    static bool Read(const Json& j, int& out, ReadContext&, const std::string&) {
        return JsonInt(j, out);
    }
};
template <>
struct FieldCodec<float> {
    static constexpr const char* kExpected = "a number";
    static bool Read(const Json& j, float& out, ReadContext&, const std::string&) {
        return JsonFloat(j, out);
    }
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* kExpected = "a text";
    static bool Read(const Json& j, std::string& out, ReadContext&, const std::string&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};
template <>
struct FieldCodec<Color> {
    static constexpr const char* kExpected = "a colour [r, g, b] or [r, g, b, a] or \"#rrggbb[aa]\"";
    static bool Read(const Json& j, Color& out, ReadContext&, const std::string&);
};
template <>
struct FieldCodec<glm::vec2> {
    static constexpr const char* kExpected = "a pair of numbers [x, y]";
    static bool Read(const Json& j, glm::vec2& out, ReadContext&, const std::string&);
};
template <>
struct FieldCodec<glm::vec3> {
    static constexpr const char* kExpected = "numbers [x, y] or [x, y, z]";
    static bool Read(const Json& j, glm::vec3& out, ReadContext&, const std::string&);
};
template <>
struct FieldCodec<TemplateRef> {
    static constexpr const char* kExpected = "the name of a template";
    static bool Read(const Json& j, TemplateRef& out, ReadContext& ctx, const std::string& path);
};

// Reads "@id" (or null for none) and resolves it later.
bool ReadObjectRef(const Json& j, ReadContext& ctx, const std::string& path,
                   std::function<bool(GameObject*)> assign);
std::string ComponentName(std::type_index type);

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* kExpected = "a reference \"@id\" or null";
    static bool Read(const Json& j, Ref<GameObject>& out, ReadContext& ctx,
                     const std::string& path) {
        return ReadObjectRef(j, ctx, path, [&out](GameObject* o) {
            out = Ref<GameObject>(o);
            return true;
        });
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static constexpr const char* kExpected = "a reference \"@id\" to an object with the component, or null";
    static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx, const std::string& path) {
        return ReadObjectRef(j, ctx, path, [&out, &ctx, path](GameObject* o) {
            if (!o) {
                out = Ref<T>();
                return true;
            }
            T* c = o->GetComponent<T>();
            if (!c) {
                ctx.Error(path, "object \"" + o->id + "\" has no " + ComponentName(typeid(T)));
                return false;
            }
            out = Ref<T>(c);
            return true;
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static inline const std::string expectedText =
        std::string("a list of ") + FieldCodec<T>::kExpected;
    static constexpr const char* kExpected = "a list";
    static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx,
                     const std::string& path) {
        if (!j.is_array()) return false;
        // A list read before (a template's, which a scene's "set" replaces)
        // may still have references waiting to be filled in; its entries are
        // kept until then, so those late writes land in them and not in
        // freed memory.
        if (!out.empty()) ctx.Defer([old = std::make_shared<std::vector<T>>(std::move(out))] {});
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string p = path + "/" + std::to_string(i);
            if (!FieldCodec<T>::Read(j[i], out[i], ctx, p)) {
                std::string message = "expected ";
                message += FieldCodec<T>::kExpected;
                message += ", found ";
                message += JsonKind(j[i]);
                ctx.Error(p, message);
            }
        }
        return true;
    }
};

// A call of a behaviour's operation bound in a scene: a button's click, a
// press or release.
struct OpBinding {
    Ref<GameObject> target;
    std::string component;  // registered type name
    std::string op;
    OpArg arg;
    // Calls it; false when the target or its component is gone.
    bool Invoke() const;
};
template <>
struct FieldCodec<OpBinding> {
    static constexpr const char* kExpected =
        "a call {\"target\": \"@id\", \"component\": \"Type\", \"op\": \"Name\", \"arg\": value}";
    static bool Read(const Json& j, OpBinding& out, ReadContext& ctx, const std::string& path);
};

struct FieldInfo {
    std::string name;
    std::type_index type;
    std::string expected;
    size_t minCount = 0;
    std::function<bool(Behaviour&, const Json&, ReadContext&, const std::string&)> read;
    std::function<void*(Behaviour&)> address;
    std::function<size_t(Behaviour&)> count;  // list length, for lists
    // After a read: what is wrong with the value read, or "" (see Schema::check).
    std::function<std::string(Behaviour&)> check;
    // To call after writing the value through `address` at run time (an
    // animation track): a Watched field tells its owner. Empty for plain fields.
    std::function<void(Behaviour&)> written;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Behaviour&, const OpArg&)> call;
    // It loads the scene its text argument names (see Schema::loadsScene).
    bool loadsScene = false;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Behaviour>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* Field(std::string_view n) const;
    const OpInfo* Op(std::string_view n) const;
};

template <class T>
class Schema {
public:
    explicit Schema(TypeInfo& info) : info_(info) {}

    template <class C, class M>
    Schema& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        FieldInfo f{name, typeid(M), std::string(FieldCodec<M>::kExpected), 0, {}, {}, {}, {}, {}};
        f.read = [member](Behaviour& b, const Json& j, ReadContext& ctx, const std::string& path) {
            return FieldCodec<M>::Read(j, static_cast<T&>(b).*member, ctx, path);
        };
        f.address = [member](Behaviour& b) -> void* { return &(static_cast<T&>(b).*member); };
        if constexpr (requires(M m) { m.size(); m.begin(); } && !std::is_same_v<M, std::string>)
            f.count = [member](Behaviour& b) { return (static_cast<T&>(b).*member).size(); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field that tells its owner when it is set: it is read, checked and
    // animated as the plain value it holds.
    template <class C, class M, class O>
    Schema& field(const char* name, Watched<M, O> C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        FieldInfo f{name, typeid(M), std::string(FieldCodec<M>::kExpected), 0, {}, {}, {}, {}, {}};
        f.read = [member](Behaviour& b, const Json& j, ReadContext& ctx, const std::string& path) {
            auto& w = static_cast<T&>(b).*member;
            bool ok = FieldCodec<M>::Read(j, *w.address(), ctx, path);
            w.Told();
            return ok;
        };
        f.address = [member](Behaviour& b) -> void* {
            return (static_cast<T&>(b).*member).address();
        };
        f.written = [member](Behaviour& b) { (static_cast<T&>(b).*member).Told(); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // The last field is a list that needs at least n entries.
    Schema& atLeast(size_t n) {
        info_.fields.back().minCount = n;
        return *this;
    }
    // The last field's values must pass `problem`, which tells what is wrong
    // with one (or "" when it is fine); a scene giving another is refused at
    // load with the file, the JSON path and that text.
    template <class M>
    Schema& check(std::string (*problem)(const M&)) {
        FieldInfo& f = info_.fields.back();
        f.check = [problem, address = f.address](Behaviour& b) {
            return problem(*static_cast<const M*>(address(b)));
        };
        return *this;
    }

    template <class C>
    Schema& op(const char* name, void (C::*fn)()) {
        return add(name, ArgKind::None,
                   [fn](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*fn)(); });
    }
    template <class C>
    Schema& op(const char* name, void (C::*fn)(int)) {
        return add(name, ArgKind::Int,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(AsInt(a)); });
    }
    template <class C>
    Schema& op(const char* name, void (C::*fn)(float)) {
        return add(name, ArgKind::Float,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(AsFloat(a)); });
    }
    template <class C>
    Schema& op(const char* name, void (C::*fn)(bool)) {
        return add(name, ArgKind::Bool, [fn](Behaviour& b, const OpArg& a) {
            (static_cast<T&>(b).*fn)(AsInt(a) != 0);
        });
    }
    template <class C>
    Schema& op(const char* name, void (C::*fn)(std::string)) {
        return add(name, ArgKind::String,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(AsString(a)); });
    }
    template <class C>
    Schema& op(const char* name, void (C::*fn)(const std::string&)) {
        return add(name, ArgKind::String,
                   [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(AsString(a)); });
    }

    // The last operation loads the scene its argument names: an animation
    // that will call it lets that scene be read ahead while it plays.
    Schema& loadsScene() {
        info_.ops.back().loadsScene = true;
        return *this;
    }

    static int AsInt(const OpArg& a);
    static float AsFloat(const OpArg& a);
    static std::string AsString(const OpArg& a);

private:
    Schema& add(const char* name, ArgKind kind, std::function<void(Behaviour&, const OpArg&)> f) {
        info_.ops.push_back(OpInfo{name, kind, std::move(f), false});
        return *this;
    }
    TypeInfo& info_;
};

int OpArgAsInt(const OpArg& a);
float OpArgAsFloat(const OpArg& a);
std::string OpArgAsString(const OpArg& a);
template <class T>
int Schema<T>::AsInt(const OpArg& a) { return OpArgAsInt(a); }
template <class T>
float Schema<T>::AsFloat(const OpArg& a) { return OpArgAsFloat(a); }
template <class T>
std::string Schema<T>::AsString(const OpArg& a) { return OpArgAsString(a); }

// Every component type that scenes may name, with its fields and operations.
// Filled once at start-up from one explicit list per subsystem.
class Registry {
public:
    static Registry& Global();

    template <class T>
    void add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->make = [] { return std::static_pointer_cast<Behaviour>(Behaviour::Make<T>()); };
        Schema<T> s(*info);
        if constexpr (requires(Schema<T>& sc) { T::Describe(sc); }) T::Describe(s);
        Insert(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* TypeOf(std::type_index type) const;
    const TypeInfo* TypeOf(const Behaviour& b) const { return TypeOf(typeid(b)); }
    std::vector<std::string> Names() const;
    bool empty() const { return byName_.empty(); }

    // Calls an operation by name on a behaviour; false (with a reason) when
    // its class has no such operation.
    bool Invoke(Behaviour& b, std::string_view op, const OpArg& arg, std::string* error = nullptr) const;
    // The first component of `object` whose registered class is exactly `typeName`.
    Behaviour* ComponentOf(GameObject& object, std::string_view typeName) const;

    // Checks of a whole scene, run once it is built (by the game and by
    // `glowwood check`) with the top-level objects it made; each problem is
    // reported as one message, and fails the scene.
    using SceneCheck = std::function<void(const std::vector<GameObject*>& roots,
                                          const std::function<void(const std::string&)>& report)>;
    void AddSceneCheck(SceneCheck check) { sceneChecks_.push_back(std::move(check)); }
    const std::vector<SceneCheck>& sceneChecks() const { return sceneChecks_; }

private:
    void Insert(std::unique_ptr<TypeInfo> info);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::vector<SceneCheck> sceneChecks_;
};

}  // namespace glowwood
