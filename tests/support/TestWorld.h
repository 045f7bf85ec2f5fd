#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"

namespace glowwood {

class SceneLibrary;

// A small world for behaviour tests: an in-memory store made current, the
// developer log captured, input cleared, random seeded, every component
// registered. Objects are made in code; frames are 1/60 s.
class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestWorld();
    ~TestWorld();

    World& world() { return *world_; }
    Store& store() { return store_; }

    GameObject& Object(std::string name = "object", GameObject* parent = nullptr);
    std::vector<Ref<GameObject>> Objects(int count, const std::string& name);
    template <class T>
    T& Add(GameObject& o) {
        return o.AddComponent<T>();
    }

    // Runs frames; input queued with Send goes into the next one.
    void Frame(int count = 1);
    // Runs frames until `seconds` of real time have passed.
    void Seconds(float seconds);
    void Send(InputEvent e) { pending_.push_back(std::move(e)); }

    // Loads scenes from a folder of scene and template files.
    void UseAssets(const std::string& root);
    SceneLibrary* library() { return library_.get(); }

    const std::vector<std::string>& log() const { return log_; }
    bool Logged(std::string_view text) const;
    void ClearLog() { log_.clear(); }

private:
    Store store_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneLibrary> library_;
    std::vector<std::string> log_;
    std::vector<InputEvent> pending_;
    Log::Sink previousSink_;
};

}  // namespace glowwood
