// Reading animator assets: what a broken file reports, the checker over a
// folder, and where assets are looked for.
#include "AnimTestWorld.h"
#include "platform/scene/SceneLibrary.h"

namespace glowwood {
namespace {

using AnimatorLibraryTest = AnimTestWorld;

// A good asset; each case below breaks one thing of it.
constexpr const char* kGood = R"({
  "format": 1,
  "parameters": {"push": "bool", "speed": {"type": "float", "default": 1}, "hit": "trigger"},
  "layers": [{
    "name": "Base",
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run", "speed": 2}],
    "transitions": [
      {"from": "Idle", "to": "Run", "conditions": [{"param": "speed", "op": "greater", "value": 0.1}]},
      {"from": "*", "to": "Idle", "conditions": [{"param": "hit"}]}
    ]
  }],
  "clips": {
    "idle": {"length": 1.2, "loop": true,
             "tracks": [{"property": "AnimProbe.volume", "keys": [[0, 1], [1.2, 0]]}]},
    "run": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "op": "Ping"}]}
  }
})";

// Changes the first match and leaves later ones: "loop": true stands in both clips, but just the
// one in idle is renamed, which is why that case expects /clips/idle/loops. A text that is not
// found fails the test, as the asset would otherwise go on unbroken.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE notes a failure without leaving the function, so this check keeps npos away from
    // replace, which would throw.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(AnimatorLibraryTest, ABrokenAssetNamesTheFileThePlaceAndWhatWasExpected) {
    std::vector<std::string> errors;
    // The unchanged asset has to read without errors first; otherwise the errors below could come
    // from the base text and not from the replaced part.
    ASSERT_TRUE(
        AnimatorLibrary::Read(Json::parse(kGood), "good", "good.json", Registry::Global(), errors));
    ASSERT_TRUE(errors.empty()) << errors.front();

    struct Case {
        std::string from, to;
        std::string error;
    };
    // The path in a message follows the JSON: list positions count from 0, and clips and
    // parameters go by name. In a track, keys/1/0 is the time of the second key and keys/1/1 its
    // value, so [1, true] is reported at 1/1 and the times 0.5 then 0.2 at 1/0. AnimProbe.order is
    // a registered field but an int, which tracks do not accept; the message for it differs from
    // the one for a field that does not exist.
    const Case cases[] = {
        {R"("param": "speed")", R"("param": "sped")",
         "/layers/0/transitions/0/conditions/0/param: unknown parameter \"sped\""},
        {R"("param": "speed", "op": "greater", "value": 0.1)",
         R"("param": "push", "op": "greater")",
         "/layers/0/transitions/0/conditions/0/op: \"push\" is a bool parameter; expected op "
         "\"true\" or \"false\", found the text \"greater\""},
        {R"("value": 0.1)", R"("value": "fast")",
         "/layers/0/transitions/0/conditions/0/value: \"speed\" is a float parameter; expected a "
         "number, found the text \"fast\""},
        {R"("to": "Run")", R"("to": "Jump")",
         "/layers/0/transitions/0/to: no state \"Jump\" in layer \"Base\""},
        {R"("from": "*", "to": "Idle", "conditions": [{"param": "hit"}])",
         R"("from": "Run", "to": "Idle")",
         "/layers/0/transitions/1: a transition without conditions needs an \"exitTime\""},
        {R"("clip": "run")", R"("clip": "runn")", "/layers/0/states/1/clip: no clip \"runn\""},
        {R"("property": "AnimProbe.volume")", R"("property": "colour")",
         "/clips/idle/tracks/0/property: unknown property \"colour\"; expected position"},
        {R"("property": "AnimProbe.volume")", R"("property": "AnimProbe.volum")",
         "/clips/idle/tracks/0/property: AnimProbe has no field \"volum\""},
        {R"("property": "AnimProbe.volume")", R"("property": "AnimProbe.order")",
         "/clips/idle/tracks/0/property: AnimProbe.order is not a number, true/false or colour "
         "field"},
        {R"("property": "AnimProbe.volume")", R"("property": "Spriet.color")",
         "/clips/idle/tracks/0/property: unknown component type \"Spriet\""},
        {R"("property": "AnimProbe.volume")", R"("property": "rotation.y")",
         "/clips/idle/tracks/0/property: only rotation.z"},
        {"[[0, 1], [1.2, 0]]", "[[0, 1], [1, true]]",
         "/clips/idle/tracks/0/keys/1/1: expected a number for \"AnimProbe.volume\", found true"},
        {"[[0, 1], [1.2, 0]]", "[[0.5, 1], [0.2, 0]]",
         "/clips/idle/tracks/0/keys/1/0: keys must be in time order"},
        {"[[0, 1], [1.2, 0]]", "[[0, 1], [2, 0]]",
         "/clips/idle/tracks/0/keys/1/0: a key at 2 s is past the clip's length 1.2 s"},
        {R"("op": "Ping")", R"("op": "Pong")",
         "/clips/run/events/0/op: no registered component has an operation \"Pong\""},
        {R"("op": "Ping")", R"("op": "Say")",
         "/clips/run/events/0: \"Say\" takes a text argument, the event gives none"},
        {R"("op": "Ping")", R"("op": "Say", "arg": 3)",
         "/clips/run/events/0/arg: \"Say\" takes a text argument, the event gives the number 3"},
        {R"("time": 0.25)", R"("time": 0.75)",
         "/clips/run/events/0/time: an event at 0.75 s is past the clip's length 0.5 s"},
        {R"("push": "bool")", R"("push": "boolean")",
         "/parameters/push: expected bool, int, float or trigger, found the text \"boolean\""},
        {R"("speed": 2)", R"("speed": -2)",
         "/layers/0/states/1/speed: expected a number of at least 0, found the number -2"},
        {R"("name": "Base",)", R"("name": "Base", "weight": 0.5,)",
         "/layers/0/weight: the first layer always has weight 1"},
        {R"("loop": true,)", R"("loops": true,)",
         "/clips/idle/loops: unknown key \"loops\"; expected length, loop, tracks, events"},
        {R"("format": 1)", R"("format": 2)", "/format: expected 1, found the number 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Read adds to a list owned by the caller, so a new one per case keeps the count below to
        // this case.
        std::vector<std::string> errs;
        // The JSON is already parsed, so the path is just text for the messages and no such file
        // has to exist.
        auto asset = AnimatorLibrary::Read(Json::parse(Replace(kGood, c.from, c.to)), "hero",
                                           "assets/animations/hero.json", Registry::Global(), errs);
        // One fault is enough to get no asset at all, even when the rest could be used.
        EXPECT_FALSE(asset);
        // One broken place must give one message; an error that drags further ones along would
        // fail here.
        ASSERT_EQ(errs.size(), 1u) << errs.front() << "\n" << errs.back();
        // Searching backwards from position 0 can match at the start alone, so this tests a
        // prefix. The message may go on after the expected text, as with the list of properties
        // that starts with "position".
        EXPECT_EQ(errs[0].rfind("assets/animations/hero.json: " + c.error, 0), 0u) << errs[0];
        // A message stays on one line, so each entry of the list can be printed as one line of the
        // log.
        EXPECT_EQ(errs[0].find('\n'), std::string::npos);
    }
}

TEST_F(AnimatorLibraryTest, TheCheckerReportsEveryBrokenAssetOfTheFolder) {
    Write("good", kGood);
    Write("typo", Replace(kGood, R"("to": "Run")", R"("to": "Runn")"));
    // The text breaks off on its second line, which is why the error below has to say torn.json:2.
    Write("torn", "{\"format\": 1,\n  \"layers\": [");
    // Write puts files straight into the animations folder, so the nested one is made by hand. It
    // shows that the checker also goes into subfolders.
    std::filesystem::create_directories(root_ / "animations" / "ui");
    std::ofstream(root_ / "animations" / "ui" / "popup.json")
        << Replace(kGood, R"("op": "Ping")", R"("op": "Nobody")");
    std::vector<std::string> errors = AnimatorLibrary::CheckAll(root_);
    // The good file adds nothing, and one broken file does not stop the others from being checked.
    // The assertion also guards the three lookups below.
    ASSERT_EQ(errors.size(), 3u);
    // In file order: torn.json, typo.json, ui/popup.json.
    EXPECT_NE(errors[0].find("torn.json:2:"), std::string::npos) << errors[0];
    // A file that cannot be parsed has no JSON path to name, so it is reported by its position in
    // the text instead.
    EXPECT_NE(errors[0].find(": not valid JSON"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("typo.json: /layers/0/transitions/0/to: no state \"Runn\""),
              std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("popup.json: /clips/run/events/0/op"), std::string::npos) << errors[2];
}

TEST_F(AnimatorLibraryTest, AnAnimatorWithABrokenOrMissingAssetLogsOnceAndDoesNothing) {
    Write("typo", Replace(kGood, R"("to": "Run")", R"("to": "Runn")"));
    std::vector<Animator*> anims;
    // Each name serves as the object's and the controller's. The same broken file comes twice to
    // test the single log line, then a file that is absent, then a name with a path in it, which
    // is refused as a name and not looked up.
    for (const char* name : {"typo", "typo", "nowhere", "../escape"}) {
        GameObject& o = world.CreateObject(name);
        auto& probe = o.AddComponent<AnimProbe>();
        // Set away from the default 1, so that a value written by a track would show. A running
        // Idle takes the volume from 1 to 0 over 1.2 s and would not yet be halfway after the 0.3
        // s below.
        probe.volume = 0.5f;
        anims.push_back(&AddAnimator(o, name));
    }
    // Several frames, so an animator that tried again and logged each time would be caught by the
    // counts at the end.
    Step(3);
    for (Animator* a : anims) {
        EXPECT_EQ(a->asset(), nullptr);
        // Without an asset the animator still has to answer: an empty state name, false for a
        // parameter, and a trigger call that does nothing.
        EXPECT_EQ(a->GetCurrentStateName(0), "");
        a->SetTrigger("hit");
        EXPECT_FALSE(a->GetBool("push"));
        EXPECT_FLOAT_EQ(a->gameObject().GetComponent<AnimProbe>()->volume, 0.5f);
    }
    EXPECT_EQ(LogCount("no state \"Runn\""), 1);  // two animators, one file, one line
    EXPECT_EQ(LogCount("nowhere.json: no such animator asset"), 1);
    EXPECT_EQ(LogCount("\"../escape\": expected a plain name"), 1);
}

TEST_F(AnimatorLibraryTest, AssetsComeFromTheSceneLibrarysFolderUnlessARootIsSet) {
    // Two assets share the name hero in different folders and differ in the name of their layer,
    // which tells where a load found its file: "Top" under the root set by the fixture, "Base"
    // under the scene library's folder.
    std::filesystem::path other = root_ / "game";
    std::filesystem::create_directories(other / "animations");
    std::ofstream(other / "animations" / "hero.json") << kGood;
    Write("hero", Replace(kGood, R"("name": "Base")", R"("name": "Top")"));
    SceneLibrary scenes(other);
    world.SetSceneSource(&scenes);

    // Both places have the file now, and the root that was set wins.
    auto set = AnimatorLibrary::Load("hero", &world);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->layers[0].name, "Top");
    // An empty root gives way to the folder of the world's scene library. The name has been loaded
    // once already, so the result kept from the other root must not come back here.
    AnimatorLibrary::SetRoot({});
    auto fromScenes = AnimatorLibrary::Load("hero", &world);
    ASSERT_TRUE(fromScenes);
    EXPECT_EQ(fromScenes->layers[0].name, "Base");
    // Read once and kept: the same object comes back.
    EXPECT_EQ(AnimatorLibrary::Load("hero", &world), AnimatorLibrary::Load("hero", &world));
}

TEST_F(AnimatorLibraryTest, TheAnimatorIsRegisteredWithItsSceneFieldsAndOperations) {
    // The fixture registers the type before the first test of the suite. Scenes reach fields and
    // operations by these texts, so a changed name on the C++ side shows up here.
    const TypeInfo* type = Registry::Global().Find("Animator");
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->Field("controller"));
    EXPECT_TRUE(type->Field("unscaledTime"));
    for (const char* op : {"SetTrigger", "ResetTrigger", "Play"}) {
        ASSERT_TRUE(type->Op(op)) << op;
        // The argument kind matters as well as the name, since an event whose argument does not
        // fit its operation is rejected when the asset is read.
        EXPECT_EQ(type->Op(op)->arg, ArgKind::String) << op;
    }
}

}  // namespace
}  // namespace glowwood
