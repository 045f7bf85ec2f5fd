#pragma once
// A small world for the animation tests: a temporary asset folder that the
// tests write animator files into, probe behaviours with fields and
// operations for tracks and events to reach, and the developer log captured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/anim/Register.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "support/Scratch.h"

namespace glowwood {

// Something for tracks to drive and events to call; it notes each call with
// the frame it came in.
class AnimProbe : public Behaviour {
public:
    float volume = 1;
    Color color{1, 1, 1, 1};
    bool flag = false;
    int order = 0;
    // Fields that tell the probe when they are set (as a collider's do).
    Watched<float, AnimProbe> level{*this, 0.0f};
    Watched<bool, AnimProbe> lit{*this, false};
    int told = 0;
    void FieldSet() { ++told; }
    std::vector<std::string> calls;

    void Ping() { Note("Ping"); }
    void Say(const std::string& s) { Note("Say " + s); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    void Amount(float f) { Note("Amount " + std::to_string(static_cast<int>(f * 100))); }

    static void Describe(Schema<AnimProbe>& s) {
        s.field("volume", &AnimProbe::volume)
            .field("color", &AnimProbe::color)
            .field("flag", &AnimProbe::flag)
            .field("order", &AnimProbe::order)
            .field("level", &AnimProbe::level)
            .field("lit", &AnimProbe::lit)
            .op("Ping", &AnimProbe::Ping)
            .op("Say", &AnimProbe::Say)
            .op("Count", &AnimProbe::Count)
            .op("Amount", &AnimProbe::Amount);
    }

private:
    void Note(const std::string& what) {
        calls.push_back(std::to_string(Time::frameCount) + ": " + what);
    }
};

// A second class that answers one of the same operations, and has one that
// the probe does not.
class AnimEcho : public Behaviour {
public:
    int pings = 0;
    void Ping() { ++pings; }
    void Elsewhere() {}
    static void Describe(Schema<AnimEcho>& s) {
        s.op("Ping", &AnimEcho::Ping).op("Elsewhere", &AnimEcho::Elsewhere);
    }
};

class AnimTestWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Registry& r = Registry::Global();
        if (!r.Find("Animator")) RegisterAnimComponents(r);
        if (!r.Find("AnimProbe")) r.add<AnimProbe>("AnimProbe");
        if (!r.Find("AnimEcho")) r.add<AnimEcho>("AnimEcho");
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = ScratchFolder("glowwood-anim-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "animations");
        AnimatorLibrary::SetRoot(root_);
        AnimatorLibrary::ClearCache();
        previousSink_ = Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }

    void TearDown() override {
        Log::SetSink(previousSink_);
        AnimatorLibrary::SetRoot({});
        AnimatorLibrary::ClearCache();
        Time::scale = 1;
        std::filesystem::remove_all(root_);
    }

    void Write(const std::string& name, const std::string& json) {
        std::ofstream(root_ / "animations" / (name + ".json")) << json;
    }

    Animator& AddAnimator(GameObject& o, const std::string& controller) {
        auto& a = o.AddComponent<Animator>();
        a.controller = controller;
        return a;
    }

    // Runs frames of 0.1 s (game time at scale 1).
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(0.1f);
    }

    int LogCount(const std::string& part) const {
        int n = 0;
        for (auto& l : log) n += l.find(part) != std::string::npos;
        return n;
    }

    World world;
    std::vector<std::string> log;
    std::filesystem::path root_;

private:
    Log::Sink previousSink_;
};

}  // namespace glowwood
