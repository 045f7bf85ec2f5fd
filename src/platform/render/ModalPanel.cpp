/*
 * Asks the world for its UISystem whenever a panel is created.
 */
#include "platform/render/ModalPanel.h"

#include "platform/core/World.h"
#include "platform/render/UISystem.h"

namespace glowwood {

void ModalPanel::OnCreate() {
    world().System<UISystem>();
}

}  // namespace glowwood
