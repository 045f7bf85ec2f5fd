/*
 * Gives a behaviour test a running world with the global services it leans on. The constructor
 * sets up store, log capture, input and seed before it builds the world.
 */
#include "support/TestWorld.h"

#include "app/Registration.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneLibrary.h"

namespace glowwood {

TestWorld::TestWorld() {
    RegisterEverything();
    Store::SetCurrent(&store_);
    previousSink_ = Log::SetSink([this](std::string_view line) { log_.emplace_back(line); });
    Input::Reset();
    Random::Seed(1);
    world_ = std::make_unique<World>();
}

TestWorld::~TestWorld() {
    // The world goes first, so whatever its teardown logs or stores still meets the captured sink
    // and the current store.
    world_.reset();
    Log::SetSink(std::move(previousSink_));
    Store::SetCurrent(nullptr);
    Input::Reset();
}

GameObject& TestWorld::Object(std::string name, GameObject* parent) {
    return world_->CreateObject(std::move(name), parent);
}

std::vector<Ref<GameObject>> TestWorld::Objects(int count, const std::string& name) {
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(&Object(name + std::to_string(i)));
    return out;
}

void TestWorld::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        // Queued events reach the first frame of a batch; the later frames get an empty list.
        Input::BeginFrame(pending_);
        pending_.clear();
        world_->Frame(kFrame);
    }
}

void TestWorld::Seconds(float seconds) {
    // Adding a half rounds to the nearest frame: 0.5 s gives 30.5, cut to 30.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Frame(frames);
}

void TestWorld::UseAssets(const std::string& root) {
    library_ = std::make_unique<SceneLibrary>(root);
    world_->SetSceneSource(library_.get());
}

bool TestWorld::Logged(std::string_view text) const {
    for (auto& l : log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace glowwood
