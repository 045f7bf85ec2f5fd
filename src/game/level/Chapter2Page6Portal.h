#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/level/OneStartPerInstant.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Ends the spider boss's page: on every frame on which the spider's health is
// 0 or less it starts one more one-second wait, after which the character
// stands still, the play screens are hidden, the completion screen is shown
// and the page is recorded. Every wait repeats the same steps.
class Chapter2Page6Portal : public Behaviour {
public:
    std::string chapter;
    std::string page;
    std::vector<Ref<GameObject>> allCanvas;
    Ref<GameObject> complete;

    static void Describe(Schema<Chapter2Page6Portal>& s) {
        s.field("chapter", &Chapter2Page6Portal::chapter)
            .field("page", &Chapter2Page6Portal::page)
            .field("allCanvas", &Chapter2Page6Portal::allCanvas)
            .field("complete", &Chapter2Page6Portal::complete);
    }

    void OnFrame() override;

private:
    static std::optional<int> SpiderHealth();
    Sequence HealthON();

    OneStartPerInstant starts_;
};

}  // namespace glowwood
