#pragma once
#include <string>

#include "game/level/CompletionSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An end area: the character walking into its trigger area ends the page at
// once, and again on every later entry.
class LCChapter5Page1 : public PageEnd {
public:
    static void Describe(Schema<LCChapter5Page1>& s) { DescribePage(s); }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
