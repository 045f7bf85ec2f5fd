#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glowwood {

// How much of a piece of outside input (a name, a key, a token a parser read)
// a message quotes. Every message that echoes input cuts it with Excerpt, so
// that a 5,000-character name or a 100 MB token makes a short line.
constexpr size_t kExcerptChars = 48;

// `text` itself when it is at most `max` bytes; otherwise its first bytes (cut
// at a character boundary) followed by "...", `max` + 3 bytes at most.
std::string Excerpt(std::string_view text, size_t max = kExcerptChars);

// `message` with every run of text between double quotes that is longer than
// `max` cut to an excerpt: the names a message quotes ("unknown key \"...\"").
std::string CutQuoted(std::string_view message, size_t max = kExcerptChars);

// A JSON path ("/objects/3/components/0/<key>") with each of its parts cut to
// an excerpt: keys in the path come from the file.
std::string CutPath(std::string_view path, size_t max = kExcerptChars);

// "FILE: PATH: MESSAGE", the one line a reader gives for a problem in a file,
// with the quoted input and the path's parts cut (the path "/" when empty),
// at most kMaxProblemLine bytes.
constexpr size_t kMaxProblemLine = 400;
std::string ProblemLine(std::string_view file, std::string_view path, std::string_view message);

// The lines with repeats of one problem collapsed into the first of them,
// followed by " (and N more like it)". Lines repeat one problem when they
// differ only in their numbers after the file's name (list indexes in the
// path, a line and column): 120,000 copies of one broken object make one
// line, not 120,000. The order of first appearance is kept.
std::vector<std::string> CollapseRepeats(const std::vector<std::string>& lines);

// `text` with its line breaks, tabs and other control characters written as
// escapes ("\\n", "\\t", "?"), so that input quoted in a log line keeps it one line.
std::string OneLine(std::string_view text);

// A whole message line cut to at most `max` bytes: the start and the end kept,
// the middle replaced by " ... ". The last guard of a reader's error line.
std::string ShortLine(std::string_view line, size_t max = 400);

}  // namespace glowwood
