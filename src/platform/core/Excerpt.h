#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace glowwood {

// How much of a piece of outside input (a name, a key, a token a parser read)
// a message quotes. Every message that echoes input cuts it with Excerpt, so
// that a 5,000-character name or a 100 MB token makes a short line.
constexpr size_t kExcerptChars = 48;

// `text` itself when it is at most `max` bytes; otherwise its first bytes (cut
// at a character boundary) followed by "...", `max` + 3 bytes at most.
std::string Excerpt(std::string_view text, size_t max = kExcerptChars);

// A whole message line cut to at most `max` bytes: the start and the end kept,
// the middle replaced by " ... ". The last guard of a reader's error line.
std::string ShortLine(std::string_view line, size_t max = 400);

}  // namespace glowwood
