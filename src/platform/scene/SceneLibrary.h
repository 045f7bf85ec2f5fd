#pragma once
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneSource.h"
#include "platform/scene/JsonFile.h"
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

    // Reading ahead: a background thread reads and parses the scene's file,
    // the templates its objects are made from (following templates in
    // templates) and the animator files its strings name, so that building
    // the scene parses nothing. Once that is done (seen by Poll, or when the
    // scene is built), every string value of the scene and its templates goes
    // to the hook, which picks the sound clips among them and starts reading
    // them. A file that changed since it was read ahead, or was broken, is
    // read again when it is needed, with the same errors as without reading
    // ahead. Only the background thread's own copies are touched off the
    // game's thread.
    using ReadAheadHook = std::function<void(const std::vector<std::string>& strings)>;
    void SetReadAheadHook(ReadAheadHook hook) { readAhead_ = std::move(hook); }
    void ReadAhead(const std::string& name) override;
    void Poll() override;
    // A file read ahead, parsed and not used yet: true with its document
    // when it is still as it was read. False when there is none, it was
    // broken or it changed since (the caller reads it itself, as it is now).
    // Waits for the reading ahead of a scene if `file` is that scene's file.
    bool TakeReadAhead(const std::filesystem::path& file, Json& doc);
    // Whether a scene's reading ahead has not been taken in yet.
    bool ReadingAhead() const { return !ahead_.empty(); }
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
    // What one scene's reading ahead found: its files by normalized path,
    // and the strings of its scene and templates.
    struct Ahead {
        std::map<std::string, ParsedFile> files;
        std::vector<std::string> strings;
    };
    static Ahead ReadAheadWork(const std::filesystem::path& root, const std::string& name);
    void FinishAhead(std::map<std::string, std::future<Ahead>>::iterator it);
    std::map<std::string, std::future<Ahead>> ahead_;  // by the scene file's normalized path
    std::map<std::string, ParsedFile> aheadFiles_;     // finished, not yet used
};

}  // namespace glowwood
