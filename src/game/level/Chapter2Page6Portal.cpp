#include "game/level/Chapter2Page6Portal.h"

#include "game/enemies/Spider.h"
#include "game/level/CompletionSteps.h"

namespace glowwood {

std::optional<int> Chapter2Page6Portal::SpiderHealth() {
    // The spider last created, also after it is gone; nothing before one
    // was ever created.
    if (Spider::Instance.empty()) return std::nullopt;
    return Spider::Instance->health;
}

void Chapter2Page6Portal::OnFrame() {
    std::optional<int> health = SpiderHealth();
    if (health && *health <= 0 && starts_.Take()) StartSequence(HealthON());
}

Sequence Chapter2Page6Portal::HealthON() {
    co_await Wait(1);
    CompletionSteps::StopPlayer();
    CompletionSteps::HideAll(allCanvas);
    CompletionSteps::Show(complete);
    CompletionSteps::Record(chapter, page);
}

}  // namespace glowwood
