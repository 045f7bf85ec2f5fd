/*
 * Declares the call that registers the UI behaviours; a reference parameter needs Registry only
 * forward-declared.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterUiBehaviours(Registry& r);

}  // namespace glowwood
