#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A look: spawns `fx` where its object was, when the game switches the
// object itself off during play (an item taken). Not when the scene is left,
// nor for an object switched off before its first frame (an item already
// collected), nor when only a parent goes.
class SpawnWhenHidden : public Behaviour {
public:
    TemplateRef fx;

    static void Describe(Schema<SpawnWhenHidden>& s) { s.field("fx", &SpawnWhenHidden::fx); }

    void OnFrame() override { played_ = true; }
    void OnDisable() override;

private:
    bool played_ = false;
};

}  // namespace glowwood
