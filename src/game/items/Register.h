/*
 * Forward-declares Registry so that callers needn't include the behaviour headers.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterItemsBehaviours(Registry& r);

}  // namespace glowwood
