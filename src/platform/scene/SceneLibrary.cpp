/*
 * Turns scene and template JSON into live objects, and keeps the parsed files so that a later load
 * can reuse them. A build walks a document with one SceneBuilder: its sections come first, then
 * its objects with their transforms, components and children, with a template's file pulled in
 * wherever an object names one. References and parents are queued on the way and run once the
 * objects exist; top-level marks come after them. Problems are gathered in a list instead of
 * stopping at the first. Files may also be parsed ahead on another thread, and their results are
 * handed over on the caller's side.
 */
#include "platform/scene/SceneLibrary.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/core/Excerpt.h"
#include "platform/core/World.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/Terrain.h"

namespace glowwood {

namespace fs = std::filesystem;

// Builds the objects of one scene or one template copy, and is the read
// context of every field read on the way.
class SceneBuilder : public ReadContext {
public:
    // Errors are appended to the caller's list, which may already hold some from other documents.
    SceneBuilder(SceneLibrary& lib, World& world, std::vector<std::string>& errors)
        : lib_(lib), world_(world), errors_(errors) {}

    // Says how ids are to be read at this point. In a copy "p1" of a template whose root has the
    // id "root", prefix is "p1" and rootLocal is "root": "root" then means "p1" and "gun" means
    // "p1/gun".
    struct Scope {
        std::string prefix;     // full id of the template copy ("" in the scene)
        std::string rootLocal;  // the template root's own id inside its file
        std::string file;       // the file whose text is being read
    };

    // The message names the file in scope_, so scope_ must match the text being read whenever this
    // is called.
    void Error(const std::string& path, const std::string& message) override {
        errors_.push_back(ProblemLine(scope_.file, path, message));
    }
    // The scope is copied along with the fixup, because by the time it runs the builder has left
    // the template that queued it. Without that, "@gun" inside a copy would be looked up as a
    // scene id, and an error would name the wrong file. The closure holds this builder, so the
    // builder must live until RunFixups.
    void Defer(std::function<void()> fixup) override {
        Scope s = scope_;
        fixups_.push_back([this, s, f = std::move(fixup)] {
            Scope saved = scope_;
            scope_ = s;
            f();
            scope_ = saved;
        });
    }
    // Looks from the inside out: the copy's own objects, then the full ids this builder made, then
    // the objects already in the world. In a copy "p1/gun" the reference "tip" tries "p1/gun/tip"
    // and then plain "tip", but not "p1/tip".
    GameObject* Resolve(std::string_view ref) override {
        std::string r(ref);
        if (!scope_.prefix.empty()) {
            std::string local = r == scope_.rootLocal ? scope_.prefix : scope_.prefix + "/" + r;
            if (auto it = ids_.find(local); it != ids_.end()) return it->second;
        }
        // This also serves a reference already written as a full id, such as "p1/gun" named from
        // the scene.
        if (auto it = ids_.find(r); it != ids_.end()) return it->second;
        return world_.FindById(r);
    }
    bool TemplateExists(const std::string& name) override { return lib_.HasTemplate(name); }

    GameObject* BuildObject(const Json& j, const std::string& path, GameObject* parent,
                            const std::string* forcedId, int depth);
    // Objects marked "topLevel" keep their place from here on: called once
    // everything, the copy's own position included, is where it belongs.
    void ApplyTopLevel() {
        // The list holds Refs and tests them, so an entry that no longer leads to an object is
        // passed over.
        for (const Ref<GameObject>& o : topLevel_)
            if (o) o->transform().SetTopLevel(true);
        topLevel_.clear();
    }
    void RunFixups() {
        // They run in the order they were queued. A list that was replaced is kept alive by a
        // fixup of its own, so the closures are dropped together after the loop and not one by one
        // as they finish.
        for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
        fixups_.clear();
    }
    void SetScope(Scope s) { scope_ = std::move(s); }

private:
    // Gives the id an object is stored under; Resolve builds its first key by the same rule, so
    // the two must change together.
    std::string FullId(const std::string& local) const {
        if (scope_.prefix.empty()) return local;
        if (local == scope_.rootLocal) return scope_.prefix;
        return scope_.prefix + "/" + local;
    }
    void ReadTransform(const Json& j, const std::string& path, GameObject& o);
    void ReadTopLevel(const Json& j, const std::string& path, GameObject& o);
    void ReadComponents(const Json& list, const std::string& path, GameObject& o);
    void ReadFields(const TypeInfo& type, const Json& fields, const std::string& path, Behaviour& b,
                    bool isOverride);
    void ApplyOverrides(const Json& set, const std::string& path, GameObject& root);
    GameObject* BuildInstance(const Json& j, const std::string& path, GameObject* parent,
                              const std::string* forcedId, int depth);

    SceneLibrary& lib_;
    World& world_;
    std::vector<std::string>& errors_;
    // Swapped for the template's scope while BuildInstance reads a template, and for the queued
    // scope while a fixup runs.
    Scope scope_;
    // Full id to object, for objects made by this builder. The world owns the objects; these are
    // plain pointers.
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<std::function<void()>> fixups_;
    std::vector<Ref<GameObject>> topLevel_;
    // Numbers the template copies that have no id of their own: "#1", "#2" and so on, starting
    // afresh in a new builder.
    int autoId_ = 0;
    // The templates being copied, outermost first: one may not hold itself.
    std::vector<std::string> chain_;
    // Objects made so far; templates holding many copies of others could
    // otherwise make more than any machine holds.
    static constexpr size_t kMaxObjects = 100000;
    // Goes up in BuildObject for plain objects, which include the root of a template copy;
    // BuildInstance tests it before making another copy.
    size_t made_ = 0;
};

namespace {
// One list serves plain objects and template copies alike. "set" is in it although a plain object
// may not have it, so that BuildObject can give a clearer message than "unknown key".
const char* kObjectKeys[] = {"id",       "name",     "tag",   "layer",   "active",
                             "position", "rotation", "scale", "parent",  "components",
                             "children", "template", "set",   "topLevel"};
bool KnownObjectKey(const std::string& k) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), k) != std::end(kObjectKeys);
}
}  // namespace

// A key that is absent, or whose value is refused, leaves that part of the transform alone. For a
// template copy this runs twice on the same root, first with the template's values and then with
// the copy's, so the copy's win.
void SceneBuilder::ReadTransform(const Json& j, const std::string& path, GameObject& o) {
    glm::vec3 v;
    if (j.contains("position")) {
        if (FieldCodec<glm::vec3>::Read(j["position"], v, *this, path))
            o.transform().SetLocalPosition(v);
        else
            Error(path + "/position", "expected [x, y] or [x, y, z], found " + JsonKind(j["position"]));
    }
    if (j.contains("rotation")) {
        const Json& r = j["rotation"];
        float deg = 0;
        // A single number turns the object about z: 90 becomes the angles (0, 0, 90).
        if (JsonFloat(r, deg))
            o.transform().SetLocalEulerAngles(glm::vec3(0, 0, deg));
        else if (FieldCodec<glm::vec3>::Read(r, v, *this, path))
            o.transform().SetLocalEulerAngles(v);
        else
            Error(path + "/rotation",
                  "expected degrees about the screen axis or [x, y, z] degrees, found " + JsonKind(r));
    }
    if (j.contains("scale")) {
        const Json& s = j["scale"];
        float k = 0;
        glm::vec2 xy;
        // A single number scales all three axes: 2 becomes (2, 2, 2). The pair is tried before the
        // triple because the vec3 codec takes [x, y] as well; [2, 3] becomes (2, 3, 1), which
        // leaves z unscaled.
        if (JsonFloat(s, k)) {
            o.transform().SetLocalScale(glm::vec3(k));
        } else if (FieldCodec<glm::vec2>::Read(s, xy, *this, path)) {
            o.transform().SetLocalScale(glm::vec3(xy, 1));
        } else if (FieldCodec<glm::vec3>::Read(s, v, *this, path)) {
            o.transform().SetLocalScale(v);
        } else {
            Error(path + "/scale", "expected a number, [x, y] or [x, y, z], found " + JsonKind(s));
        }
    }
}

// Only notes the object for ApplyTopLevel, as its place may still change. False does the same as
// leaving the key out, so a copy cannot take back a true from its template's root.
void SceneBuilder::ReadTopLevel(const Json& j, const std::string& path, GameObject& o) {
    if (!j.contains("topLevel")) return;
    if (!j["topLevel"].is_boolean())
        Error(path + "/topLevel", "expected true or false, found " + JsonKind(j["topLevel"]));
    else if (j["topLevel"].get<bool>())
        topLevel_.emplace_back(&o);
}

// Reads the fields of one component, for a new component or for a template copy's "set". A bad
// field is reported and the rest are still read.
void SceneBuilder::ReadFields(const TypeInfo& type, const Json& fields, const std::string& path,
                              Behaviour& b, bool isOverride) {
    for (auto& [key, value] : fields.items()) {
        // The key that chose the class sits among the fields and is not one of them.
        if (key == "type") continue;
        std::string p = path + "/" + key;
        // Handled here for every component type, before the type's own fields are looked up.
        if (key == "enabled") {
            if (value.is_boolean())
                b.SetEnabled(value.get<bool>());
            else
                Error(p, "expected true or false, found " + JsonKind(value));
            continue;
        }
        const FieldInfo* f = type.Field(key);
        if (!f) {
            Error(p, type.name + " has no field \"" + key + "\"");
            continue;
        }
        // The extra check runs only on a value that was read. For a reference, a successful read
        // means that it was queued, so its target is not there yet.
        if (!f->read(b, value, *this, p))
            Error(p, "expected " + f->expected + ", found " + JsonKind(value));
        else if (f->check)
            if (std::string why = f->check(b); !why.empty()) Error(p, why);
    }
    // The counts go over the type's fields and not over the keys in the file, so a required list
    // that was left out is reported too. An override names just the fields it changes and skips
    // this.
    if (isOverride) return;
    for (auto& f : type.fields)
        if (f.minCount > 0 && f.count && f.count(b) < f.minCount)
            Error(path + "/" + f.name, type.name + " needs at least " +
                                           std::to_string(f.minCount) + " entries in \"" + f.name +
                                           "\", found " + std::to_string(f.count(b)));
}

// A faulty entry is reported and skipped, and the others are still attached. On a template copy
// the new components join those the template gave.
void SceneBuilder::ReadComponents(const Json& list, const std::string& path, GameObject& o) {
    if (!list.is_array()) {
        Error(path, "expected a list of components, found " + JsonKind(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        std::string p = path + "/" + std::to_string(i);
        const Json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(p, "expected a component {\"type\": \"Name\", fields...}");
            continue;
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = Registry::Global().Find(typeName);
        if (!type) {
            Error(p + "/type", "unknown component type \"" + typeName + "\"");
            continue;
        }
        // Attached before its fields are read: a queued reference keeps the address of the field
        // it will fill, so the fields must be read into the behaviour that stays on the object.
        Behaviour& b = o.AttachComponent(type->make());
        ReadFields(*type, c, p, b, false);
    }
}

// Applies a copy's "set" to components the copy already has; it adds none.
void SceneBuilder::ApplyOverrides(const Json& set, const std::string& path, GameObject& root) {
    if (!set.is_object()) {
        Error(path, "expected {\"Type\" or \"child/Type\": {fields}}, found " + JsonKind(set));
        return;
    }
    for (auto& [key, fields] : set.items()) {
        std::string p = path + "/" + key;
        // The last slash parts the child from the type: "gun/barrel/Sprite" means the Sprite of
        // "gun/barrel", and plain "Sprite" means the one on the root.
        size_t slash = key.rfind('/');
        std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
        std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
        GameObject* target = &root;
        if (!childPath.empty()) {
            // Children with an id are stored under the copy's full id, so "gun" in the copy "p1"
            // is found as "p1/gun". Others are left to FindChild.
            auto it = ids_.find(root.id + "/" + childPath);
            target = it != ids_.end() ? it->second : root.FindChild(childPath);
            if (!target) {
                Error(p, "the template has no child \"" + childPath + "\"");
                continue;
            }
        }
        const TypeInfo* type = Registry::Global().Find(typeName);
        if (!type) {
            Error(p, "unknown component type \"" + typeName + "\"");
            continue;
        }
        Behaviour* b = Registry::Global().ComponentOf(*target, typeName);
        if (!b) {
            Error(p, "object \"" + target->id + "\" has no component " + typeName);
            continue;
        }
        if (!fields.is_object()) {
            Error(p, "expected an object of fields, found " + JsonKind(fields));
            continue;
        }
        ReadFields(*type, fields, p, *b, true);
    }
}

// Builds a template's root object in the template's own scope, then lays the keys written on the
// copy over it in the outer scope. Returns null, with an error added, when the template cannot be
// used.
GameObject* SceneBuilder::BuildInstance(const Json& j, const std::string& path, GameObject* parent,
                                        const std::string* forcedId, int depth) {
    if (!j["template"].is_string()) {
        Error(path + "/template", "expected a template name, found " + JsonKind(j["template"]));
        return nullptr;
    }
    std::string name = j["template"].get<std::string>();
    // While A is being built and holds B, the chain is A, B; a copy of A inside B is stopped here
    // instead of recursing without end. Two copies of A side by side are fine, since a name leaves
    // the chain when its copy is done.
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
        Error(path + "/template", "the template \"" + name + "\" contains itself");
        return nullptr;
    }
    // Depth grows on entering a template and for children written on a copy, but not for the
    // children of a plain object.
    if (depth > 16) {
        Error(path + "/template", "templates nest more than 16 deep at \"" + name + "\"");
        return nullptr;
    }
    // Neither test above limits breadth: six levels of templates with ten copies each would
    // already ask for a million objects.
    if (made_ >= kMaxObjects) {
        Error(path + "/template", "the scene makes more than " + std::to_string(kMaxObjects) +
                                      " objects; \"" + name + "\" is left out");
        return nullptr;
    }
    std::string err;
    fs::path file = lib_.TemplatePath(name);
    // The document belongs to the library's cache and is not copied. An empty err below means that
    // there is no such file, a filled one that it could not be loaded.
    const Json* doc = lib_.HasTemplate(name) ? lib_.LoadFile(file, &err) : nullptr;
    if (!doc) {
        Error(path + "/template", err.empty() ? "no template named \"" + name + "\"" : err);
        return nullptr;
    }
    const std::string label = lib_.Label(file);
    int format = 0;
    if (!doc->is_object() || !doc->contains("format") || !JsonInt((*doc)["format"], format) ||
        format != SceneLibrary::kFormat) {
        Error(path + "/template", label + ": expected an object with \"format\": " +
                                      std::to_string(SceneLibrary::kFormat));
        return nullptr;
    }
    if (!doc->contains("object") || !(*doc)["object"].is_object()) {
        Error(path + "/template", label + ": expected the template's root object in \"object\"");
        return nullptr;
    }
    // Only these two: a key of any other name would be silently ignored.
    for (auto& [key, value] : doc->items())
        if (key != "format" && key != "object")
            errors_.push_back(ProblemLine(label, "/" + key,
                                          "unknown key \"" + key +
                                              "\" at the top of a template (it holds \"format\" "
                                              "and \"object\")"));
    // A copy without an id still needs a prefix, or the ids inside it would count as ids of the
    // outer file and two copies would clash.
    std::string local = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>()
                                                                 : "#" + std::to_string(++autoId_);
    // An id is forced when this copy is itself the root object of another template; it then takes
    // the id of that outer copy.
    std::string full = forcedId ? *forcedId : FullId(local);
    const Json& root = (*doc)["object"];

    chain_.push_back(name);
    // Paths, ids and the file name in errors now belong to the template. The old scope and the
    // chain are put back before the result is tested, so a failed copy leaves them right for the
    // next object.
    Scope outer = scope_;
    scope_ = Scope{full, root.contains("id") && root["id"].is_string() ? root["id"].get<std::string>() : "",
                   label};
    GameObject* o = BuildObject(root, "/object", parent, &full, depth + 1);
    scope_ = outer;
    chain_.pop_back();
    if (!o) return nullptr;

    // From here on the keys of the copy replace what the template's root said.
    if (j.contains("name")) {
        if (j["name"].is_string())
            o->name = j["name"].get<std::string>();
        else
            Error(path + "/name", "expected a text, found " + JsonKind(j["name"]));
    }
    if (j.contains("tag") && j["tag"].is_string()) o->tag = j["tag"].get<std::string>();
    if (int layer = 0; j.contains("layer") && JsonInt(j["layer"], layer) && layer >= 0 && layer < 32)
        o->layer = layer;
    ReadTransform(j, path, *o);
    ReadTopLevel(j, path, *o);
    if (j.contains("components")) ReadComponents(j["components"], path + "/components", *o);
    // Built in the outer scope, so in a scene the child "hat" of the copy "p1" has the id "hat",
    // not "p1/hat". This comes before "set", which may therefore name these children too.
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array())
            Error(path + "/children", "expected a list of objects, found " + JsonKind(kids));
        else
            for (size_t i = 0; i < kids.size(); ++i)
                BuildObject(kids[i], path + "/children/" + std::to_string(i), o, nullptr, depth + 1);
    }
    if (j.contains("set")) {
        // Overrides may name objects of the copy; their fields resolve from
        // the scene that wrote them.
        ApplyOverrides(j["set"], path + "/set", *o);
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o->SetActive(j["active"].get<bool>());
        else
            Error(path + "/active", "expected true or false, found " + JsonKind(j["active"]));
    }
    return o;
}

// Makes one object and, through itself, its children. Null comes back only when no object could be
// made; a bad key is reported and the object is still built, so that one load can show many
// problems.
GameObject* SceneBuilder::BuildObject(const Json& j, const std::string& path, GameObject* parent,
                                      const std::string* forcedId, int depth) {
    if (!j.is_object()) {
        Error(path, "expected an object, found " + JsonKind(j));
        return nullptr;
    }
    for (auto& [k, v] : j.items())
        if (!KnownObjectKey(k)) Error(path + "/" + k, "unknown key \"" + k + "\" on an object");
    if (j.contains("template")) return BuildInstance(j, path, parent, forcedId, depth);

    std::string local;
    if (j.contains("id")) {
        if (j["id"].is_string() && !j["id"].get<std::string>().empty())
            local = j["id"].get<std::string>();
        else
            Error(path + "/id", "expected a non-empty text, found " + JsonKind(j["id"]));
    }
    // An object without an id has an empty one and is not entered in ids_, so no reference can
    // name it.
    std::string full = forcedId ? *forcedId : (local.empty() ? "" : FullId(local));
    // The object is still made, and the later one takes over the id; the error already makes the
    // build fail.
    if (!full.empty() && ids_.count(full)) Error(path + "/id", "the id \"" + local + "\" is used twice");

    std::string name = local.empty() ? "Object" : local;
    if (j.contains("name")) {
        if (j["name"].is_string())
            name = j["name"].get<std::string>();
        else
            Error(path + "/name", "expected a text, found " + JsonKind(j["name"]));
    }
    // Created before its keys are read, because the transform, components and children need an
    // object to be put on.
    GameObject& o = world_.CreateObject(name, parent);
    ++made_;
    o.id = full;
    if (!full.empty()) ids_[full] = &o;
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            o.tag = j["tag"].get<std::string>();
        else
            Error(path + "/tag", "expected a text, found " + JsonKind(j["tag"]));
    }
    if (j.contains("layer")) {
        if (int layer = 0; JsonInt(j["layer"], layer) && layer >= 0 && layer < 32)
            o.layer = layer;
        else
            Error(path + "/layer", "expected a layer number 0 to 31, found " + JsonKind(j["layer"]));
    }
    ReadTransform(j, path, o);
    ReadTopLevel(j, path, o);
    // Only an object with no enclosing parent may name one. It is attached in a fixup, so the
    // parent may stand further down in the file.
    if (j.contains("parent")) {
        const Json& p = j["parent"];
        if (parent) Error(path + "/parent", "a child object already has its parent");
        else
            ReadObjectRef(p, *this, path + "/parent", [this, &o, path](GameObject* target) {
                if (target == &o) {
                    Error(path + "/parent", "an object cannot be its own parent");
                    return false;
                }
                // The loop test relies on fixups running one after another. With A under B and B
                // under A, the first puts A under B; the second then finds A inside B and is
                // refused.
                if (target && target->IsChildOf(o)) {
                    Error(path + "/parent", "\"" + target->id + "\" is inside this object (a loop of parents)");
                    return false;
                }
                if (target) o.SetParent(target, false);
                return true;
            }) || (Error(path + "/parent", "expected \"@id\", found " + JsonKind(p)), false);
    }
    if (j.contains("components")) ReadComponents(j["components"], path + "/components", o);
    // The depth is passed on unchanged: it counts nested templates, and plain children may go
    // deeper.
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array())
            Error(path + "/children", "expected a list of objects, found " + JsonKind(kids));
        else
            for (size_t i = 0; i < kids.size(); ++i)
                BuildObject(kids[i], path + "/children/" + std::to_string(i), &o, nullptr, depth);
    }
    if (j.contains("set")) Error(path + "/set", "\"set\" only applies to a template copy");
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o.SetActive(j["active"].get<bool>());
        else
            Error(path + "/active", "expected true or false, found " + JsonKind(j["active"]));
    }
    return &o;
}

// ---- the library ----------------------------------------------------------

SceneLibrary::SceneLibrary(fs::path assetRoot) : root_(std::move(assetRoot)) {
    RegisterTerrainSection(*this);
}

// Only puts the path together. Whether the name is acceptable and the file exists is for HasScene
// to tell.
fs::path SceneLibrary::ScenePath(const std::string& name) const {
    return root_ / "scenes" / (name + ".json");
}
fs::path SceneLibrary::TemplatePath(const std::string& name) const {
    return root_ / "templates" / (name + ".json");
}

namespace {
bool SafeName(const std::string& name) {
    // A scene or template name is a plain file name: no folders, no dots.
    if (name.empty() || name.size() > 128) return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold. "level_2" passes; "a.b" and "a/b" do not.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// ROOT/FOLDER/NAME.json, when the name is a plain one and the file is there.
bool IsDataFile(const fs::path& root, const char* folder, const std::string& name) {
    std::error_code ec;
    // The name is tested first, so a name that is not a plain one costs no look at the disk. With
    // an error code the file test gives false instead of throwing.
    return SafeName(name) && fs::is_regular_file(root / folder / (name + ".json"), ec);
}

// A string that may name an animator asset ("player", "ui/popup"): plain
// names in folders, nothing else worth a look on disk.
bool MayNameAnimator(const std::string& s) {
    if (s.empty() || s.size() > 128 || s.front() == '/' || s.back() == '/') return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Looking back one character is in range: a leading slash was refused above, so i is at
        // least 1 here.
        if (c == '/' && s[i - 1] == '/') return false;
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/'))
            return false;
    }
    return true;
}

// Every string value of a scene document and of the templates its objects
// are made from (following templates in templates), in file order, each
// once. `templateDoc` gives a template's document, or null.
std::vector<std::string> StringsOf(
    const Json& scene, const std::function<const Json*(const std::string&)>& templateDoc) {
    std::vector<std::string> out;
    // The set of templates also ends the walk when a template holds itself, directly or through
    // others.
    std::set<std::string> seen, templatesSeen;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (seen.insert(s).second) out.push_back(s);
        } else if (j.is_array()) {
            for (const Json& e : j) walk(e);
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // The template's name is itself one of the strings; the strings of its document
                // follow it.
                walk(it.value());
                if (it.key() != "template" || !it.value().is_string()) continue;
                const std::string t = it.value().get<std::string>();
                if (!templatesSeen.insert(t).second) continue;
                if (const Json* doc = templateDoc(t)) walk(*doc);
            }
        }
    };
    walk(scene);
    return out;
}
}  // namespace

// Files that cannot be loaded simply add no strings, and their errors are dropped. Those that do
// load stay in the cache for the build that may follow.
std::vector<std::string> SceneLibrary::StringsOfScene(const std::string& name) {
    if (!HasScene(name)) return {};
    const Json* doc = LoadFile(ScenePath(name), nullptr);
    if (!doc) return {};
    return StringsOf(*doc, [this](const std::string& t) {
        return HasTemplate(t) ? LoadFile(TemplatePath(t), nullptr) : nullptr;
    });
}

// On the background thread: touches nothing but its arguments and the files.
SceneLibrary::Ahead SceneLibrary::ReadAheadWork(const fs::path& root, const std::string& name) {
    Ahead a;
    // Parses a file once and remembers failures as well. The key is the normalised path, the same
    // form TakeReadAhead looks up.
    auto parse = [&a](const fs::path& file) -> const Json* {
        const std::string key = file.lexically_normal().string();
        auto it = a.files.find(key);
        if (it == a.files.end()) it = a.files.emplace(key, ParseFile(file, FileLabel(file))).first;
        return it->second.ok ? &it->second.doc : nullptr;
    };
    const Json* doc = parse(root / "scenes" / (name + ".json"));
    if (!doc) return a;
    // Uses the free function and not HasTemplate, as no library object may be touched from this
    // thread.
    a.strings = StringsOf(*doc, [&](const std::string& t) {
        return IsDataFile(root, "templates", t) ? parse(root / "templates" / (t + ".json"))
                                                : nullptr;
    });
    // Nothing tells which strings name animators, so all of them are tried: "player" leads to
    // animations/player.json if that file exists. The others are passed over.
    for (const std::string& s : a.strings) {
        std::error_code ec;
        const fs::path file = root / "animations" / (s + ".json");
        if (MayNameAnimator(s) && fs::is_regular_file(file, ec)) parse(file);
    }
    return a;
}

// Starts reading a scene, its templates and its animators without waiting. An unknown name, or a
// scene already being read, does nothing.
void SceneLibrary::ReadAhead(const std::string& name) {
    if (!HasScene(name)) return;
    const fs::path file = ScenePath(name);
    if (cache_.count(file.string())) {  // parsed already: only its strings are wanted
        if (readAhead_) readAhead_(StringsOfScene(name));
        return;
    }
    const std::string key = file.lexically_normal().string();
    if (ahead_.count(key)) return;
    // Cleared only when no reading is under way, so that files from one that finished a moment ago
    // are kept while another still runs.
    if (ahead_.empty()) aheadFiles_.clear();  // what earlier readings left unused
    // The thread gets its own copies of the root path and the name, so it does not depend on the
    // caller's.
    ahead_.emplace(key, std::async(kReadAheadLaunch, ReadAheadWork, root_, name));
}

// Waits if the reading is not done yet. It erases the entry, so the iterator is dead afterwards. A
// file read by two readings keeps the later result.
void SceneLibrary::FinishAhead(std::map<std::string, std::future<Ahead>>::iterator it) {
    Ahead a = it->second.get();
    ahead_.erase(it);
    for (auto& [key, f] : a.files) aheadFiles_.insert_or_assign(key, std::move(f));
    if (readAhead_) readAhead_(a.strings);
}

// Collects finished readings without waiting for the rest, and runs the callback on the calling
// thread.
void SceneLibrary::Poll() {
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        // Taken first, because FinishAhead erases the current entry; the other iterators of a map
        // stay valid.
        auto next = std::next(it);
        // (A deferred reading, where there are no threads, runs when it is used.)
        if (it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            FinishAhead(it);
        it = next;
    }
}

// Gives the document if it was read ahead and is still current; on false, doc is left as it was. A
// scene whose own reading is under way is waited for, which saves parsing it twice. For a
// template, only readings that have finished count.
bool SceneLibrary::TakeReadAhead(const fs::path& file, Json& doc) {
    if (ahead_.empty() && aheadFiles_.empty()) return false;
    const std::string key = file.lexically_normal().string();
    if (auto it = ahead_.find(key); it != ahead_.end()) FinishAhead(it);  // the scene wanted now
    Poll();
    auto it = aheadFiles_.find(key);
    if (it == aheadFiles_.end()) return false;
    ParsedFile f = std::move(it->second);
    // Removed whether it can be used or not: a good document moves to the caller, and a stale one
    // must not be offered again.
    aheadFiles_.erase(it);
    // A file that failed, or changed since, is read again as it is now.
    if (!f.ok || StampOf(file) != f.stamp) return false;
    doc = std::move(f.doc);
    return true;
}

// Not there, or not to be read (a folder name too long, no permission).
bool SceneLibrary::HasScene(const std::string& name) const {
    return IsDataFile(root_, "scenes", name);
}
bool SceneLibrary::HasTemplate(const std::string& name) const {
    return IsDataFile(root_, "templates", name);
}

std::string SceneLibrary::Label(const fs::path& p) const {
    return FileLabel(p);
}

namespace {
// Sorted because a directory gives its entries in no fixed order. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> NamesIn(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> SceneLibrary::SceneNames() const { return NamesIn(root_ / "scenes"); }
std::vector<std::string> SceneLibrary::TemplateNames() const { return NamesIn(root_ / "templates"); }

// A second builder for the same key replaces the first. A section must be registered before a
// document that uses it is built, or it is reported as unknown.
void SceneLibrary::SetSectionBuilder(const std::string& key, SectionBuilder builder) {
    sections_[key] = std::move(builder);
}

// A file is parsed on first use and then answered from the cache, so later changes on disk are not
// noticed here. A failure is not stored, and the next call tries again. Callers hold the returned
// pointer while nested templates add further entries, so the cache must not move its documents.
const Json* SceneLibrary::LoadFile(const fs::path& file, std::string* error) {
    std::string key = file.string();
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    Json doc;
    if (!TakeReadAhead(file, doc) && !ReadJsonFile(file, Label(file), doc, error)) return nullptr;
    auto [it, _] = cache_.emplace(key, std::move(doc));
    return &it->second;
}

namespace {
// A document that fails here is not read any further, so it gives one message and not a string of
// follow-up ones.
bool CheckFormat(const Json& doc, const std::string& label, std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back(label + ": /: expected an object with \"format\"");
        return false;
    }
    int format = 0;
    if (!doc.contains("format") || !JsonInt(doc["format"], format) || format != SceneLibrary::kFormat) {
        errors.push_back(label + ": /format: expected " + std::to_string(SceneLibrary::kFormat) +
                         ", found " + (doc.contains("format") ? JsonKind(doc["format"]) : "nothing"));
        return false;
    }
    return true;
}
}  // namespace

// Success means that this document added no errors, so the list may come in with entries from
// others. On failure the objects made so far stay in the world.
bool SceneLibrary::BuildDocument(const Json& doc, const std::string& file, World& world,
                                 std::vector<std::string>& errors) {
    size_t before = errors.size();
    if (!CheckFormat(doc, file, errors)) return false;
    SceneBuilder b(*this, world, errors);
    b.SetScope({"", "", file});
    // Sections are built before the objects, wherever they stand in the file.
    for (auto& [key, value] : doc.items()) {
        if (key == "format" || key == "name" || key == "objects") continue;
        auto it = sections_.find(key);
        if (it == sections_.end())
            b.Error("/" + key, "unknown section \"" + key + "\"");
        else
            it->second(value, world, b, "/" + key);
    }
    // Gathered before the fixups run, so an object that names a "parent" is still among the roots
    // given to the checks.
    std::vector<GameObject*> roots;
    if (doc.contains("objects")) {
        const Json& objs = doc["objects"];
        if (!objs.is_array()) {
            b.Error("/objects", "expected a list of objects, found " + JsonKind(objs));
        } else {
            for (size_t i = 0; i < objs.size(); ++i)
                if (GameObject* o = b.BuildObject(objs[i], "/objects/" + std::to_string(i), nullptr,
                                                  nullptr, 0))
                    roots.push_back(o);
        }
    }
    // The order matters: fixups settle references and parents, then the top-level marks fix
    // objects where they now are, and the scene checks see the finished result.
    b.RunFixups();
    b.ApplyTopLevel();
    for (const Registry::SceneCheck& check : Registry::Global().sceneChecks())
        check(roots, [&](const std::string& message) { b.Error("/objects", message); });
    return errors.size() == before;
}

bool SceneLibrary::BuildScene(const std::string& name, World& world, std::string* error) {
    if (!HasScene(name)) {
        if (error) *error = "scene \"" + name + "\": no file " + Label(ScenePath(name));
        return false;
    }
    std::string err;
    const Json* doc = LoadFile(ScenePath(name), &err);
    if (!doc) {
        if (error) *error = err;
        return false;
    }
    std::vector<std::string> errors;
    bool ok = BuildDocument(*doc, Label(ScenePath(name)), world, errors);
    if (!ok && error) {
        *error = errors.front();
        // With three errors the text is the first one followed by "(and 2 more)".
        if (errors.size() > 1) *error += " (and " + std::to_string(errors.size() - 1) + " more)";
    }
    return ok;
}

// Builds one copy into a running world and puts it at the given position. On any error the copy is
// destroyed again and an empty Ref comes back, so no half-read object is left.
Ref<GameObject> SceneLibrary::Spawn(const TemplateRef& t, World& world, glm::vec3 position,
                                    GameObject* parent, std::string* error) {
    std::vector<std::string> errors;
    SceneBuilder b(*this, world, errors);
    b.SetScope({"", "", "spawn"});
    // Goes through the same path as a copy written in a scene. It has no id, so its prefix is "#1"
    // in every spawn; references inside it still find its own objects, as the builder is new and
    // its ids are searched before the world's.
    Json instance = {{"template", t.name}};
    GameObject* o = HasTemplate(t.name) ? b.BuildObject(instance, "", parent, nullptr, 0) : nullptr;
    // When the build itself failed this is added after the real reason, and the caller is given
    // the first entry.
    if (!o) errors.push_back("spawn: no template named \"" + t.name + "\"");
    // Run before the errors are looked at, since an unresolved reference is only reported here.
    b.RunFixups();
    if (!errors.empty()) {
        if (error) *error = errors.front();
        if (o) world.Destroy(*o);
        return {};
    }
    // Replaces the position and rotation of the template's root but keeps its scale. The top-level
    // marks must wait until after the move, or those objects would stay behind where the template
    // was built.
    o->transform().SetPosition(position);
    o->transform().SetRotation(glm::quat(1, 0, 0, 0));
    b.ApplyTopLevel();
    return Ref<GameObject>(o);
}

std::vector<std::string> SceneLibrary::CheckAll() {
    std::vector<std::string> errors;
    for (const std::string& name : SceneNames()) {
        std::string err;
        const Json* doc = LoadFile(ScenePath(name), &err);
        if (!doc) {
            errors.push_back(err);
            continue;
        }
        // A fresh world for each scene, so that ids and objects of one cannot satisfy references
        // in another.
        World scratch;
        scratch.SetSceneSource(this);
        scratch.BeginBuilding();  // nothing is created: the scene is only read
        BuildDocument(*doc, Label(ScenePath(name)), scratch, errors);
    }
    // Templates are also built on their own, as one that no scene uses would not have been read
    // above.
    for (const std::string& name : TemplateNames()) {
        std::string err;
        const Json* doc = LoadFile(TemplatePath(name), &err);
        if (!doc) {
            errors.push_back(err);
            continue;
        }
        std::string label = Label(TemplatePath(name));
        if (!CheckFormat(*doc, label, errors)) continue;
        if (!doc->contains("object") || !(*doc)["object"].is_object()) {
            errors.push_back(label + ": /object: expected the template's root object");
            continue;
        }
        World scratch;
        scratch.SetSceneSource(this);
        scratch.BeginBuilding();
        SceneBuilder b(*this, scratch, errors);
        b.SetScope({"", "", "check"});
        // The template's name serves as the id of the copy, so ids in messages begin with it:
        // "popup/title" and not "#1/title".
        b.BuildObject(Json{{"template", name}, {"id", name}}, "", nullptr, nullptr, 0);
        b.RunFixups();
    }
    // A fault inside a template is found again in every scene and template that copies it, so the
    // list can hold the same line many times.
    return CollapseRepeats(errors);
}

}  // namespace glowwood
