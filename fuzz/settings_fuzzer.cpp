// The stored-settings file: the input is settings.json. Whatever the store
// makes of it must come back the same after a save and a second load.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "JsonMutator.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

using namespace glowwood;

namespace {

FuzzFolder& Folder() {
    static FuzzFolder folder("settings");
    return folder;
}

[[noreturn]] void Mismatch(const char* what, const nlohmann::json& a, const nlohmann::json& b) {
    std::fprintf(stderr, "settings round trip: %s\nfirst:  %s\nsecond: %s\n", what,
                 a.dump(-1, ' ', true).c_str(), b.dump(-1, ' ', true).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](std::string_view) {});
    Folder();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return JsonMutator::Mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFolder& folder = Folder();
    folder.Clear("data");
    folder.Write("data/settings.json", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::filesystem::path dir = folder.path() / "data";

    nlohmann::json first;
    bool saved = false;
    {
        Store store(dir);
        store.Load();
        first = store.ToJson();
        // One write, so that the save has something to make durable.
        store.SetString("fuzz-round-trip", "saved");
        saved = store.Save();
    }
    // A save the store refuses must leave the file as it was.
    nlohmann::json expected = first;
    if (saved) {
        if (expected.contains("floats") && expected["floats"].is_object())
            expected["floats"].erase("fuzz-round-trip");
        expected["strings"]["fuzz-round-trip"] = "saved";
    }

    Store again(dir);
    again.Load();
    nlohmann::json second = again.ToJson();
    if (second != expected) Mismatch("the second load differs", expected, second);
    return 0;
}
