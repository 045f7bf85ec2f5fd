#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneSource.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Scenes and templates read from JSON files under an asset folder
// (scenes/NAME.json, templates/NAME.json). Everything is checked while it is
// built: an error names the file, the JSON path and what was expected.
class SceneLibrary : public SceneSource {
public:
    static constexpr int kFormat = 1;

    explicit SceneLibrary(std::filesystem::path assetRoot);

    bool BuildScene(const std::string& name, World& world, std::string* error) override;
    Ref<GameObject> Spawn(const TemplateRef& t, World& world, glm::vec3 position,
                          GameObject* parent, std::string* error) override;

    // Builds a scene document (already parsed) into the world; every problem
    // found is added to `errors`. `file` names the document in messages.
    bool BuildDocument(const Json& doc, const std::string& file, World& world,
                       std::vector<std::string>& errors);

    // Checks every scene and template; returns one line per problem.
    std::vector<std::string> CheckAll();

    bool HasScene(const std::string& name) const override;

    // Reading ahead: every string value of the scene and of the templates
    // its objects are made from (following templates in templates) goes to
    // the hook, which picks the sound clips among them and starts reading
    // them. Without a hook (the checker, tests) nothing happens.
    using ReadAheadHook = std::function<void(const std::vector<std::string>& strings)>;
    void SetReadAheadHook(ReadAheadHook hook) { readAhead_ = std::move(hook); }
    void ReadAhead(const std::string& name) override;
    // The strings of that reading, in file order, each once; empty for an
    // unknown or broken scene.
    std::vector<std::string> StringsOfScene(const std::string& name);
    bool HasTemplate(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;
    const std::filesystem::path& root() const { return root_; }

    // Scene-level sections other than "objects" (the level terrain, say) are
    // handed to the builder registered for their key.
    using SectionBuilder =
        std::function<void(const Json& section, World& world, ReadContext& ctx, const std::string& path)>;
    void SetSectionBuilder(const std::string& key, SectionBuilder builder);

    // The parsed file, cached; null with a one-line reason on failure.
    const Json* LoadFile(const std::filesystem::path& file, std::string* error);

private:
    friend class SceneBuilder;
    std::filesystem::path ScenePath(const std::string& name) const;
    std::filesystem::path TemplatePath(const std::string& name) const;
    std::string Label(const std::filesystem::path& p) const;

    std::filesystem::path root_;
    std::map<std::string, Json> cache_;
    std::map<std::string, SectionBuilder> sections_;
    ReadAheadHook readAhead_;
};

}  // namespace glowwood
