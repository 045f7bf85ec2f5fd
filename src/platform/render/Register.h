#pragma once

namespace glowwood {

class Registry;

// Sprites, cameras and the UI components, by the names scenes use.
void RegisterRenderComponents(Registry& r);

}  // namespace glowwood
