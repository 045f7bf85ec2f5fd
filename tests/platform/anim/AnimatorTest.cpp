// The animator at run time: parameters and transitions, layers, tracks and
// events, as the behaviours see them through whole frames.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "AnimTestWorld.h"

namespace glowwood {
namespace {

using AnimatorTest = AnimTestWorld;

// Attacks on triggers; "taunt" is a trigger that no transition of the idle
// state uses.
constexpr const char* kFighter = R"({
  "format": 1,
  "parameters": {"attack1": "trigger", "attack2": "trigger", "taunt": "trigger",
                 "armed": {"type": "bool", "default": true}},
  "layers": [{
    "name": "Base",
    "states": [{"name": "Idle"}, {"name": "Attack1", "clip": "swing"},
               {"name": "Attack2", "clip": "swing"}, {"name": "Taunt"}],
    "transitions": [
      {"from": "Idle", "to": "Attack1", "conditions": [{"param": "attack1"},
                                                        {"param": "armed", "op": "true"}]},
      {"from": "Idle", "to": "Attack2", "conditions": [{"param": "attack2", "op": "set"}]},
      {"from": "Attack1", "to": "Idle", "exitTime": 1},
      {"from": "Attack2", "to": "Idle", "exitTime": 1},
      {"from": "Attack1", "to": "Taunt", "conditions": [{"param": "taunt"}]}
    ]
  }],
  "clips": {"swing": {"length": 0.2}}
})";

TEST_F(AnimatorTest, TheTransitionThatFiresConsumesItsTriggersAndNoOtherDoes) {
    Write("fighter", kFighter);
    GameObject& o = world.CreateObject("Hero");
    Animator& a = AddAnimator(o, "fighter");
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");

    // Both set in one frame: the first listed transition takes attack1 only.
    a.SetTrigger("attack2");
    // The order of the two calls is the reverse of the order in the transition list, so ending in
    // Attack1 shows that the list decides and not which trigger was set first.
    a.SetTrigger("attack1");
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Attack1");
    EXPECT_FALSE(a.IsTriggerSet("attack1"));
    EXPECT_TRUE(a.IsTriggerSet("attack2"));

    // attack2 waits through Attack1 (0.2 s, exit time 1), fires once back in Idle.
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Step();
        seen.push_back(a.GetCurrentStateName());
    }
    // Attack1 has played 0.1 s of its 0.2 s when the first of these frames looks at the exit time,
    // so it stays. The second frame finds 0.2 s, normalized 1, and goes to Idle. A frame takes one
    // transition in a layer, so the waiting attack2 needs the third frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"Attack1", "Idle", "Attack2", "Attack2"}));
    EXPECT_FALSE(a.IsTriggerSet("attack2"));

    // A trigger whose transition's other condition fails is not taken.
    a.SetBool("armed", false);
    // The first of these frames takes Attack2 back to Idle, as its 0.2 s have been played by then.
    // The trigger below is therefore set while Idle is current.
    Step(3);
    a.SetTrigger("attack1");
    Step(3);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(a.IsTriggerSet("attack1"));
    // The reset has to come before armed turns true again. A trigger still waiting would meet its
    // other condition on the next frame and start Attack1.
    a.ResetTrigger("attack1");
    a.SetBool("armed", true);
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");

    // A trigger that fires nothing stays set until a transition takes it.
    a.SetTrigger("taunt");
    Step(5);
    EXPECT_TRUE(a.IsTriggerSet("taunt"));
    // Attack1 is the state with a way to Taunt. On the second frame it has played half of its
    // clip, so its exit-time transition to Idle, though listed earlier, is not due and does not
    // get in first.
    a.SetTrigger("attack1");
    Step();  // Idle -> Attack1
    Step();  // Attack1 -> Taunt takes it
    EXPECT_EQ(a.GetCurrentStateName(), "Taunt");
    EXPECT_FALSE(a.IsTriggerSet("taunt"));
}

// Sets a trigger from its frame tick, as the game's behaviours do.
class TriggerOnFrame : public Behaviour {
public:
    // Not owned. It has to be filled in before the frame named by atFrame, when it is
    // dereferenced.
    Animator* anim = nullptr;
    int atFrame = 0;
    void OnFrame() override {
        // The test for equality makes this set the trigger on a single frame, so it cannot be set
        // again after the transition has consumed it.
        if (Time::frameCount == atFrame) anim->SetTrigger("attack2");
    }
};

// Behaviours get their frame tick before the animator looks at its transitions. With the order
// turned round, Attack2 would come one frame later than the third and the last check would fail.
TEST_F(AnimatorTest, AParameterSetInAFrameTickIsSeenInThatFramesAnimation) {
    Write("fighter", kFighter);
    GameObject& o = world.CreateObject("Hero");
    Animator& a = AddAnimator(o, "fighter");
    auto& driver = o.AddComponent<TriggerOnFrame>();
    driver.anim = &a;
    driver.atFrame = 3;
    // Two frames end just short of atFrame, so Idle here rules out that the trigger came early,
    // and the next step is the one that counts.
    Step(2);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Attack2");
}

TEST_F(AnimatorTest, ExitTimeHoldsATransitionBackUntilItIsReached) {
    // A clip of 1 s; frames of 0.1 s; transitions are looked at before the
    // frame's time is added, so exit time e (normalized) fires on the frame
    // that starts at e seconds.
    struct Case {
        // Kept as text because it is pasted straight into the JSON as a number.
        const char* exitTime;
        int setGoAtFrame;  // 0: the condition-free form
        // Counted from 1. For exit time 0.5, frames 1 to 5 add up to 0.5 s, and frame 6 is the
        // first to find that time when it looks at the transition. For 1.5 it is frame 16, so the
        // time compared keeps growing past the loop's end.
        int firesOnFrame;
    };
    const Case cases[] = {
        {"0.5", 0, 6},   // no conditions: at exactly its exit time
        {"0", 0, 1},     // exit time 0 leaves on the first frame
        {"0.3", 2, 4},   // condition early: waits for the exit time
        {"0.3", 7, 7},   // condition late: fires as soon as it holds
        {"1.5", 0, 16},  // past one play-through of a looping clip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("exitTime ") + c.exitTime + " go at " +
                     std::to_string(c.setGoAtFrame));
        // The fragment starts with its own comma because it follows the exitTime value. With no
        // conditions it is empty and the object stays valid JSON.
        std::string conditions =
            c.setGoAtFrame ? R"(, "conditions": [{"param": "go", "op": "true"}])" : "";
        // The index is worked out from the address of c, so c must stay a reference into the
        // array. A copy would make the subtraction meaningless.
        std::string name = "exit" + std::to_string(&c - cases);
        Write(name, R"({"format": 1, "parameters": {"go": "bool"},
          "layers": [{"states": [{"name": "A", "clip": "second"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "exitTime": )" +
                        std::string(c.exitTime) + conditions + R"(}]}],
          "clips": {"second": {"length": 1, "loop": true}}})");
        // A world of its own for each case, so the animator starts at time zero and frame numbers
        // can be compared with firesOnFrame directly.
        World w;
        GameObject& o = w.CreateObject("Thing");
        Animator& a = AddAnimator(o, name);
        int fired = 0;
        // The limit of 20 leaves room beyond the latest expected frame, 16. If the transition
        // never fires, fired stays 0, which matches no case, and the check fails instead of the
        // loop running on.
        for (int frame = 1; frame <= 20 && !fired; ++frame) {
            // Set ahead of the frame, so that frame's look at the transitions already sees it.
            // Frames start at 1, so a setGoAtFrame of 0 never matches.
            if (frame == c.setGoAtFrame) a.SetBool("go", true);
            w.Frame(0.1f);
            if (a.IsInState(0, "B")) fired = frame;
        }
        EXPECT_EQ(fired, c.firesOnFrame);
    }
}

TEST_F(AnimatorTest, ConditionsCompareParametersOfEachKind) {
    struct Case {
        const char* kind;
        const char* op;
        const char* value;  // "" for bool tests
        const char* set;    // how the test sets the parameter
        bool fires;
    };
    // The rows with a value equal to the limit pin down the edges: greater than 2 does not hold
    // for 2. The float equality rows use 0.5, which binary floating point holds exactly, so
    // rounding plays no part.
    const Case cases[] = {
        {"bool", "true", "", "true", true},
        {"bool", "true", "", "false", false},
        {"bool", "false", "", "false", true},
        {"bool", "false", "", "true", false},
        {"int", "greater", "2", "3", true},
        {"int", "greater", "2", "2", false},
        {"int", "less", "2", "1", true},
        {"int", "equals", "2", "2", true},
        {"int", "equals", "2", "3", false},
        {"int", "notEquals", "2", "3", true},
        {"float", "greater", "0.1", "0.2", true},
        {"float", "greater", "0.1", "0.05", false},
        {"float", "less", "0.1", "0.05", true},
        {"float", "equals", "0.5", "0.5", true},
        {"float", "notEquals", "0.5", "0.5", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.op + " " + c.value + " set " + c.set);
        // Bool tests carry no value, so the whole member, comma included, is left out for them.
        // For numbers the text goes in without quotes and is read as a JSON number.
        std::string value = *c.value ? std::string(R"(, "value": )") + c.value : "";
        std::string name = "cond" + std::to_string(n++);
        Write(name, std::string(R"({"format": 1, "parameters": {"p": ")") + c.kind + R"("},
          "layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions":
              [{"param": "p", "op": ")" +
                        c.op + "\"" + value + "}]}]}]}");
        World w;
        GameObject& o = w.CreateObject("Thing");
        Animator& a = AddAnimator(o, name);
        std::string kind = c.kind;
        // One of these three lines applies to each case. Calling the setter of another kind would
        // be logged and change nothing, and the empty log checked at the end would catch it.
        if (kind == "bool") a.SetBool("p", std::string(c.set) == "true");
        if (kind == "int") a.SetInteger("p", std::stoi(c.set));
        if (kind == "float") a.SetFloat("p", std::stof(c.set));
        w.Frame(0.1f);
        EXPECT_EQ(a.IsInState(0, "B"), c.fires);
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(AnimatorTest, AnAnyStateTransitionReentersItsTargetOnlyWithToSelf) {
    // "dead" holds for good; "shake" is set again while shaking.
    Write("any", R"({
      "format": 1,
      "parameters": {"dead": "bool", "shake": "trigger"},
      "layers": [{"states": [{"name": "Idle"}, {"name": "Dead", "clip": "c"},
                             {"name": "Shake", "clip": "c"}],
        "transitions": [
          {"from": "*", "to": "Dead", "conditions": [{"param": "dead", "op": "true"}]},
          {"from": "*", "to": "Shake", "toSelf": true, "conditions": [{"param": "shake"}]}]}],
      "clips": {"c": {"length": 1}}
    })");
    GameObject& o = world.CreateObject("Camera");
    Animator& a = AddAnimator(o, "any");
    // The trigger is taken on the first of the three frames, and that frame's 0.1 s already counts
    // for the new state. Three frames therefore give 0.3 s.
    a.SetTrigger("shake");
    Step(3);
    EXPECT_NEAR(a.GetStateTime(), 0.3, 1e-6);
    a.SetTrigger("shake");
    Step();
    // Going back into Shake sets its time to zero before the frame's 0.1 s is added. Without
    // toSelf the state would have run on to 0.4 s.
    EXPECT_NEAR(a.GetStateTime(), 0.1, 1e-6);  // restarted

    a.SetBool("dead", true);
    // The condition on dead holds on all four frames, but the first one enters Dead and the rest
    // find it current already. Entering again each frame would leave the time at 0.1 s instead of
    // 0.4 s.
    Step(4);
    EXPECT_EQ(a.GetCurrentStateName(), "Dead");
    EXPECT_NEAR(a.GetStateTime(), 0.4, 1e-6);  // entered once, not every frame
}

TEST_F(AnimatorTest, WrongParameterNamesAndKindsAreReportedOnceAndChangeNothing) {
    Write("fighter", kFighter);
    GameObject& o = world.CreateObject("Hero");
    Animator& a = AddAnimator(o, "fighter");
    // Repeated so that the log counts below tell one report for each mistake from one report for
    // each call.
    for (int i = 0; i < 3; ++i) {
        a.SetBool("atack1", true);
        a.SetFloat("armed", 2.0f);
    }
    EXPECT_FALSE(a.GetBool("atack1"));
    // The parameter's default is true, so a value of true here means the float call neither
    // converted nor cleared it.
    EXPECT_TRUE(a.GetBool("armed"));
    EXPECT_EQ(LogCount("no parameter \"atack1\""), 1);
    EXPECT_EQ(LogCount("\"armed\" is a bool parameter, not a float"), 1);
}

// Base drives the probe's volume to 1 and leaves the flag; the upper layer
// drives the volume to 0 and the flag on, and calls Ping on entering.
constexpr const char* kLayered = R"({
  "format": 1,
  "parameters": {"attack1": "trigger"},
  "layers": [
    {"name": "Base", "states": [{"name": "Idle", "clip": "loud"}]},
    {"name": "Sword", "weight": 0, "default": "Empty",
     "states": [{"name": "Attack1", "clip": "quiet"}, {"name": "Empty"}],
     "transitions": [{"from": "*", "to": "Attack1", "conditions": [{"param": "attack1"}]}]}
  ],
  "clips": {
    "loud": {"length": 1, "loop": true,
             "tracks": [{"property": "AnimProbe.volume", "keys": [[0, 1]]}]},
    "quiet": {"length": 1, "loop": true,
              "tracks": [{"property": "AnimProbe.volume", "keys": [[0, 0]]},
                         {"property": "AnimProbe.flag", "keys": [[0, true]]}],
              "events": [{"time": 0, "op": "Ping"}]}
  }
})";

TEST_F(AnimatorTest, EachLayerHasItsOwnStateAndBlendsOverTheLowerOnesByWeight) {
    Write("layered", kLayered);
    GameObject& o = world.CreateObject("Hero");
    auto& probe = o.AddComponent<AnimProbe>();
    Animator& a = AddAnimator(o, "layered");
    Step();
    EXPECT_EQ(a.GetCurrentStateName(0), "Idle");
    // Attack1 is listed first in this layer, so Empty shows that the layer's \"default\" is
    // followed and not the order of the states.
    EXPECT_EQ(a.GetCurrentStateName(1), "Empty");
    EXPECT_EQ(a.GetLayerIndex("Sword"), 1);

    a.SetTrigger("attack1");
    Step();
    EXPECT_EQ(a.GetCurrentStateName(0), "Idle");
    EXPECT_TRUE(a.IsInState(1, "Attack1"));
    // At weight 0 the layer runs its states but drives nothing and calls nothing.
    EXPECT_FLOAT_EQ(probe.volume, 1.0f);
    EXPECT_FALSE(probe.flag);
    EXPECT_TRUE(probe.calls.empty());

    struct Case {
        float weight;
        float volume;
        bool flag;
    };
    // The upper layer pulls the base volume of 1 towards 0, giving 1 - weight: 0.4 leaves 0.6. A
    // bool cannot be mixed, so it switches over at half weight: 0.4 leaves the flag alone and 0.5
    // sets it.
    for (Case c : {Case{0.4f, 0.6f, false}, Case{0.5f, 0.5f, true}, Case{1.0f, 0.0f, true},
                   Case{7.0f, 0.0f, true}}) {
        SCOPED_TRACE(c.weight);
        // The base clip has no track for the flag, so nothing would turn it off again after an
        // earlier case had set it.
        probe.flag = false;
        a.SetLayerWeight(1, c.weight);
        Step();
        // A weight above 1 is cut to 1 when it is stored, so the 7 reads back as 1 and blends like
        // the row before it.
        EXPECT_FLOAT_EQ(a.GetLayerWeight(1), std::min(c.weight, 1.0f));
        EXPECT_NEAR(probe.volume, c.volume, 1e-6);
        EXPECT_EQ(probe.flag, c.flag);
    }
    // Layer 0 always weighs 1.
    a.SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f);
    // A layer that is not there is reported, not a crash.
    EXPECT_EQ(a.GetCurrentStateName(5), "");
    EXPECT_EQ(LogCount("no layer 5"), 1);
}

TEST_F(AnimatorTest, TracksThatSetWatchedFieldsTellTheirOwner) {
    Write("watched", R"({
      "format": 1,
      "layers": [{"states": [{"name": "On", "clip": "on"}]}],
      "clips": {"on": {"length": 1, "loop": true,
                       "tracks": [{"property": "AnimProbe.level", "keys": [[0, 0], [1, 1]]},
                                  {"property": "AnimProbe.lit", "keys": [[0, true]]}]}}
    })");
    GameObject& o = world.CreateObject("Lamp");
    auto& probe = o.AddComponent<AnimProbe>();
    AddAnimator(o, "watched");
    Step(4);
    EXPECT_NEAR(probe.level, 0.4f, 1e-5);  // 0.4 s into the clip
    EXPECT_TRUE(probe.lit);
    // The single key of lit gives true on every frame, so a count of 8 also shows that the owner
    // is told when the written value is the same as before.
    EXPECT_EQ(probe.told, 8);  // both fields, on each of the four frames
}

TEST_F(AnimatorTest, TracksDriveFieldsOfComponentsOnTheObjectAndItsChildren) {
    Write("fade", R"({
      "format": 1,
      "layers": [{"states": [{"name": "Fade", "clip": "fade"}]}],
      "clips": {"fade": {"length": 1, "tracks": [
        {"path": "Music", "property": "AnimProbe.volume", "keys": [[0, 1], [0.5, 0.2], [1, 0]]},
        {"path": "Music/Lamp", "property": "AnimProbe.color", "keys": [[0, "#ff0000"], [1, [0, 0, 1, 0]]]},
        {"property": "AnimProbe.color.a", "keys": [[0, 1], [1, 0]]}
      ]}}
    })");
    GameObject& root = world.CreateObject("Stage");
    // Track paths are resolved from the animator's own object, Stage, by the names of children.
    // That is why the lamp is reached as Music/Lamp and the tracks without a path land on Stage
    // itself.
    GameObject& music = world.CreateObject("Music", &root);
    GameObject& lamp = world.CreateObject("Lamp", &music);
    auto& self = root.AddComponent<AnimProbe>();
    // Three different values, so a track on the alpha channel that overwrote the others would show
    // up in the checks of r and b.
    self.color = Color{0.25f, 0.5f, 0.75f, 1};
    auto& bgm = music.AddComponent<AnimProbe>();
    auto& light = lamp.AddComponent<AnimProbe>();
    AddAnimator(root, "fade");

    struct Expect {
        int frames;  // total so far
        float volume;
        Color lamp;
        float alpha;
    };
    // Values lie on the straight line between neighbouring keys. At 0.1 s the volume is 1 - 0.8 ×
    // 0.1 / 0.5 = 0.84, and at 0.8 s it is 0.2 × 0.2 / 0.5 = 0.08. The lamp starts from
    // \"#ff0000\", which has no alpha digits and counts as alpha 1, hence 0.9 after one frame.
    const Expect steps[] = {
        {1, 0.84f, {0.9f, 0, 0.1f, 0.9f}, 0.9f},
        {5, 0.2f, {0.5f, 0, 0.5f, 0.5f}, 0.5f},
        {8, 0.08f, {0.2f, 0, 0.8f, 0.2f}, 0.2f},
        {12, 0.0f, {0, 0, 1, 0}, 0.0f},  // a clip that does not loop holds its end
    };
    int done = 0;
    for (const Expect& e : steps) {
        // The table gives totals, so only the difference is stepped: 1, 4, 3 and then 4 frames.
        Step(e.frames - done);
        done = e.frames;
        SCOPED_TRACE(done);
        EXPECT_NEAR(bgm.volume, e.volume, 1e-4);
        EXPECT_NEAR(light.color.r, e.lamp.r, 1e-4);
        EXPECT_NEAR(light.color.b, e.lamp.b, 1e-4);
        EXPECT_NEAR(light.color.a, e.lamp.a, 1e-4);
        // One channel leaves the others as they were.
        EXPECT_NEAR(self.color.a, e.alpha, 1e-4);
        EXPECT_FLOAT_EQ(self.color.r, 0.25f);
        EXPECT_FLOAT_EQ(self.color.b, 0.75f);
    }
    EXPECT_FLOAT_EQ(self.volume, 1.0f);  // not driven
}

TEST_F(AnimatorTest, BoolTracksStepTheActiveFlagAndComponentSwitches) {
    // Spikes: the hit area comes on at 0.2 s and goes at 0.4 s; the collider
    // stand-in is switched off at 0.3 s.
    Write("spikes", R"({
      "format": 1,
      "layers": [{"states": [{"name": "Up", "clip": "up"}]}],
      "clips": {"up": {"length": 0.6, "loop": true, "tracks": [
        {"path": "Hit", "property": "active", "keys": [[0, false], [0.2, true], [0.4, false]]},
        {"path": "Hit", "property": "AnimProbe.enabled", "keys": [[0, true], [0.3, false]]}
      ]}}
    })");
    GameObject& spikes = world.CreateObject("Spikes");
    GameObject& hit = world.CreateObject("Hit", &spikes);
    auto& collider = hit.AddComponent<AnimProbe>();
    AddAnimator(spikes, "spikes");
    std::string active, enabled;
    // A key's value applies from its own time on: active turns on in the frame that ends at 0.2 s
    // and off in the one that ends at 0.4 s. The sixth frame ends at 0.6 s, which wraps to 0, so
    // enabled is on again there.
    for (int i = 0; i < 7; ++i) {
        Step();
        active += hit.activeSelf() ? '1' : '0';
        // The component's own switch is read, apart from the object's active flag: after the first
        // frame the object is off while its component still counts as enabled.
        enabled += collider.enabled() ? '1' : '0';
    }
    // Frame k ends at k × 0.1 s; the loop starts over after 0.6 s.
    EXPECT_EQ(active, "0110000");
    EXPECT_EQ(enabled, "1100011");
}

TEST_F(AnimatorTest, TransformTracksMoveScaleAndTurnTheObject) {
    Write("motion", R"({
      "format": 1,
      "layers": [{"states": [{"name": "Go", "clip": "go"}]}],
      "clips": {"go": {"length": 1, "tracks": [
        {"path": "Body", "property": "localPosition", "keys": [[0, [0, 0]], [1, [2, 4]]]},
        {"path": "Arm", "property": "localPosition.y", "keys": [[0, 1], [1, 3]]},
        {"path": "Arm", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]},
        {"path": "Arm", "property": "rotation.z", "keys": [[0, 0], [1, 90]]},
        {"path": "Head", "property": "position.x", "keys": [[0, 10], [1, 20]]}
      ]}}
    })");
    GameObject& root = world.CreateObject("Hero");
    // Moving the root away from the origin makes world and local positions differ, which the Head
    // track needs to show that its keys are world values: x 15 in the world is 15 - 100 = -85
    // under this root.
    root.transform().SetLocalPosition({100, 0, 0});
    GameObject& body = world.CreateObject("Body", &root);
    body.transform().SetLocalPosition({0, 0, 5});
    GameObject& arm = world.CreateObject("Arm", &root);
    arm.transform().SetLocalPosition({7, 0, 0});
    arm.transform().SetLocalEulerAngles({0, 180, 0});  // mirrored
    GameObject& head = world.CreateObject("Head", &root);
    AddAnimator(root, "motion");
    Step(5);  // t = 0.5

    glm::vec3 p = body.transform().localPosition();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_FLOAT_EQ(p.z, 5);  // [x, y] keys leave z alone
    EXPECT_FLOAT_EQ(arm.transform().localPosition().x, 7);
    EXPECT_NEAR(arm.transform().localPosition().y, 2, 1e-4);
    EXPECT_NEAR(arm.transform().localScale().x, 2, 1e-4);
    EXPECT_NEAR(head.transform().position().x, 15, 1e-3);  // world position
    EXPECT_NEAR(head.transform().localPosition().x, -85, 1e-3);

    // The arm turned 45 degrees about the screen axis and is still mirrored.
    glm::quat expected = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
    // dropped. In the expected product the turn about z is applied first and the half turn about y
    // after it.
    EXPECT_NEAR(std::abs(glm::dot(arm.transform().localRotation(), expected)), 1.0f, 1e-5);
}

// A walking clip with steps, and an attack that plays once.
constexpr const char* kWalker = R"({
  "format": 1,
  "parameters": {"attack": "trigger"},
  "layers": [{"states": [{"name": "Run", "clip": "run"}, {"name": "Attack", "clip": "attack"}],
    "transitions": [{"from": "Run", "to": "Attack", "conditions": [{"param": "attack"}]},
                    {"from": "Attack", "to": "Run", "exitTime": 2}]}],
  "clips": {
    "run": {"length": 0.5, "loop": true, "events": [
      {"time": 0, "op": "Ping"}, {"time": 0.25, "op": "Say", "arg": "step"},
      {"time": 0.3, "op": "Count", "arg": 3}]},
    "attack": {"length": 0.3, "events": [{"time": 0.15, "op": "Amount", "arg": 0.5},
                                         {"time": 0.2, "op": "Elsewhere"}]}
  }
})";

TEST_F(AnimatorTest, EventsCallOperationsAtTheirFrameOncePerLoop) {
    Write("walker", kWalker);
    GameObject& o = world.CreateObject("Hero");
    auto& probe = o.AddComponent<AnimProbe>();
    Animator& a = AddAnimator(o, "walker");
    // An event fires on the frame whose time span reaches it, the end included: frame 3 runs from
    // 0.2 to 0.3 s and brings both Say at 0.25 and Count at 0.3. Ping at 0 comes on entering and
    // again at each wrap, on frames 5 and 10.
    Step(10);  // two loops of the run
    EXPECT_EQ(probe.calls,
              (std::vector<std::string>{"1: Ping", "3: Say step", "3: Count 3", "5: Ping",
                                        "8: Say step", "8: Count 3", "10: Ping"}));
    // The attack does not loop: its event comes once, however long it stays.
    probe.calls.clear();
    a.SetTrigger("attack");
    // Frame 11 enters the attack and frame 12 passes 0.15 s. The sixth frame ends at 0.6 s, which
    // is exit time 2 of a 0.3 s clip, but that is looked at only on the next frame, so no Ping of
    // Run gets into the list.
    Step(6);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"12: Amount 50"}));
    // An operation no component has is reported once, not on every play.
    EXPECT_EQ(LogCount("calls \"Elsewhere\""), 1);
    // Attack is still current and has no transition on this trigger, so it waits. The frames below
    // first go back to Run, then into Attack a second time and past the unknown operation again.
    a.SetTrigger("attack");
    Step(8);
    EXPECT_EQ(LogCount("calls \"Elsewhere\""), 1);
}

TEST_F(AnimatorTest, AnEventGoesToEveryComponentWithTheOperation) {
    Write("walker", kWalker);
    GameObject& o = world.CreateObject("Hero");
    auto& probe = o.AddComponent<AnimProbe>();
    auto& echo = o.AddComponent<AnimEcho>();
    AddAnimator(o, "walker");
    Step();
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"1: Ping"}));
    EXPECT_EQ(echo.pings, 1);
}

TEST_F(AnimatorTest, AnEventOrAButtonCanSetATriggerThroughTheRegistry) {
    Write("relay", R"({
      "format": 1,
      "parameters": {"cut": "trigger"},
      "layers": [{"states": [{"name": "Open", "clip": "open"}, {"name": "Cut"}],
        "transitions": [{"from": "Open", "to": "Cut", "conditions": [{"param": "cut"}]}]}],
      "clips": {"open": {"length": 1, "events": [{"time": 0.2, "op": "SetTrigger", "arg": "cut"}]}}
    })");
    GameObject& o = world.CreateObject("Portal");
    Animator& a = AddAnimator(o, "relay");
    // Within a frame, transitions are looked at before time moves and events are called. The
    // trigger set at the end of frame 2 is therefore still waiting here and is taken on frame 3.
    Step(2);
    EXPECT_TRUE(a.IsTriggerSet("cut"));  // set by the event at 0.2 s
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Cut");

    a.Play("Open");
    // Clears the trigger so that the call through the registry is the only thing that can set it
    // for the next step.
    a.ResetTrigger("cut");
    EXPECT_TRUE(Registry::Global().Invoke(a, "SetTrigger", OpArg{std::string("cut")}));
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Cut");
}

TEST_F(AnimatorTest, AtTimeScaleZeroAnimationsStandStillUnlessOnRealTime) {
    Write("walker", kWalker);
    GameObject& game = world.CreateObject("Hero");
    auto& probe = game.AddComponent<AnimProbe>();
    Animator& gameAnim = AddAnimator(game, "walker");
    GameObject& menu = world.CreateObject("Menu");
    auto& menuProbe = menu.AddComponent<AnimProbe>();
    Animator& menuAnim = AddAnimator(menu, "walker");
    menuAnim.unscaledTime = true;
    Step(2);
    probe.calls.clear();
    menuProbe.calls.clear();

    Time::scale = 0;
    // Frames go on being counted while the scale is 0. The menu runs from 0.2 to 0.7 s and passes
    // its events on frames 3 and 5, and its state time is not wrapped at the clip's 0.5 s.
    Step(5);
    EXPECT_NEAR(gameAnim.GetStateTime(), 0.2, 1e-6);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_NEAR(menuAnim.GetStateTime(), 0.7, 1e-6);
    EXPECT_EQ(menuProbe.calls, (std::vector<std::string>{"3: Say step", "3: Count 3", "5: Ping"}));
    // The scale is shared by everything, so it has to be put back before the next step. The game
    // animator then goes on from 0.2 s, without catching up on the five frames it stood still.
    Time::scale = 1;
    Step();
    EXPECT_NEAR(gameAnim.GetStateTime(), 0.3, 1e-6);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"8: Say step", "8: Count 3"}));
}

TEST_F(AnimatorTest, SwitchedOffAndOnItStartsOverFromTheFirstStates) {
    Write("fighter", kFighter);
    GameObject& o = world.CreateObject("Hero");
    Animator& a = AddAnimator(o, "fighter");
    a.SetTrigger("attack1");
    Step();
    ASSERT_EQ(a.GetCurrentStateName(), "Attack1");
    o.SetActive(false);
    // Attack1 has a transition on this trigger, so a running animator would be in Taunt after the
    // next frame. That makes the unchanged state a real sign that nothing moved.
    a.SetTrigger("taunt");
    Step(3);
    EXPECT_EQ(a.GetCurrentStateName(), "Attack1");  // inactive: nothing moves
    o.SetActive(true);
    // Read without a step in between: the start over happens on switching on, not on the next
    // frame.
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(a.IsTriggerSet("taunt"));  // parameters keep their values
}

TEST_F(AnimatorTest, AnimatorsAdvanceInCreationOrderAndLeaveWhenDestroyed) {
    Write("walker", kWalker);
    std::vector<Animator*> made;
    for (int i = 0; i < 3; ++i) made.push_back(&AddAnimator(world.CreateObject("A"), "walker"));
    Step();
    auto& system = world.System<AnimationSystem>();
    EXPECT_EQ(system.count(), 3u);
    // From here on made[1] must not be used, since the pointer does not keep the animator alive.
    world.Destroy(made[1]->gameObject());
    Step();
    EXPECT_EQ(system.count(), 2u);
    // Exactly two frames' worth for both survivors: taking out the middle one neither skips its
    // neighbour nor advances it twice.
    EXPECT_NEAR(made[0]->GetStateTime(), 0.2, 1e-6);
    EXPECT_NEAR(made[2]->GetStateTime(), 0.2, 1e-6);
}

TEST_F(AnimatorTest, ADestroyedAnimatedObjectIsReleased) {
    Write("glow", R"({
      "format": 1,
      "layers": [{"states": [{"name": "S", "clip": "c"}]}],
      "clips": {"c": {"length": 1, "loop": true, "tracks": [
        {"property": "AnimProbe.volume", "keys": [[0, 0.5]]},
        {"property": "localScale.x", "keys": [[0, 2]]},
        {"path": "Hit", "property": "active", "keys": [[0, true]]}]}}
    })");
    GameObject& o = world.CreateObject("Torch");
    world.CreateObject("Hit", &o);
    o.AddComponent<AnimProbe>();
    AddAnimator(o, "glow");
    // Lets the animator play the clip first, so that its tracks for the component, the transform
    // and the child are in use when the object is destroyed.
    Step(2);
    // The shared pointer made here is gone at the end of the statement. Keeping it in a variable
    // would hold the object and the check below could not pass.
    std::weak_ptr<Object> gone = o.shared_from_this();
    world.Destroy(o);
    Step();
    EXPECT_TRUE(gone.expired());  // the animator's bindings do not keep it alive
}

TEST_F(AnimatorTest, AMissingTrackTargetIsReportedOnceAndTheRestStillPlays) {
    Write("partial", R"({
      "format": 1,
      "layers": [{"states": [{"name": "S", "clip": "c"}]}],
      "clips": {"c": {"length": 1, "loop": true, "tracks": [
        {"path": "Gone", "property": "active", "keys": [[0, true]]},
        {"property": "AnimProbe.volume", "keys": [[0, 0.25]]}
      ]}}
    })");
    GameObject& o = world.CreateObject("Hero");
    auto& probe = o.AddComponent<AnimProbe>();
    AddAnimator(o, "partial");
    Step(3);
    EXPECT_FLOAT_EQ(probe.volume, 0.25f);
    EXPECT_EQ(LogCount("no object \"Gone\" under \"Hero\""), 1);
    // Once it exists, it is found.
    GameObject& gone = world.CreateObject("Gone", &o);
    // Switched off first, so that being active after the step can only come from the track, which
    // was without a target until now.
    gone.SetActive(false);
    Step();
    EXPECT_TRUE(gone.activeSelf());
}

}  // namespace
}  // namespace glowwood
