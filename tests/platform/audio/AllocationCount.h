#pragma once
#include <cstddef>

namespace glowwood {

// How many times operator new has run in this test binary so far; the audio
// tests replace the global operator new to count, so that code which must not
// allocate (the mixing loop) can be checked.
size_t AllocationCount();

}  // namespace glowwood
