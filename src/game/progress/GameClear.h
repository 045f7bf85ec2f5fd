#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace glowwood {

// The one way a completed page is recorded.
class GameClear : public Behaviour {
public:
    // Stores "chapter" + chapter + "page" + index = "true" (the texts joined
    // as they are) and saves at once.
    static void OpenChapterPages(const std::string& chapter, const std::string& index);
};

}  // namespace glowwood
