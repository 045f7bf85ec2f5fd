// glowwood-icon: draws the game's icon at every size it is installed at.
//
//   glowwood-icon OUTDIR APP-ID   writes OUTDIR/<N>x<N>/apps/APP-ID.png for every
//                                 size (the hicolor theme's layout; the web page's
//                                 manifest takes two of them)
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "icon/Icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glowwood-icon OUTDIR APP-ID\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    const std::string id = argv[2];
    for (int size : glowwood::Icon::kSizes) {
        const std::string n = std::to_string(size);
        const fs::path folder = dir / (n + "x" + n) / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string error;
        if (ec || !glowwood::Icon::Write(size, (folder / (id + ".png")).string(), &error)) {
            std::fprintf(stderr, "glowwood-icon: %s\n",
                         ec ? (folder.string() + ": " + ec.message()).c_str() : error.c_str());
            return 1;
        }
    }
    return 0;
}
