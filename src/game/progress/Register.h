/*
 * Declares the registration call for the progress behaviours; Registry is passed by reference, so
 * a forward declaration is enough.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterProgressBehaviours(Registry& r);

}  // namespace glowwood
