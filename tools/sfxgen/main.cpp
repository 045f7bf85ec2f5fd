// glowwood-sfxgen: makes every sound and music piece of the game from code.
//
//   glowwood-sfxgen OUTDIR           writes OUTDIR/<name>.ogg for every clip
//   glowwood-sfxgen OUTDIR NAME...   writes only the named clips
//   glowwood-sfxgen --list           prints the clip names, one per line
#include <cstdio>
#include <string>

#include "sfxgen/SoundBank.h"

int main(int argc, char** argv) {
    using glowwood::SoundBank;
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& entry : SoundBank::Entries()) {
            std::printf("%.*s\n", static_cast<int>(entry.name.size()), entry.name.data());
        }
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: glowwood-sfxgen OUTDIR [NAME...] | --list\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::string error;
    if (argc == 2) {
        if (!SoundBank::WriteAll(dir, &error)) {
            std::fprintf(stderr, "glowwood-sfxgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    for (int i = 2; i < argc; ++i) {
        if (!SoundBank::WriteClip(argv[i], dir, &error)) {
            std::fprintf(stderr, "glowwood-sfxgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
