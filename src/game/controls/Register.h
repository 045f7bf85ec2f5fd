/*
 * Declares the call that registers the control behaviours; a forward declaration of Registry is
 * enough for the reference parameter.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterControlsBehaviours(Registry& r);

}  // namespace glowwood
