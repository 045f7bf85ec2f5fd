/*
 * Checks how the query part of a web address becomes the game's command line. A table of queries
 * goes through WebPage::Arguments, which adds a replay file only for a plain name, and a separate
 * test covers the decoding in WebPage::Parameter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WebPage.h"

namespace glowwood {
namespace {

using Args = std::vector<std::string>;

struct AddressCase {
    const char* query;
    Args args;
    bool refused;  // a replay name that is no plain file name
};

class WebPageAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebPageAddress, GivesTheCommandLine) {
    const AddressCase& c = GetParam();
    std::string error;
    EXPECT_EQ(WebPage::Arguments(c.query, "/game/assets", &error), c.args) << c.query;
    // An error is expected exactly for the refused names. An absent or empty replay is no error,
    // though it gives the same plain arguments.
    EXPECT_EQ(!error.empty(), c.refused) << c.query << ": " << error;
}

const Args kPlain = {"--data-dir", "/data"};
const Args kReplay = {"--data-dir", "/data", "--replay",
                      "/game/assets/replays/Chapter1Page0.replay"};

// The name must be judged after decoding: %50 is "P" and gives the valid Chapter1Page0, while
// %2E%2E%2F is "../" and is refused. The last row is refused for its length, since its letters
// alone would be fine.
INSTANTIATE_TEST_SUITE_P(
    Table, WebPageAddress,
    testing::Values(
        AddressCase{"", kPlain, false}, AddressCase{"?", kPlain, false},
        AddressCase{"?replay=Chapter1Page0", kReplay, false},
        AddressCase{"replay=Chapter1Page0", kReplay, false},
        AddressCase{"?x=1&replay=Chapter1Page0&y", kReplay, false},
        AddressCase{"?replay=Chapter1%50age0", kReplay, false},
        AddressCase{"?replay=", kPlain, false}, AddressCase{"?replayx=a", kPlain, false},
        // Nothing from the address reaches a path but a plain name.
        AddressCase{"?replay=../../etc/passwd", kPlain, true},
        AddressCase{"?replay=%2E%2E%2Fsecret", kPlain, true},
        AddressCase{"?replay=a/b", kPlain, true}, AddressCase{"?replay=two+words", kPlain, true},
        AddressCase{"?replay=Chapter1Page0%00x", kPlain, true},
        AddressCase{"?replay=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                    kPlain, true}));

TEST(WebPageParameter, DecodesAndTakesTheFirstOfItsName) {
    EXPECT_EQ(WebPage::Parameter("?a=1&b=x%20y&a=2", "a"), "1");
    EXPECT_EQ(WebPage::Parameter("?a=1&b=x%20y", "b"), "x y");
    // "%zz" has no hex digits and "%4" has only one, so neither can be decoded.
    EXPECT_EQ(WebPage::Parameter("?a=%zz%4", "a"), "%zz%4");  // broken escapes stay as typed
    // A name without a value and a missing name both give an empty text, so a caller cannot tell
    // them apart.
    EXPECT_EQ(WebPage::Parameter("?flag&a=1", "flag"), "");
    EXPECT_EQ(WebPage::Parameter("?a=1", "b"), "");
}

}  // namespace
}  // namespace glowwood
