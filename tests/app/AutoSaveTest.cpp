#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/AutoSave.h"
#include "platform/core/Log.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// A data folder that cannot be made while a plain file sits in its place: a
// real save failure, lifted by removing the file.
class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("glowwood-autosave-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
        previous_ = Log::SetSink([](std::string_view) {});
    }
    void TearDown() override {
        Log::SetSink(std::move(previous_));
        fs::remove_all(root_);
    }
    void Block() { std::ofstream(root_ / "data") << "in the way"; }
    void Unblock() { fs::remove(root_ / "data"); }
    bool OnDisk() const { return fs::exists(root_ / "data" / "settings.json"); }

    fs::path root_;
    Log::Sink previous_;
};

TEST_F(AutoSaveTest, SavesAfterAChangingFrameAndRetriesAFailureOnlyNowAndThen) {
    Store store(root_ / "data");
    store.Load();
    AutoSave autosave(store);
    autosave.AfterFrame();  // nothing changed: nothing written
    EXPECT_FALSE(OnDisk());

    store.SetString("friends3", "true");
    autosave.AfterFrame();
    EXPECT_TRUE(OnDisk());
    EXPECT_FALSE(store.Dirty());

    // A failing disk is not written to on every frame.
    fs::remove_all(root_ / "data");
    Block();
    store.SetString("friends", "three");
    autosave.AfterFrame();
    EXPECT_TRUE(store.Dirty());
    Unblock();
    for (int64_t i = 1; i < AutoSave::kRetryFrames; ++i) autosave.AfterFrame();
    EXPECT_FALSE(OnDisk());
    autosave.AfterFrame();
    EXPECT_TRUE(OnDisk());
    EXPECT_FALSE(store.Dirty());

    // Leaving the game does not wait for the next try.
    fs::remove_all(root_ / "data");
    Block();
    store.SetString("friends", "two");
    autosave.AfterFrame();
    EXPECT_FALSE(autosave.Now());
    Unblock();
    EXPECT_TRUE(autosave.Now());
    Store next(root_ / "data");
    next.Load();
    EXPECT_EQ(next.GetString("friends"), "two");
    EXPECT_EQ(next.GetString("friends3"), "true");
}

}  // namespace
}  // namespace glowwood
