/*
 * Checks the helpers that keep problem messages short: single excerpts, quoted pieces and paths
 * inside a line, the whole line, and lists of lines that differ only in an object's index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Excerpt.h"

namespace glowwood {
namespace {

TEST(Excerpt, CutsLongPiecesAtACharacterBoundary) {
    struct Case {
        std::string text;
        size_t max;
        std::string cut;
    };
    // The limit counts bytes of text and the dots come on top: nine bytes with a limit of 8 keep
    // eight and gain "...". In the accented case the eighth byte is the first half of a character,
    // so the cut backs up to seven.
    const Case cases[] = {
        {"short", 8, "short"},
        {"exactly8", 8, "exactly8"},
        {"nine char", 8, "nine cha..."},
        // "é" is two bytes: a cut never splits it.
        {"abcdefg\xC3\xA9xyz", 8, "abcdefg..."},
        {"", 8, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Excerpt(c.text, c.max), c.cut) << c.text;
}

TEST(Excerpt, CutsTheQuotedPiecesAndThePathOfAProblemLine) {
    const std::string q(100, 'q');
    EXPECT_EQ(CutQuoted("unknown key \"" + q + "\" on \"x\"", 4),
              "unknown key \"qqqq...\" on \"x\"");
    EXPECT_EQ(CutQuoted("no closing \"" + q, 4), "no closing \"" + q);  // left to ShortLine
    EXPECT_EQ(CutPath("/objects/3/" + q + "/x", 8), "/objects/3/qqqqqqqq.../x");
    EXPECT_EQ(ProblemLine("a.json", "", "broken"), "a.json: /: broken");
    const std::string line = ProblemLine("a.json", "/k", std::string(5000, 'w'));
    // The message alone is 5000 bytes, so the line is cut to exactly the limit; its start survives
    // and the gap is marked further in.
    EXPECT_EQ(line.size(), kMaxProblemLine);
    EXPECT_EQ(line.substr(0, 11), "a.json: /k:");
    EXPECT_NE(line.find(" ... "), std::string::npos);
}

TEST(Excerpt, RepeatsOfOneProblemCollapseIntoOneLine) {
    const std::vector<std::string> lines = {
        "s/Chapter1Page0.json: /objects/1/size: expected a size",
        "s/Chapter1Page0.json: /objects/2/size: expected a size",
        "s/Chapter1Page1.json: /objects/1/size: expected a size",  // another file: its own line
        "s/Chapter1Page0.json: /objects/3/tag: expected a text",
        "s/Chapter1Page0.json: /objects/40/size: expected a size",
    };
    // Objects 1, 2 and 40 share file, field and message, so they fold into the first of them.
    // Lines keep the order of first appearance.
    EXPECT_EQ(CollapseRepeats(lines),
              (std::vector<std::string>{
                  "s/Chapter1Page0.json: /objects/1/size: expected a size (and 2 more like it)",
                  "s/Chapter1Page1.json: /objects/1/size: expected a size",
                  "s/Chapter1Page0.json: /objects/3/tag: expected a text"}));
}

}  // namespace
}  // namespace glowwood
