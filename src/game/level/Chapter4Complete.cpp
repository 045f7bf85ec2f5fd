#include "game/level/Chapter4Complete.h"

#include "game/enemies/Butterfly.h"

namespace glowwood {

void Chapter4Complete::CheckComplete() {
    // A scene whose butterfly was never created has nothing to watch.
    if (Butterfly::Instance.empty()) return;
    if (Butterfly::Instance->health <= 0 && starts_.Take()) StartSequence(Finish());
}

Sequence Chapter4Complete::Finish() {
    co_await Wait(1);
    EndPage();
}

}  // namespace glowwood
