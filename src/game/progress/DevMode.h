#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Two developer shortcuts for menu buttons: unlock all five pets, and mark
// every page of every chapter complete (the chapters then open on the
// selection screen from their pages).
//
// The buttons are for the people who make the game: `buttons` are shown only
// while the process-wide flag `developer` is set (`glowwood --dev` sets it
// before the first scene loads), and hidden otherwise when this is created.
class DevMode : public Behaviour {
public:
    std::vector<Ref<GameObject>> buttons;

    static inline bool developer = false;

    static void Describe(Schema<DevMode>& s) {
        s.field("buttons", &DevMode::buttons)
            .op("OpenAllSkin", &DevMode::OpenAllSkin)
            .op("OpenAllChapter", &DevMode::OpenAllChapter);
    }

    void OnCreate() override;

    // "friends1" .. "friends5" = "true", saved once after the fifth; selects no pet.
    void OpenAllSkin();
    // Every page through GameClear.OpenChapterPages, chapter by chapter and
    // page by page; writes no chapter key.
    void OpenAllChapter();
};

}  // namespace glowwood
