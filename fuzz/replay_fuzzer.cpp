// Replay files: the input is a replay. One that parses must come back the
// same from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "platform/input/Replay.h"

using namespace glowwood;

namespace {

// Created on first use and shared by all inputs, each of which overwrites the same file in it.
FuzzFolder& Folder() {
    static FuzzFolder folder("replay");
    return folder;
}

// Walks both containers in step. The size test comes first because only the first iterator is
// checked against its end. Numbers are compared exactly, with no tolerance, so the text form has
// to keep every digit that matters.
bool SameEvents(const Replay& a, const Replay& b) {
    if (a.events.size() != b.events.size()) return false;
    for (auto ia = a.events.begin(), ib = b.events.begin(); ia != a.events.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.size() != ib->second.size()) return false;
        for (size_t i = 0; i < ia->second.size(); ++i) {
            const InputEvent& x = ia->second[i];
            const InputEvent& y = ib->second[i];
            if (x.type != y.type || x.key != y.key || x.pointer != y.pointer ||
                x.position != y.position || x.value != y.value)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFolder& folder = Folder();
    folder.Write("fuzz.replay", std::string_view(reinterpret_cast<const char*>(data), size));
    Replay replay;
    std::string error;
    // Refusing an input is a normal outcome; only the message is checked, which must be a single
    // line that is not empty.
    if (!Replay::Load(folder.path() / "fuzz.replay", replay, &error)) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "replay: a failed load must give one line, gave \"%s\"\n",
                         error.c_str());
            std::abort();
        }
        return 0;
    }
    // The text is compared through a second parse and not with the input bytes, since one replay
    // may be written in several ways.
    const std::string text = replay.ToText();
    Replay again;
    if (!Replay::Parse(text, "again", again, &error)) {
        std::fprintf(stderr, "replay: its own text does not parse: %s\n%s", error.c_str(),
                     text.c_str());
        std::abort();
    }
    // A mismatch aborts, which libFuzzer reports as a crash and keeps the input for.
    if (again.scene != replay.scene || again.seed != replay.seed || again.frames != replay.frames ||
        again.screen != replay.screen || again.strings != replay.strings ||
        again.floats != replay.floats || again.expectKeys != replay.expectKeys ||
        !SameEvents(again, replay)) {
        std::fprintf(stderr, "replay: its own text reads back differently:\n%s", text.c_str());
        std::abort();
    }
    return 0;
}
