/*
 * Checks that the watchdog reports a loop that has stopped kicking, first with times handed in by
 * the test and then with its own thread and the real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "app/Watchdog.h"

namespace glowwood {
namespace {

using namespace std::chrono_literals;

TEST(Watchdog, FiresOnceWhenTheLastKickIsOlderThanTheLimit) {
    int calls = 0;
    std::string said;
    Watchdog dog(
        2.0,
        [&](const std::string& doing, double seconds) {
            ++calls;
            said = doing;
            EXPECT_GT(seconds, 2.0);
        },
        false);
    const auto t0 = Watchdog::Clock::now();
    dog.Kick("frame 1", t0);
    EXPECT_FALSE(dog.Check(t0 + 1900ms));
    dog.Kick("frame 2", t0 + 1900ms);  // a kick in time starts the wait again
    EXPECT_FALSE(dog.Check(t0 + 3800ms));
    // 2.1 seconds after the kick at 1.9, so it fires. The later check still returns true but does
    // not call back again.
    EXPECT_TRUE(dog.Check(t0 + 4000ms));
    EXPECT_TRUE(dog.Check(t0 + 9000ms));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(said, "frame 2");
}

TEST(Watchdog, ItsThreadCatchesALoopThatStopsKicking) {
    std::promise<std::string> fired;
    // A second set_value would throw, so this relies on the callback running once.
    Watchdog dog(0.05, [&](const std::string& doing, double) { fired.set_value(doing); });
    dog.Kick("stuck in frame 7");
    std::future<std::string> f = fired.get_future();
    // The long limit only matters on failure; normally the wait ends soon after 0.05 seconds.
    ASSERT_EQ(f.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(f.get(), "stuck in frame 7");
    EXPECT_TRUE(dog.fired());
}

}  // namespace
}  // namespace glowwood
