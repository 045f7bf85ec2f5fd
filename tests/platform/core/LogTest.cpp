/*
 * Checks that a note goes to the sink alone while a problem line goes to both the sink and the
 * problem watch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace glowwood {
namespace {

// Problems and notes both reach the sink; only problems reach the watch.
TEST(Log, OnlyProblemLinesReachTheWatch) {
    std::vector<std::string> sunk, watched;
    // Both callbacks hold references to these local vectors and the hooks outlive the test, so the
    // old ones are put back before the vectors go away.
    Log::Sink oldSink = Log::SetSink([&](std::string_view l) { sunk.emplace_back(l); });
    Log::Sink oldWatch = Log::SetProblemWatch([&](std::string_view l) { watched.emplace_back(l); });
    Log::Note("Unlocked Achievement Skilled");
    Log::Line("scene \"Nowhere\" does not exist");
    Log::SetProblemWatch(std::move(oldWatch));
    Log::SetSink(std::move(oldSink));
    EXPECT_EQ(sunk, (std::vector<std::string>{"Unlocked Achievement Skilled",
                                              "scene \"Nowhere\" does not exist"}));
    EXPECT_EQ(watched, (std::vector<std::string>{"scene \"Nowhere\" does not exist"}));
}

}  // namespace
}  // namespace glowwood
