#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneLibrary.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

class Thing : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Color tint;
    Ref<GameObject> target;
    Ref<Thing> buddy;
    std::vector<Ref<GameObject>> squares;
    TemplateRef spawn;
    OpBinding onClick;
    int calls = 0;
    std::string lastArg;
    bool created = false;

    static void Describe(Schema<Thing>& s) {
        s.field("count", &Thing::count)
            .field("speed", &Thing::speed)
            .field("label", &Thing::label)
            .field("tint", &Thing::tint)
            .field("target", &Thing::target)
            .field("buddy", &Thing::buddy)
            .field("squares", &Thing::squares)
            .atLeast(2)
            .field("spawn", &Thing::spawn)
            .field("onClick", &Thing::onClick)
            .op("Poke", &Thing::Poke)
            .op("Name", &Thing::Name);
    }
    void OnCreate() override { created = true; }
    void Poke() { ++calls; }
    void Name(std::string s) { lastArg = std::move(s); }
};

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) Registry::Global().add<Thing>("Thing");
        registered = true;
        root = fs::temp_directory_path() /
               ("glowwood-scenes-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        w.UseAssets(root.string());
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    std::vector<std::string> Check() { return w.library()->CheckAll(); }

    fs::path root;
    TestWorld w;
};

const char* kButtonTemplate = R"({"format": 1, "object": {
    "id": "root", "name": "PressureButton", "tag": "Button",
    "components": [{"type": "Thing", "count": 1, "squares": ["@cap", "@root"], "target": "@cap"}],
    "children": [{"id": "cap", "name": "Cap", "components": [{"type": "Thing", "squares": ["@cap", "@cap"]}]}]
}})";

// What a scene is read ahead for: its strings and those of the templates its
// objects come from, templates in templates too, each once; nothing for a
// scene that is not there.
TEST_F(SceneFiles, ReadingAheadSeesTheStringsOfTheSceneAndItsTemplates) {
    Write("templates/Inner.json", R"({"format": 1, "object": {"id": "root", "name": "Inner",
        "components": [{"type": "Thing", "label": "inner-sound"}]}})");
    Write("templates/Outer.json", R"({"format": 1, "object": {"id": "root", "name": "Outer",
        "children": [{"id": "in", "template": "Inner"}]}})");
    Write("scenes/Ahead.json", R"({"format": 1, "objects": [
        {"id": "a", "template": "Outer", "set": {"Thing": {"label": "scene-sound"}}},
        {"id": "b", "template": "Outer"},
        {"id": "c", "template": "Missing"}]})");
    std::vector<std::string> strings = w.library()->StringsOfScene("Ahead");
    for (const char* s : {"scene-sound", "inner-sound", "Outer", "Inner", "Missing"})
        EXPECT_EQ(std::count(strings.begin(), strings.end(), s), 1) << s;
    EXPECT_TRUE(w.library()->StringsOfScene("Nowhere").empty());

    std::vector<std::string> heard;
    w.library()->SetReadAheadHook([&](const std::vector<std::string>& s) { heard = s; });
    w.world().ReadAheadScene("Ahead");
    EXPECT_EQ(heard, strings);
}

// What a built scene holds, one line an object, to compare two builds.
std::vector<std::string> Contents(const World& world) {
    std::vector<std::string> out;
    for (const auto& o : world.objects()) {
        if (o->IsDestroyed()) continue;
        std::string line = o->id + " " + o->name + " in " + (o->parent() ? o->parent()->id : "-") +
                           " at " + std::to_string(o->transform().position().x);
        if (const Thing* t = o->GetComponent<Thing>()) {
            line += " count " + std::to_string(t->count) + " label " + t->label;
            line += " target " + (t->target ? t->target->id : std::string("-"));
        }
        out.push_back(line);
    }
    return out;
}

// Where there are no threads (the browser build) a reading ahead runs when
// its scene is wanted, so there is nothing to wait for.
constexpr bool kReadsInTheBackground = kReadAheadLaunch != std::launch::deferred;

// Waits, a bounded while, for the background reading to finish.
void AwaitReadAhead(SceneLibrary& lib) {
    if (!kReadsInTheBackground) return;
    for (int i = 0; i < 5000 && lib.ReadingAhead(); ++i) {
        lib.Poll();
        if (lib.ReadingAhead()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(lib.ReadingAhead());
}

// A scene read ahead on the background thread builds the world it builds
// when read at once, from the documents parsed there (the audio hook hears
// the same strings); a file changed since is read as it is now.
TEST_F(SceneFiles, AReadAheadSceneBuildsTheSameWorld) {
    Write("templates/PressureButton.json", kButtonTemplate);
    const std::string scene = R"({"format": 1, "objects": [
        {"id": "b1", "template": "PressureButton", "position": [6, -4.4],
         "set": {"Thing": {"label": "one"}, "cap/Thing": {"count": 7}}},
        {"id": "w", "components": [{"type": "Thing", "target": "@b1/cap", "squares": ["@b1", "@w"]}]}]})";
    Write("scenes/Page.json", scene);
    const std::vector<std::string> strings = w.library()->StringsOfScene("Page");
    ASSERT_TRUE(w.world().LoadSceneNow("Page"));
    const std::vector<std::string> direct = Contents(w.world());
    ASSERT_EQ(direct.size(), 3u);  // the copy and its cap, the watcher

    // Read ahead into a library that has parsed nothing yet.
    w.UseAssets(root.string());
    std::vector<std::string> heard;
    w.library()->SetReadAheadHook([&](const std::vector<std::string>& s) { heard = s; });
    w.world().ReadAheadScene("Page");
    AwaitReadAhead(*w.library());
    std::string error;
    std::string other = scene;
    if (kReadsInTheBackground) {
        EXPECT_EQ(heard, strings);
        // The same bytes but for one figure, at the same time of change: the
        // document parsed ahead is the one built.
        const fs::path file = root / "scenes" / "Page.json";
        const auto when = fs::last_write_time(file);
        other.replace(other.find("\"count\": 7"), 10, "\"count\": 8");
        Write("scenes/Page.json", other);
        fs::last_write_time(file, when);
        ASSERT_TRUE(w.world().LoadSceneNow("Page", &error)) << error;
        EXPECT_EQ(Contents(w.world()), direct);
    } else {
        ASSERT_TRUE(w.world().LoadSceneNow("Page", &error)) << error;
        EXPECT_EQ(heard, strings);  // heard as the scene was built
        EXPECT_EQ(Contents(w.world()), direct);
        other.replace(other.find("\"count\": 7"), 10, "\"count\": 8");
    }

    // Changed in size since it was read ahead: read again.
    w.UseAssets(root.string());
    w.world().ReadAheadScene("Page");
    AwaitReadAhead(*w.library());
    other.replace(other.find("\"count\": 8"), 10, "\"count\": 10");
    Write("scenes/Page.json", other);
    ASSERT_TRUE(w.world().LoadSceneNow("Page", &error)) << error;
    std::vector<std::string> changed = direct;
    for (std::string& line : changed)
        if (line.find("count 7") != std::string::npos)
            line.replace(line.find("count 7"), 7, "count 10");
    EXPECT_EQ(Contents(w.world()), changed);
}

// A scene that is missing or broken, read ahead, fails at load with the line
// it gives when read at once.
TEST_F(SceneFiles, AReadAheadOfABrokenSceneGivesTheSameError) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
    };
    const Case cases[] = {
        {"Gone", nullptr},
        {"Torn", R"({"format": 1, "objects": [{"id": )"},
        {"Old", R"({"format": 2, "objects": []})"},
        {"Wrong", R"({"format": 1, "objects": [{"id": "x", "template": "Nowhere"}]})"},
    };
    for (const Case& c : cases) {
        if (c.text) Write(std::string("scenes/") + c.name + ".json", c.text);
        w.UseAssets(root.string());
        std::string once;
        EXPECT_FALSE(w.world().LoadSceneNow(c.name, &once)) << c.name;
        w.UseAssets(root.string());
        w.world().ReadAheadScene(c.name);
        std::string ahead;
        EXPECT_FALSE(w.world().LoadSceneNow(c.name, &ahead)) << c.name;
        EXPECT_FALSE(once.empty()) << c.name;
        EXPECT_EQ(ahead, once) << c.name;
        EXPECT_FALSE(w.library()->ReadingAhead()) << c.name;
    }
}

// A call whose target has gone goes to the object kept across scene loads that
// carries the same component (a scene's copy of a player that gave way to the
// one kept from an earlier scene); with none kept it does nothing.
TEST_F(SceneFiles, ACallToAGoneCopyGoesToTheKeptOne) {
    // (A Thing needs two squares: a scene without them would not load.)
    Write("scenes/Keep.json", R"({"format": 1, "objects": [
        {"id": "player", "components": [{"type": "Thing", "squares": ["@player", "@player"]}]},
        {"id": "button", "components": [{"type": "Thing", "squares": ["@button", "@button"],
            "onClick": {"target": "@player", "component": "Thing", "op": "Poke"}}]}]})");
    std::string error;
    ASSERT_TRUE(w.world().LoadSceneNow("Keep", &error)) << error;
    Thing* button = w.world().FindById("button")->GetComponent<Thing>();
    Thing* copy = w.world().FindById("player")->GetComponent<Thing>();
    EXPECT_TRUE(button->onClick.Invoke());
    EXPECT_EQ(copy->calls, 1);
    w.world().Destroy(copy->gameObject());
    w.Frame();
    EXPECT_FALSE(button->onClick.Invoke());  // nothing kept yet
    GameObject& kept = w.Object("kept");
    Thing& keeper = w.Add<Thing>(kept);
    w.world().KeepAcrossLoads(kept);
    EXPECT_TRUE(button->onClick.Invoke());
    EXPECT_EQ(keeper.calls, 1);
}

// A part marked "topLevel" is placed with its copy (scaled and turned with it)
// and then stays where it is when the copy moves, in a loaded scene and in a
// copy spawned at run time; it still goes with its parent's active flag and
// its own children move with it.
TEST_F(SceneFiles, ATopLevelPartKeepsItsPlaceWhenItsCopyMoves) {
    Write("templates/Lid.json", R"({"format": 1, "object": {"id": "root", "name": "Lid",
        "children": [{"id": "ear", "name": "Ear", "topLevel": true, "position": [1, -0.5],
                      "children": [{"id": "tip", "name": "Tip", "position": [0, 1]}]}]}})");
    Write("scenes/Lids.json", R"({"format": 1, "objects": [
        {"id": "holder", "position": [10, 0], "scale": 2,
         "children": [{"id": "lid", "template": "Lid", "position": [3, 1]}]}]})");
    ASSERT_TRUE(w.world().LoadSceneNow("Lids"));
    EXPECT_TRUE(Check().empty());
    GameObject* lid = w.world().FindById("lid");
    Ref<GameObject> spawned = w.world().Spawn(TemplateRef{"Lid"}, {-5, 2, 0});
    ASSERT_TRUE(lid && spawned);
    struct Case {
        GameObject* copy;
        glm::vec3 ear;  // where the part was placed, parent scales included
    };
    for (Case c : {Case{lid, {18, 1, 0}}, Case{spawned.get(), {-4, 1.5f, 0}}}) {
        GameObject* ear = c.copy->FindChild("Ear");
        ASSERT_NE(ear, nullptr);
        EXPECT_EQ(ear->transform().position(), c.ear);
        const glm::vec3 tip = ear->FindChild("Tip")->transform().position();
        c.copy->transform().SetPosition(c.copy->transform().position() + glm::vec3(0, -0.12f, 0));
        EXPECT_EQ(ear->transform().position(), c.ear);
        EXPECT_EQ(ear->FindChild("Tip")->transform().position(), tip);
        ear->transform().SetPosition(c.ear + glm::vec3(1, 0, 0));
        EXPECT_EQ(ear->FindChild("Tip")->transform().position(), tip + glm::vec3(1, 0, 0));
        c.copy->SetActive(false);
        EXPECT_FALSE(ear->activeInHierarchy());
    }
    Write("scenes/BadLid.json", R"({"format": 1, "objects": [{"id": "x", "topLevel": 1}]})");
    std::vector<std::string> problems = Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("BadLid.json: /objects/0/topLevel: expected true or false"),
              std::string::npos)
        << problems[0];
}

TEST_F(SceneFiles, TemplateCopiesTakeOverridesAndKeepTheirOwnReferences) {
    Write("templates/PressureButton.json", kButtonTemplate);
    Write("scenes/Page.json", R"({"format": 1, "name": "Page", "objects": [
        {"id": "b1", "template": "PressureButton", "position": [6, -4.4],
         "set": {"Thing": {"speed": 2.5, "label": "one"}, "cap/Thing": {"count": 9}}},
        {"id": "b2", "template": "PressureButton", "position": [8, -4.4]},
        {"id": "watcher", "components": [{"type": "Thing", "target": "@b1/cap", "buddy": "@b2",
            "squares": ["@b1", "@b2"], "spawn": "PressureButton", "tint": [0, 1, 0, 1],
            "onClick": {"target": "@b2", "component": "Thing", "op": "Name", "arg": "hi"}}]}
    ]})");
    ASSERT_TRUE(w.world().LoadSceneNow("Page"));
    EXPECT_TRUE(Check().empty());

    GameObject* b1 = w.world().FindById("b1");
    GameObject* b2 = w.world().FindById("b2");
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->name, "PressureButton");
    EXPECT_EQ(b1->tag, "Button");
    EXPECT_FLOAT_EQ(b1->transform().position().x, 6);
    Thing* t1 = b1->GetComponent<Thing>();
    EXPECT_EQ(t1->count, 1);
    EXPECT_FLOAT_EQ(t1->speed, 2.5f);
    EXPECT_EQ(t1->label, "one");
    EXPECT_TRUE(t1->created);
    // A copy's references point into that same copy.
    EXPECT_EQ(t1->target.get(), b1->FindChild("Cap"));
    EXPECT_EQ(t1->squares[1].get(), b1);
    EXPECT_EQ(b1->FindChild("Cap")->GetComponent<Thing>()->count, 9);
    EXPECT_EQ(b2->FindChild("Cap")->GetComponent<Thing>()->count, 0);
    EXPECT_EQ(b2->GetComponent<Thing>()->target.get(), b2->FindChild("Cap"));

    Thing* watcher = w.world().FindById("watcher")->GetComponent<Thing>();
    EXPECT_EQ(watcher->target.get(), b1->FindChild("Cap"));
    EXPECT_EQ(watcher->buddy.get(), b2->GetComponent<Thing>());
    EXPECT_EQ(watcher->tint, (Color{0, 1, 0, 1}));
    EXPECT_TRUE(watcher->onClick.Invoke());
    EXPECT_EQ(b2->GetComponent<Thing>()->lastArg, "hi");

    Ref<GameObject> copy = w.world().Spawn(watcher->spawn, {1, 2, 0});
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->transform().position().y, 2);
    EXPECT_TRUE(copy->GetComponent<Thing>()->created);
    EXPECT_EQ(copy->GetComponent<Thing>()->target.get(), copy->FindChild("Cap"));
}

// A scene's "set" may replace a list whose template entries refer inside the
// copy; the replaced entries' references are filled in after the whole scene
// is read, and must not land in the new list.
TEST_F(SceneFiles, OverridingAListOfReferencesReplacesItWhole) {
    Write("templates/PressureButton.json", kButtonTemplate);
    Write("scenes/Page.json", R"({"format": 1, "name": "Page", "objects": [
        {"id": "b1", "template": "PressureButton",
         "set": {"Thing": {"squares": ["@b2", "@b2", "@b1/cap"]}, "cap/Thing": {"squares": ["@b2"]}}},
        {"id": "b2"}
    ]})");
    ASSERT_TRUE(w.world().LoadSceneNow("Page"));
    GameObject* b1 = w.world().FindById("b1");
    GameObject* b2 = w.world().FindById("b2");
    ASSERT_TRUE(b1 && b2);
    const auto& squares = b1->GetComponent<Thing>()->squares;
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_EQ(squares[0].get(), b2);
    EXPECT_EQ(squares[1].get(), b2);
    EXPECT_EQ(squares[2].get(), b1->FindChild("Cap"));
    const auto& capSquares = b1->FindChild("Cap")->GetComponent<Thing>()->squares;
    ASSERT_EQ(capSquares.size(), 1u);
    EXPECT_EQ(capSquares[0].get(), b2);
}

struct BadCase {
    const char* what;
    const char* objects;   // the scene's objects list
    const char* path;      // the JSON path the error must name
    const char* message;   // part of what it must say
};

class BrokenScenes : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BrokenScenes, NameFilePathAndWhatWasExpected) {
    const BadCase& c = GetParam();
    Write("templates/PressureButton.json", kButtonTemplate);
    Write("scenes/Broken.json",
          std::string(R"({"format": 1, "objects": [)") + c.objects + "]}");
    std::vector<std::string> errors = Check();
    ASSERT_FALSE(errors.empty()) << c.what;
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("Broken.json: " + std::string(c.path) + ": "), std::string::npos) << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
    // Loading it refuses the scene with the same first error.
    std::string err;
    World scratch;
    EXPECT_FALSE(w.library()->BuildScene("Broken", scratch, &err));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(
        BadCase{"unknown type", R"({"components": [{"type": "Nope"}]})", "/objects/0/components/0/type",
                "unknown component type \"Nope\""},
        BadCase{"unknown field", R"({"components": [{"type": "Thing", "sped": 1, "squares": []}]})",
                "/objects/0/components/0/sped", "Thing has no field \"sped\""},
        BadCase{"wrong kind", R"({"components": [{"type": "Thing", "count": "many", "squares": [null, null]}]})",
                "/objects/0/components/0/count", "expected a whole number, found the text \"many\""},
        BadCase{"dangling reference", R"({"components": [{"type": "Thing", "target": "@ghost", "squares": [null, null]}]})",
                "/objects/0/components/0/target", "no object with id \"ghost\""},
        BadCase{"short list", R"({"components": [{"type": "Thing", "squares": [null]}]})",
                "/objects/0/components/0/squares", "needs at least 2 entries"},
        BadCase{"unknown operation", R"({"id": "a", "components": [{"type": "Thing", "squares": [null, null],
                  "onClick": {"target": "@a", "component": "Thing", "op": "Jump"}}]})",
                "/objects/0/components/0/onClick/op", "Thing has no operation \"Jump\""},
        BadCase{"operation argument", R"({"id": "a", "components": [{"type": "Thing", "squares": [null, null],
                  "onClick": {"target": "@a", "component": "Thing", "op": "Poke", "arg": 3}}]})",
                "/objects/0/components/0/onClick/arg", "takes no argument"},
        BadCase{"unknown template", R"({"template": "Ghost"})", "/objects/0/template", "no template named \"Ghost\""},
        BadCase{"override of a missing child", R"({"template": "PressureButton", "set": {"lid/Thing": {}}})",
                "/objects/0/set/lid/Thing", "no child \"lid\""},
        BadCase{"unknown object key", R"({"colour": 1})", "/objects/0/colour", "unknown key"},
        BadCase{"duplicate id", R"({"id": "x"}, {"id": "x"})", "/objects/1/id", "used twice"}));

TEST_F(SceneFiles, BrokenJsonNamesLineAndColumnAndFormatIsChecked) {
    Write("scenes/Torn.json", "{\"format\": 1,\n  \"objects\": [\n   {\"id\": }\n]}");
    Write("scenes/Old.json", R"({"format": 7, "objects": []})");
    std::vector<std::string> errors = Check();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Old.json: /format: expected 1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Torn.json:3:"), std::string::npos) << errors[1];
}

// The nesting limit counts lists and objects, not brackets inside texts;
// at the limit a file still loads.
TEST_F(SceneFiles, NestingIsLimitedByStructureNotByText) {
    const std::string brackets(300, '[');
    std::string deepest = "1";
    for (int i = 0; i < 127; ++i) deepest = "[" + deepest + "]";  // 128 with the file's own
    Write("scenes/Deep.json", R"({"format": 1, "objects": [{"id": "x", "name": ")" + brackets +
                                  R"(", "components": [{"type": "Thing", "label": "\")" +
                                  brackets + R"("}]}], "extra": )" + deepest + "}");
    std::vector<std::string> errors = Check();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("/extra: unknown section"), std::string::npos) << errors[0];
    for (const std::string& e : errors) EXPECT_EQ(e.find("nest deeper"), std::string::npos) << e;
    Write("scenes/Deeper.json", R"({"format": 1, "objects": [], "extra": [)" + deepest + "]}");
    fs::remove(root / "scenes/Deep.json");
    errors = Check();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nest deeper than 128 levels"), std::string::npos) << errors[0];
}

TEST_F(SceneFiles, MissingSceneKeepsTheCurrentOneAndLogs) {
    Write("scenes/Here.json", R"({"format": 1, "objects": [{"id": "x"}]})");
    ASSERT_TRUE(w.world().LoadSceneNow("Here"));
    w.world().LoadScene("../etc/passwd");
    w.Frame();
    EXPECT_TRUE(w.Logged("scene \"../etc/passwd\" does not exist"));
    EXPECT_EQ(w.world().SceneName(), "Here");
    EXPECT_NE(w.world().FindById("x"), nullptr);
}

}  // namespace
}  // namespace glowwood
