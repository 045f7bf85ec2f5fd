/*
 * Drives a World frame by frame and checks when things happen in it: phases, behaviour hooks,
 * waits, deferred destroys and scene loads, and what lookups and watchers see. Tests on the
 * WorldTest fixture share one journal of strings, into which behaviours and systems write as they
 * are called, so a single list shows how their calls interleave. Creates, destroys and loads are
 * often asked for outside a frame and checked after the next one, so the Frame calls between the
 * steps are part of each test. The Watching tests build their own World and leave the journal
 * unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// Points at the running fixture's notes and is null outside a WorldTest, when Note drops what it
// is given.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) {
    if (journal) journal->push_back(s);
}

// Writes every hook it gets into the journal.
class Recorder : public Behaviour {
public:
    // Put before each hook's name, so that several recorders can be told apart in one journal.
    std::string tagName = "r";
    bool destroyInFrame = false;
    void OnCreate() override { Note(tagName + ".create"); }
    void OnStart() override { Note(tagName + ".start"); }
    void OnEnable() override { Note(tagName + ".enable"); }
    void OnDisable() override { Note(tagName + ".disable"); }
    void OnPhysicsStep() override { Note(tagName + ".step"); }
    void OnFrame() override {
        // Noted before the destroy is asked for, so the frame entry is there either way.
        Note(tagName + ".frame");
        if (destroyInFrame) world().Destroy(gameObject());
    }
    void OnDestroy() override { Note(tagName + ".destroy"); }
};

// Marks the world's phases in the same journal as the Recorder hooks, which shows where each hook
// falls between them.
class PhaseSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void BeginFrame() override { Note("input"); }
    void PhysicsStep(float) override { Note("physics"); }
    void Animate(float) override { Note("animate"); }
    void LateFrame() override { Note("cameras"); }
    void Present() override { Note("present"); }
};

class Timed : public Behaviour {
public:
    // One frame number for each wait that has ended, so its size also tells how far the sequence
    // got.
    std::vector<int64_t> resumedAt;
    // Plain data that the destroy test reads back after the component is gone.
    int health = 7;
    Sequence Steps(double wait) {
        co_await Wait(wait);
        resumedAt.push_back(Time::frameCount);
        co_await Wait(wait);
        resumedAt.push_back(Time::frameCount);
    }
};

// Notes its name and frame when its wait is over.
class Named : public Behaviour {
public:
    std::string name;
    // The frame number is read when the sequence resumes, not when it starts, so "b@12" means that
    // b's wait ended on frame 12.
    Sequence After(double wait) {
        co_await Wait(wait);
        Note(name + "@" + std::to_string(Time::frameCount));
    }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &notes; }
    // Runs before the members are destroyed, so hooks called while the world is torn down write
    // nothing into the dying list.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> notes;
    TestWorld w;
};

TEST_F(WorldTest, FrameRunsItsPhasesInOrder) {
    w.world().System<PhaseSystem>();
    w.Add<Recorder>(w.Object());
    w.Frame();  // 1/60 s: not yet a whole physics step
    // Input comes before create: adding the component does not call OnCreate on the spot, the
    // first frame does. Create, enable and start all run before that frame's own tick.
    EXPECT_EQ(notes, (std::vector<std::string>{"input", "r.create", "r.enable", "r.start",
                                               "r.frame", "animate", "cameras", "present"}));
    notes.clear();
    w.Frame();  // 2/60 s: one step
    // By now 2/60 s, about 0.033 s, has built up, enough for one 0.02 s step. The behaviour's step
    // hook runs before the systems' physics, and both come before the frame hooks.
    EXPECT_EQ(notes, (std::vector<std::string>{"input", "r.step", "physics", "r.frame", "animate",
                                               "cameras", "present"}));
}

TEST_F(WorldTest, PhysicsStepsFollowGameTimeAndDropALongStall) {
    w.Add<Recorder>(w.Object());
    w.Frame(60);
    EXPECT_EQ(w.world().physicsSteps(), 50);  // one second of 0.02 s steps
    // Scale 0 stops game time, so 30 more frames add no steps.
    Time::scale = 0;
    w.Frame(30);
    EXPECT_EQ(w.world().physicsSteps(), 50);
    Time::scale = 1;
    w.world().Frame(3.0f);  // a stall: a few steps, the rest dropped
    EXPECT_EQ(w.world().physicsSteps(), 50 + World::kMaxPhysicsStepsPerFrame);
    // Three frames are 0.05 s, which holds two whole steps. Had the stall's remainder been kept,
    // these frames would run more than that.
    w.Frame(3);
    EXPECT_EQ(w.world().physicsSteps(), 50 + World::kMaxPhysicsStepsPerFrame + 2);
}

TEST_F(WorldTest, CreationWaitsForFirstActivationAndStartPrecedesFirstFrame) {
    GameObject& parent = w.Object("parent");
    GameObject& child = w.Object("child", &parent);
    parent.SetActive(false);
    // The child is active itself but its parent is not, which is enough to hold back creation.
    auto& r = w.Add<Recorder>(child);
    w.Frame(3);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);  // creation happens at once, start before the next frame tick
    EXPECT_EQ(notes, (std::vector<std::string>{"r.create", "r.enable"}));
    w.Frame();
    // Whether a step falls in this frame depends on time left over from earlier ones: three frames
    // leave 0.01 s and a fourth brings it to about 0.027 s, so a step does run. It is taken out
    // because only the life cycle is compared here.
    std::erase(notes, "r.step");
    EXPECT_EQ(notes, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.frame"}));

    notes.clear();
    child.SetActive(false);
    child.SetActive(true);
    w.Frame();
    std::erase(notes, "r.step");
    // Switching off and on repeats only disable and enable; create and start happen once in a
    // behaviour's life.
    EXPECT_EQ(notes, (std::vector<std::string>{"r.disable", "r.enable", "r.frame"}));
    (void)r;
}

TEST_F(WorldTest, DestroyTakesEffectAtEndOfFrameAndTwiceIsHarmless) {
    GameObject& o = w.Object("doomed");
    GameObject& child = w.Object("kid", &o);
    auto& t = w.Add<Timed>(o);
    w.Add<Recorder>(child);
    w.Frame();
    // These turn false once their target is destroyed, while the plain references above cannot
    // tell.
    Ref<GameObject> ref(&o);
    Ref<Timed> timed(&t);
    Ref<GameObject> childRef(&child);

    w.world().Destroy(o);
    w.world().Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_EQ(w.world().Find("doomed"), &o);  // still there for the rest of the frame
    // Cleared after both Destroy calls, so the count below covers just the frame that carries them
    // out.
    notes.clear();
    w.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(timed);
    EXPECT_FALSE(childRef);
    // The Ref reads false, yet it still keeps the component's memory alive, so reading through it
    // is valid.
    EXPECT_EQ(timed->health, 7);  // plain data stays readable
    EXPECT_EQ(w.world().Find("doomed"), nullptr);
    // Two requests for the parent give the child's recorder one OnDestroy, not two.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "r.destroy"), 1);
    // The object behind the false Ref still exists as memory, so it can be passed in again, and
    // the next frame must cope with that request.
    w.world().Destroy(*ref);  // destroying what is gone does nothing
    w.Frame();
}

// Holds Refs to its own object and to another component, which forms ownership loops that plain
// reference counting would never free.
class SelfAware : public Behaviour {
public:
    Ref<GameObject> me;
    Ref<SelfAware> buddy;
    int value = 5;
};

TEST_F(WorldTest, DestroyedObjectsAreFreedEvenWhenTheyReferToThemselves) {
    // Weak pointers watch the memory without keeping it alive, unlike a Ref, so they show when it
    // is really freed.
    std::weak_ptr<Object> gone, kept;
    Ref<SelfAware> held;
    {
        GameObject& a = w.Object("a");
        GameObject& b = w.Object("b");
        auto& sa = w.Add<SelfAware>(a);
        // The object owns its component and the component now holds the object: a loop that
        // destruction has to break, or gone would never expire.
        sa.me = Ref<GameObject>(&a);
        auto& sb = w.Add<SelfAware>(b);
        sb.me = Ref<GameObject>(&b);
        sa.buddy = Ref<SelfAware>(&sb);
        gone = a.weak_from_this();
        kept = b.weak_from_this();
        held = Ref<SelfAware>(&sb);
    }
    w.Frame();
    // Found again by name, since the references above ended with their block and nothing but held
    // and the world may keep the objects.
    w.world().Destroy(*w.world().Find("a"));
    w.world().Destroy(*w.world().Find("b"));
    w.Frame();
    EXPECT_TRUE(gone.expired());
    // A component still held keeps its data and its object readable.
    EXPECT_FALSE(held);
    EXPECT_EQ(held->value, 5);
    // Holding only the component is enough to keep its object too, so gameObject() stays valid.
    EXPECT_EQ(held->gameObject().name, "b");
    EXPECT_FALSE(kept.expired());
    // This was the last holder. That b is freed now shows that its loop through me was broken as
    // well.
    held.reset();
    EXPECT_TRUE(kept.expired());
}

TEST_F(WorldTest, DestroyAskedDuringFrameStillLetsLaterBehavioursTick) {
    // Added first, so it ticks before b and its request comes while the same pass over the
    // behaviours is still running.
    auto& a = w.Add<Recorder>(w.Object("a"));
    a.tagName = "a";
    a.destroyInFrame = true;
    auto& b = w.Add<Recorder>(w.Object("b"));
    b.tagName = "b";
    w.Frame();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "b.frame"), notes.end());
    notes.clear();
    w.Frame();
    // The request was carried out at the end of the first frame, so a is gone before the second
    // one ticks.
    EXPECT_EQ(std::find(notes.begin(), notes.end(), "a.frame"), notes.end());
}

TEST_F(WorldTest, WaitsRunInGameTime) {
    auto& t = w.Add<Timed>(w.Object());
    w.Frame();
    int64_t start = Time::frameCount;
    t.StartSequence(t.Steps(0));
    w.Frame();
    ASSERT_EQ(t.resumedAt.size(), 1u);
    EXPECT_EQ(t.resumedAt[0], start + 1);  // a wait of 0 resumes on the next frame
    w.Frame();
    // Steps waits twice, and each wait of 0 costs one frame of its own.
    EXPECT_EQ(t.resumedAt.size(), 2u);

    t.resumedAt.clear();
    start = Time::frameCount;
    t.StartSequence(t.Steps(0.5));
    // Time::scale is shared by the whole process, so it is set back to 1 below, before the rest of
    // the wait.
    Time::scale = 0;
    w.Frame(100);  // paused: waits stand still
    EXPECT_TRUE(t.resumedAt.empty());
    Time::scale = 1;
    w.Frame(30);
    ASSERT_EQ(t.resumedAt.size(), 1u);
    // The frame counter runs on while paused: 100 still frames, then 30 frames of 1/60 s for the
    // 0.5 s wait.
    EXPECT_EQ(t.resumedAt[0], start + 100 + 30);
}

TEST_F(WorldTest, SequenceEndsWithItsBehaviour) {
    GameObject& o = w.Object();
    auto& t = w.Add<Timed>(o);
    w.Frame();
    t.StartSequence(t.Steps(0.1));
    Ref<Timed> ref(&t);
    w.world().Destroy(t);
    // The wait of 0.1 s would end on the 6th frame, so 30 frames would show a sequence that had
    // outlived its behaviour.
    w.Frame(30);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref->resumedAt.empty());
    EXPECT_EQ(ref->runningSequences(), 0u);
}

// Sequences resume in the order their behaviours were added, whatever the
// order they were started in, and again so after a behaviour's last one ended.
TEST_F(WorldTest, SequencesResumeInTheOrderTheirBehavioursWereAdded) {
    std::vector<Named*> named;
    for (const char* n : {"a", "b", "c"}) {
        named.push_back(&w.Add<Named>(w.Object(n)));
        named.back()->name = n;
    }
    w.Frame();
    const int64_t start = Time::frameCount;
    // Builds the journal entry expected when a wait of the named behaviour ends that many frames
    // after start.
    const auto at = [&](const char* n, int64_t frames) {
        return std::string(n) + "@" + std::to_string(start + frames);
    };
    // Started as c, a, b, while the expected list below has a, b, c on the shared frame.
    for (int i : {2, 0, 1}) named[i]->StartSequence(named[i]->After(0.1));
    named[1]->StartSequence(named[1]->After(0.2));
    w.Frame(7);  // the first waits end on the 6th frame, the second b's on the 12th
    // Started after frame 7, these waits take three frames and end on frame 10. By now a and c
    // have no sequence left while b still has one, so a and c must come back into their old places
    // around b.
    for (int i : {2, 1, 0}) named[i]->StartSequence(named[i]->After(0.05));
    w.Frame(7);
    EXPECT_EQ(notes, (std::vector<std::string>{at("a", 6), at("b", 6), at("c", 6), at("a", 10),
                                               at("b", 10), at("c", 10), at("b", 12)}));
}

TEST_F(WorldTest, SequencesHoldWhileTheirObjectIsInactive) {
    GameObject& o = w.Object();
    auto& t = w.Add<Timed>(o);
    w.Frame();
    // A wait of 0 would end on the next frame, so the five inactive frames below give it ample
    // chance to resume wrongly.
    t.StartSequence(t.Steps(0));
    o.SetActive(false);
    w.Frame(5);
    EXPECT_TRUE(t.resumedAt.empty());
    o.SetActive(true);
    w.Frame();
    // One resume, not two: the frames missed while inactive are not caught up.
    EXPECT_EQ(t.resumedAt.size(), 1u);
}

TEST_F(WorldTest, LookupsSeeOnlyActiveObjects) {
    GameObject& a = w.Object("box");
    a.tag = "Box";
    GameObject& b = w.Object("box");
    b.tag = "Box";
    auto& r = w.Add<Recorder>(b);
    b.SetActive(false);
    // Both objects are called "box", so the inactive one must be passed over, not merely come
    // second.
    EXPECT_EQ(w.world().Find("box"), &a);
    EXPECT_EQ(w.world().FindAllWithTag("Box").size(), 1u);
    EXPECT_EQ(w.world().FindFirst<Recorder>(), nullptr);
    b.SetActive(true);
    EXPECT_EQ(w.world().FindFirst<Recorder>(), &r);
    EXPECT_EQ(w.world().FindAllWithTag("Box").size(), 2u);
}

// A Recorder's kin, for lookups by class.
class Louder : public Recorder {};

TEST_F(WorldTest, LookupsByClassFollowComponentsAddedAndDestroyed) {
    GameObject& o = w.Object("o");
    auto& first = w.Add<Recorder>(o);
    // Asked before a Louder exists, so an empty answer must not stick once one is added.
    EXPECT_EQ(w.world().FindAll<Louder>(), std::vector<Louder*>{});
    auto& louder = w.Add<Louder>(o);
    auto& second = w.Add<Recorder>(o);
    // Asking for a base class also finds its derived components, in the order they were added.
    EXPECT_EQ(w.world().FindAll<Recorder>(), (std::vector<Recorder*>{&first, &louder, &second}));
    EXPECT_EQ(w.world().FindAll<Louder>(), std::vector<Louder*>{&louder});
    EXPECT_EQ(w.world().FindFirst<Louder>(), &louder);
    w.world().Destroy(louder);
    EXPECT_EQ(w.world().FindFirst<Louder>(), &louder) << "until the end of the frame";
    w.Frame();
    EXPECT_EQ(w.world().FindFirst<Louder>(), nullptr);
    // The destroyed one leaves the base class's list too, and the others keep their order.
    EXPECT_EQ(w.world().FindAll<Recorder>(), (std::vector<Recorder*>{&first, &second}));
}

// A second base besides Behaviour, so that a component's T sits at an offset.
struct Tagged {
    // The virtual destructor makes the type polymorphic, which a dynamic_cast from it or to it
    // across bases relies on.
    virtual ~Tagged() = default;
    int mark = 7;
};
// Tagged comes first, so the Behaviour part does not start at the component's own address and a
// pointer taken over without adjustment would be wrong.
class TaggedLouder : public Tagged, public Louder {};

TEST_F(WorldTest, ComponentLookupsByClassAnswerAsACastWouldOnEveryObject) {
    // Asked again and again, on objects whose components come in other
    // orders: what a class was found to be is kept, and each answer is the
    // object's own component.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Here a plain Recorder comes first, while b has only the TaggedLouder, so an answer
        // remembered by position or by object would fail on one of them.
        GameObject& a = w.Object("a");
        auto& plain = w.Add<Recorder>(a);
        auto& tagged = w.Add<TaggedLouder>(a);
        GameObject& b = w.Object("b");
        auto& onlyTagged = w.Add<TaggedLouder>(b);
        EXPECT_EQ(a.GetComponent<Recorder>(), &plain);
        // The static_cast applies the same offset that a correct lookup has to apply.
        EXPECT_EQ(a.GetComponent<Louder>(), static_cast<Louder*>(&tagged));
        EXPECT_EQ(b.GetComponent<Recorder>(), static_cast<Recorder*>(&onlyTagged));
        EXPECT_EQ(b.GetComponent<Louder>(), static_cast<Louder*>(&onlyTagged));
        EXPECT_EQ(a.GetComponent<TaggedLouder>(), &tagged);
        EXPECT_EQ(a.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged));  // not a Behaviour
        ASSERT_NE(a.GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(a.GetComponent<Tagged>()->mark, 7);
        EXPECT_EQ(a.GetComponents<Louder>(), std::vector<Louder*>{&tagged});
        EXPECT_EQ(a.GetComponents<Recorder>(),
                  (std::vector<Recorder*>{&plain, static_cast<Recorder*>(&tagged)}));
        w.world().Destroy(plain);
        w.Frame();
        // With plain gone, the same question must move on to the next component that fits.
        EXPECT_EQ(a.GetComponent<Recorder>(), static_cast<Recorder*>(&tagged));
        // Both are removed so that the next round asks the same questions of new objects.
        w.world().Destroy(a);
        w.world().Destroy(b);
        w.Frame();
    }
}

TEST_F(WorldTest, HalfTurnAboutVerticalAxisMirrorsChildren) {
    GameObject& parent = w.Object("p");
    GameObject& child = w.Object("c", &parent);
    parent.transform().SetLocalPosition({10, 0, 0});
    child.transform().SetLocalPosition({2, 1, 0});
    // The parent stands at 10 and the child 2 to its right, which gives 12; half a turn about the
    // vertical axis puts it 2 to the left, at 8, and leaves the height at 1.
    EXPECT_NEAR(child.transform().position().x, 12, 1e-5);
    parent.transform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_NEAR(child.transform().position().x, 8, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 1, 1e-5);
    parent.transform().SetLocalEulerAngles({0, 0, 0});
    parent.transform().SetLocalScale({-1, 1, 1});  // negative scale mirrors the same way
    EXPECT_NEAR(child.transform().position().x, 8, 1e-5);

    child.SetParent(nullptr);  // keeps its place on screen
    EXPECT_NEAR(child.transform().position().x, 8, 1e-5);
}

TEST_F(WorldTest, RandomRangeIsHalfOpenAndSeeded) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(1, 3);
        // The upper bound 3 is never returned.
        ASSERT_TRUE(v == 1 || v == 2);
        first.push_back(v);
    }
    Random::Seed(42);
    // The same seed must give the same 200 values in the same order.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(1, 3), first[i]);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// A scene source made in code, to test when loads take effect.
class CodeScenes : public SceneSource {
public:
    std::vector<std::string> built;
    // Gives each scene one root object named after it. The scene "Hop" also gets a behaviour that
    // asks for "Final" from its own OnCreate, which makes a load that starts another load.
    bool BuildScene(const std::string& name, World& world, std::string*) override {
        built.push_back(name);
        GameObject& o = world.CreateObject(name + "-root");
        if (name == "Hop") {
            struct Hop : Behaviour {
                void OnCreate() override { world().LoadScene("Final"); }
            };
            o.AddComponent<Hop>();
        }
        // The name is set after the component is added, which is early enough because OnCreate
        // does not run inside AddComponent.
        o.AddComponent<Recorder>().tagName = name;
        return true;
    }
    // These scenes use no templates, so there is nothing to spawn and the Ref stays empty.
    Ref<GameObject> Spawn(const TemplateRef&, World&, glm::vec3, GameObject*,
                          std::string*) override {
        return {};
    }
};

TEST_F(WorldTest, SceneLoadTakesEffectAtEndOfFrameAndKeptObjectsSurvive) {
    CodeScenes scenes;
    w.world().SetSceneSource(&scenes);
    ASSERT_TRUE(w.world().LoadSceneNow("One"));
    GameObject& keeper = w.Object("keeper");
    w.world().KeepAcrossLoads(keeper);
    w.Frame();
    w.world().LoadScene("Two");
    // LoadScene only records the request; the old scene and its objects stay until the end of the
    // next frame.
    EXPECT_EQ(w.world().SceneName(), "One");
    EXPECT_NE(w.world().Find("One-root"), nullptr);
    notes.clear();
    w.Frame();
    EXPECT_EQ(w.world().SceneName(), "Two");
    EXPECT_EQ(w.world().Find("One-root"), nullptr);
    EXPECT_NE(w.world().Find("Two-root"), nullptr);
    // Compared by address: the kept object is the same one, not a copy built again.
    EXPECT_EQ(w.world().Find("keeper"), &keeper);
    // The new scene's behaviours are created at once and start with the next frame.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Two.create"), notes.end());
    EXPECT_EQ(std::find(notes.begin(), notes.end(), "Two.start"), notes.end());
}

TEST_F(WorldTest, LoadAskedDuringCreationReplacesSceneBeforeItsFirstFrame) {
    CodeScenes scenes;
    w.world().SetSceneSource(&scenes);
    ASSERT_TRUE(w.world().LoadSceneNow("One"));
    w.world().LoadScene("Hop");
    // One frame does both loads: its end builds Hop, whose OnCreate asks for Final, and that is
    // built before the frame returns.
    w.Frame();
    EXPECT_EQ(w.world().SceneName(), "Final");
    EXPECT_EQ(scenes.built, (std::vector<std::string>{"One", "Hop", "Final"}));
    w.Frame();
    // Hop was built and created, but it is replaced before any of its behaviours can start or
    // tick.
    EXPECT_EQ(std::find(notes.begin(), notes.end(), "Hop.start"), notes.end());
    EXPECT_EQ(std::find(notes.begin(), notes.end(), "Hop.frame"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Final.start"), notes.end());
}

}  // namespace
}  // namespace glowwood

namespace glowwood {
namespace {

// What the watcher heard, by object name.
class Watcher : public ObjectWatcher {
public:
    std::vector<std::string> heard;
    void ComponentsChanged(GameObject& o) override { heard.push_back("components " + o.name); }
    void LayerChanged(GameObject& o) override { heard.push_back("layer " + o.name); }
};

// Turns pointers into names, so that a failed comparison can be read.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (GameObject* o : objects) out.push_back(o->name);
    return out;
}

TEST(Watching, MovesOfObjectsWithWatchedPartsOnOrBelowThemAreQueuedOnce) {
    World world;
    GameObject& root = world.CreateObject("root");
    GameObject& mid = world.CreateObject("mid", &root);
    GameObject& leaf = world.CreateObject("leaf", &mid);
    GameObject& other = world.CreateObject("other", &root);
    GameObject& loose = world.CreateObject("loose");
    // Counts one watched part on leaf, which makes moves of leaf and of its parents mid and root
    // worth queueing.
    world.Watch(leaf, +1);
    std::vector<GameObject*> moved;

    // Five moves leave two entries: leaf moves twice but is queued once, and other and loose have
    // nothing watched on or below them.
    for (GameObject* o : {&leaf, &other, &root, &leaf, &loose})
        o->transform().SetLocalPosition({1, 0, 0});
    world.TakeMoved(moved);
    EXPECT_EQ(Names(moved), (std::vector<std::string>{"leaf", "root"}));
    // Taking empties the queue, and the vector's old contents are replaced, not added to.
    world.TakeMoved(moved);
    EXPECT_TRUE(moved.empty());

    // Muted, nothing is queued; moved under another parent, the watched
    // part counts there.
    world.MuteMoves(true);
    mid.transform().SetLocalScale({-1, 1, 1});
    world.MuteMoves(false);
    // Changing the parent counts as a move, so mid is queued though its scaling while muted was
    // not.
    mid.SetParent(&other);
    root.transform().SetLocalPosition({2, 0, 0});
    loose.transform().SetLocalPosition({2, 0, 0});
    world.TakeMoved(moved);
    EXPECT_EQ(Names(moved), (std::vector<std::string>{"mid", "root"}));
    EXPECT_EQ(other.watchedBelow(), 1u);
    // The part still lies below root by way of other, and it is counted once however deep it sits.
    EXPECT_EQ(root.watchedBelow(), 1u);
    mid.SetParent(&loose);
    EXPECT_EQ(root.watchedBelow(), 0u);
    EXPECT_EQ(loose.watchedBelow(), 1u);

    // A destroyed object leaves the queue.
    world.TakeMoved(moved);
    // Both are queued at this point, since leaf is watched and now lies below loose by way of mid.
    loose.transform().SetLocalPosition({3, 0, 0});
    leaf.transform().SetLocalPosition({3, 0, 0});
    world.Watch(leaf, -1);
    // Takes mid and leaf along as children, so neither loose nor leaf may be left in the queue as
    // a dangling pointer.
    world.Destroy(loose);
    world.Frame(0.02f);
    world.TakeMoved(moved);
    EXPECT_TRUE(moved.empty());
}

TEST(Watching, ObjectsWithWatchedPartsTellOfComponentsAndLayers) {
    // Declared outside the block, so it outlives the world that calls it.
    Watcher watcher;
    {
        World world;
        world.SetWatcher(&watcher);
        GameObject& a = world.CreateObject("a");
        GameObject& b = world.CreateObject("b");
        world.Watch(a, +1);
        Behaviour& extra = a.AddComponent<Behaviour>();
        b.AddComponent<Behaviour>();
        // Looks like a plain assignment, but it also tells the watcher when the object has a
        // watched part.
        a.layer = 3;
        b.layer = 3;
        EXPECT_EQ(a.layer, 3);
        world.Destroy(extra);
        world.Frame(0.02f);
        // Adding, the layer change and destroying each give one entry for a; the same changes to
        // b, which has no watched part, give none.
        EXPECT_EQ(watcher.heard,
                  (std::vector<std::string>{"components a", "layer a", "components a"}));
        world.Watch(a, -1);
        world.SetWatcher(nullptr);
    }
}

}  // namespace
}  // namespace glowwood
