#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Keeps the playable part of a scene (`gameplay1`) hidden until its
// cut-scene has gone inactive (ended itself, or was skipped); then shows it,
// on every frame while the cut-scene stays inactive.
class CheckIfCutSceneIsDone : public Behaviour {
public:
    Ref<GameObject> cutscene;
    Ref<GameObject> gameplay1;

    static void Describe(Schema<CheckIfCutSceneIsDone>& s) {
        s.field("cutscene", &CheckIfCutSceneIsDone::cutscene)
            .field("gameplay1", &CheckIfCutSceneIsDone::gameplay1);
    }

    void OnCreate() override {
        if (gameplay1) gameplay1->SetActive(false);
    }
    void OnFrame() override {
        // A cut-scene that is gone altogether is done too.
        bool running = cutscene && cutscene->activeInHierarchy();
        if (!running && gameplay1) gameplay1->SetActive(true);
    }
};

}  // namespace glowwood
