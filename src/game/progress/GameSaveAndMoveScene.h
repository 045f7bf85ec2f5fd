#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Once the fifth pet is owned, the scene holding this is skipped for good:
// it is replaced by "Chapter5PageEnd" before its first frame.
class GameSaveAndMoveScene : public Behaviour {
public:
    void OnCreate() override;
};

}  // namespace glowwood
