#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glowwood {

// A mutator that knows JSON and the game's registered components: it parses
// the input, changes one thing (a number to an extreme, a text to an id, a
// type or a field name, a list grown or cut, a component added to an object,
// a field of a component set to an odd value, a part copied elsewhere) and
// writes it back, so that most mutated inputs still reach the game's code
// instead of stopping at the JSON parser. Inputs made of several documents
// (cut at NUL bytes) have one of them changed. Anything it cannot parse it
// leaves to libFuzzer's own byte mutations.
class JsonMutator {
public:
    // Suits LLVMFuzzerCustomMutator: mutates data[0..size) in place.
    static size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed);
};

}  // namespace glowwood
