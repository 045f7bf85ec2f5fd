// The command line: the input is the arguments, one per line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "app/Options.h"

using namespace glowwood;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (std::string_view a : FuzzFolder::Split(input, '\n', 64)) args.emplace_back(a);
    std::string error;
    std::optional<Options> o = ParseOptions(args, &error);
    if (!o) {
        if (error.empty()) {
            std::fprintf(stderr, "cmdline: a refused command line must say why\n");
            std::abort();
        }
        return 0;
    }
    // What the parser lets through, the app relies on.
    if (!o->screenshot.empty() && (!o->frames || *o->frames < 1)) std::abort();
    if (o->frames && *o->frames < 0) std::abort();
    if (o->command == Options::Command::Play && o->replayFile.empty()) std::abort();
    return 0;
}
