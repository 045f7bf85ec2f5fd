/*
 * Feeds made-up events through Input::BeginFrame and checks the touches, keys and axes that a
 * frame then shows, and that a Replay survives being written as text and parsed again. Input keeps
 * its state between calls, so each BeginFrame builds on the ones before it, and a frame without
 * events still matters: it ages touches and ends the "just pressed" state of keys. The replay
 * tests need no input state and work on Replay objects and text alone.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/Replay.h"

namespace glowwood {
namespace {

class InputTest : public ::testing::Test {
protected:
    // The state is static and shared by the whole process, so it is cleared on both sides of each
    // test.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    Input::BeginFrame({InputEvent::Down(3, {10, 20})});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A frame with no event for a finger that is still down makes it stationary, not absent.
    Input::BeginFrame({});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::BeginFrame({InputEvent::Move(3, {15, 20})});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
    Input::BeginFrame({InputEvent::Up(3, {15, 20})});
    // A lifted finger is still listed for this one frame, so its end can be seen, and is dropped
    // by the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame({});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEnds) {
    // Both events come in one frame, but a touch has a single phase per frame. The end is held
    // over to the next frame, so code that looks once a frame sees the tap begin and end.
    Input::BeginFrame({InputEvent::Down(0, {1, 1}), InputEvent::Up(0, {1, 1})});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame({});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame({});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstTouchIsTheOldestFinger) {
    Input::BeginFrame({InputEvent::Down(7, {1, 1})});
    Input::BeginFrame({InputEvent::Down(2, {9, 9})});
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are ordered by when they began, so finger 7 comes before the later finger 2 despite
    // its higher number.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    Input::BeginFrame({InputEvent::Up(7, {1, 1})});
    // The lifted finger keeps its place for the frame in which it ends, so it takes one more frame
    // for finger 2 to move up.
    Input::BeginFrame({});
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, KeysAndHorizontalAxis) {
    Input::BeginFrame({InputEvent::KeyDown("F")});
    EXPECT_TRUE(Input::GetKey("F"));
    EXPECT_TRUE(Input::GetKeyDown("F"));
    Input::BeginFrame({});
    EXPECT_TRUE(Input::GetKey("F"));
    EXPECT_FALSE(Input::GetKeyDown("F"));
    Input::BeginFrame({InputEvent::KeyUp("F"), InputEvent::KeyDown("A")});
    EXPECT_TRUE(Input::GetKeyUp("F"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
    Input::BeginFrame({InputEvent::KeyDown("Right")});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);  // both ways at once cancel
    Input::BeginFrame({InputEvent::KeyUp("A"), InputEvent::KeyUp("Right"), InputEvent::Stick(0.1f)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);  // inside the dead zone
    Input::BeginFrame({InputEvent::Stick(0.7f)});
    // Beyond the dead zone the stick's value is passed on as it is, not rescaled.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.7f);
}

TEST_F(InputTest, VerticalAxisFromKeysOrTheStick) {
    Input::BeginFrame({InputEvent::KeyDown("W")});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    Input::BeginFrame({InputEvent::KeyDown("Down")});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);  // both ways at once cancel
    Input::BeginFrame({InputEvent::KeyUp("W"), InputEvent::StickY(0.9f)});
    // Down is still held from the frame before, and it wins over the stick's 0.9.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);  // a key comes before the stick
    Input::BeginFrame({InputEvent::KeyUp("Down")});
    // No new stick event came: the position from the last frame was kept and shows once the key is
    // released.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.9f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);  // the two sticks are apart
    Input::BeginFrame({InputEvent::StickY(-0.15f)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);  // inside the dead zone
}

TEST(Replay, RoundTripsThroughText) {
    Replay r;
    r.scene = "Playground";
    r.seed = 9;
    r.strings = {{"sword", "true"}};
    // This and the other fractions used here are exact in binary, so the values can be compared
    // for equality after the trip through text.
    r.floats = {{"leftX", -300.5f}};
    r.expectKeys = {"chapter1page0", "sword"};
    r.achievements = {"Novice"};
    r.seeds = 5;
    // A later section with its own scene, its own seed of 7 and one key press on its frame 3.
    r.sections.push_back({"MainMenu", 7, {{3, {InputEvent::KeyDown("Return")}}}});
    r.frames = 100;
    r.Add(0, InputEvent::KeyDown("Right"));
    r.Add(12, InputEvent::Down(1, {640, 360.25f}));
    r.Add(12, InputEvent::Move(1, {650, 360}));
    r.Add(40, InputEvent::Up(1, {650, 360}));
    r.Add(41, InputEvent::Stick(-0.5f));
    r.Add(41, InputEvent::StickY(0.25f));
    r.Add(50, InputEvent::KeyUp("Right"));
    Replay back;
    std::string err;
    ASSERT_TRUE(Replay::Parse(r.ToText(), "r.replay", back, &err)) << err;
    // Comparing the texts covers whatever ToText writes; the checks below look at single fields,
    // which a loss on both sides could otherwise hide.
    EXPECT_EQ(back.ToText(), r.ToText());
    EXPECT_EQ(back.At(12).size(), 2u);
    // Events on the same frame keep the order in which they were added.
    EXPECT_EQ(back.At(41)[0].value, -0.5f);
    EXPECT_EQ(back.At(41)[1], InputEvent::StickY(0.25f));
    EXPECT_EQ(back.strings, r.strings);
    EXPECT_EQ(back.expectKeys, r.expectKeys);
    EXPECT_EQ(back.achievements, r.achievements);
    EXPECT_EQ(back.seeds, 5);
    ASSERT_EQ(back.sections.size(), 1u);
    EXPECT_EQ(back.sections[0].scene, "MainMenu");
    EXPECT_EQ(back.sections[0].seed, std::optional<uint64_t>(7));
    EXPECT_EQ(back.sections[0].events.at(3)[0], InputEvent::KeyDown("Return"));
}

TEST(Replay, StoredValuesEndBeforeAComment) {
    // The hand-written form of a solution replay: a comment after a stored value must not
    // leave its spaces in the value ("true   " is not "true" to the pages that read it).
    Replay r;
    std::string err;
    ASSERT_TRUE(
        Replay::Parse("glowwood-replay 1\nscene A\nset sword true      # owned\n"
                      "set health four\t# the fourth heart\nset name two words\n",
                      "r.replay", r, &err))
        << err;
    using Pair = std::pair<std::string, std::string>;
    // A tab before the comment is trimmed like spaces, while the space inside "two words" stays
    // part of the value.
    EXPECT_EQ(r.strings,
              (std::vector<Pair>{{"sword", "true"}, {"health", "four"}, {"name", "two words"}}));
}

TEST(Replay, ErrorsNameFileAndLine) {
    struct Case { const char* text; const char* error; };
    for (const Case& c :
         {Case{"", "r.replay:0: empty file"},
          Case{"hello 1\n", "r.replay:1: expected the first line"},
          Case{"glowwood-replay 1\nscene A\n12 jump\n", "r.replay:3: unknown event \"jump\""},
          Case{"glowwood-replay 1\nscene A\n5 touch 1 2\n", "r.replay:3: expected a finger"},
          Case{"glowwood-replay 1\n7 press Space\n", "no \"scene\" line"},
          Case{"glowwood-replay 2\n", "r.replay:1: replay version 2"},
          Case{"glowwood-replay 1\nscene A\nframes 9\nloaded\n",
               "r.replay:4: expected a scene name"},
          Case{"glowwood-replay 1\nscene A\nframes 9\nloaded B seed\n",
               "r.replay:4: expected \"seed N\""},
          Case{"glowwood-replay 1\nscene A\nloaded B\n1 press E\n", "needs \"frames\""},
          Case{"glowwood-replay 1\nscene A\nseeds 0\n",
               "r.replay:3: expected a number of seeds"}}) {
        Replay r;
        std::string err;
        EXPECT_FALSE(Replay::Parse(c.text, "r.replay", r, &err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace glowwood
