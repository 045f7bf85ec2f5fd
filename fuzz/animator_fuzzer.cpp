// Animator assets: the input is an animator file. It is read the way the game
// reads it and played on a small object (with a child and a grandchild for
// the tracks' paths) for two seconds, its parameters set every frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "JsonMutator.h"
#include "app/Registration.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"
#include "platform/store/Store.h"

using namespace glowwood;

namespace {

// Created on first use and kept for the whole process, so every input reuses one folder; its
// destructor runs at normal exit.
FuzzFolder& Folder() {
    static FuzzFolder folder("animator");
    return folder;
}

// The parameter names the asset declares, to drive it with.
std::vector<std::string> ParameterNames(std::string_view text) {
    std::vector<std::string> names;
    // Broken text gives a discarded value, which is no object, so the list stays empty and the
    // animator still gets to read the file.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object() && doc.contains("parameters") && doc["parameters"].is_object())
        for (auto& [k, v] : doc["parameters"].items()) names.push_back(k);
    return names;
}

}  // namespace

// Runs once, before the first input. Types are registered here because the process keeps them,
// while the state an input can change is reset for each one. The empty log sink drops messages,
// which would otherwise slow the runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEverything();
    AudioLibrary::SetPreload(false);
    Log::SetSink([](std::string_view) {});
    AnimatorLibrary::SetRoot(Folder().path());
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return JsonMutator::Mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Folder().Write("animations/Fuzz.json", text);
    // Each input overwrites the same file name, so an asset cached from the input before would be
    // played instead of the new one.
    AnimatorLibrary::ClearCache();
    std::vector<std::string> params = ParameterNames(text);

    // Each input starts with a fresh store, a fixed random seed and reset input and time, so a
    // failure depends on its own bytes and not on earlier inputs. The store is declared outside
    // the world's block so that it outlives the world.
    Store store;
    Store::SetCurrent(&store);
    Random::Seed(1);
    Input::Reset();
    Time::Reset();
    {
        World world;
        GameObject& o = world.CreateObject("Fuzz");
        GameObject& child = world.CreateObject("Child", &o);
        GameObject& grand = world.CreateObject("Grand", &child);
        o.AddComponent<Sprite>();
        o.AddComponent<BoxCollider>();
        o.AddComponent<RigidBody>();
        o.AddComponent<AudioSource>();
        child.AddComponent<Sprite>();
        child.AddComponent<CircleCollider>();
        grand.AddComponent<Sprite>();
        Animator& a = o.AddComponent<Animator>();
        a.controller = "Fuzz";
        for (int frame = 0; frame < 120; ++frame) {
            for (size_t k = 0; k < params.size(); ++k) {
                const std::string& p = params[k];
                // The setter rotates with frame and index, whatever type the asset declares, so
                // each parameter meets all four setters over four frames. Parameter 1 at frame 2
                // gives 3, a trigger; at frame 3 it gives 0, a bool.
                switch ((frame + static_cast<int>(k)) % 4) {
                    case 0:
                        a.SetBool(p, frame % 3 == 0);
                        break;
                    case 1:
                        // Integers run from -2 to 2, and the floats below climb from about -1 to
                        // 10.9.
                        a.SetInteger(p, frame % 5 - 2);
                        break;
                    case 2:
                        a.SetFloat(p, static_cast<float>(frame) * 0.1f - 1.0f);
                        break;
                    case 3:
                        a.SetTrigger(p);
                        break;
                }
            }
            Input::BeginFrame({});
            // Mostly 60 frames a second, with a long stall and a paused frame.
            world.Frame(frame == 60 ? 1.5f : frame == 61 ? 0.0f : 1.0f / 60.0f);
        }
    }
    // The world is gone by now, so the pointer can be cleared; it must be, before the store it
    // points to leaves scope.
    Store::SetCurrent(nullptr);
    Time::Reset();
    return 0;
}
