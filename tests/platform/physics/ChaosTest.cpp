// A seeded storm of the things game code does to physics objects, between
// frames and from inside contact hooks: switching objects and colliders off
// and on, destroying, moving, mirroring, resizing, re-parenting, changing
// layers, triggers and body types. Every object's hook log must stay well
// formed throughout: each contact begins once, stays on every step and ends
// once, per partner and per kind.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "PhysicsTestWorld.h"

namespace glowwood::testing {
namespace {

// Logs hooks like ContactLog, and marks the moments its own side left
// physics (its hooks after that start afresh).
class CheckedLog : public ContactLog {
public:
    // The side that leaves physics hears no leave or end for its open contacts, so without this
    // mark CheckLog would take the first contact after a return for a second beginning.
    void OnDisable() override { Reset(); }
    // The test also calls this directly when only the collider goes: the behaviour itself stays
    // enabled then, so OnDisable does not run. The empty partner and step 0 are never looked at.
    void Reset() { entries.push_back({"reset", "", 0}); }
};

// Does something rash now and then when a contact begins.
class Rash : public Behaviour {
public:
    // Shared with the test loop, so what a hook draws shifts every later draw. Must be set before
    // the first contact, since Act uses it unchecked.
    std::mt19937* rng = nullptr;
    void OnTriggerEnter(Collider& other) override { Act(other); }
    void OnCollisionBegin(Collider& other) override { Act(other); }

private:
    void Act(Collider& other) {
        // Only draws 0 to 4 act; the other seven leave the world alone, so about 5 beginnings in
        // 12 change something while contacts are being delivered.
        switch ((*rng)() % 12) {
            case 0:
                other.gameObject().SetActive(false);
                break;
            case 1:
                gameObject().SetActive(false);
                break;
            case 2:
                world().Destroy(other.gameObject());
                break;
            case 3:
                // Null for a collider that no body carries, such as the ground's.
                if (auto* rb = other.attachedRigidbody())
                    rb->SetBodyType((*rng)() % 2 ? BodyType::Kinematic : BodyType::Dynamic);
                break;
            case 4:
                // Changes the kind of a contact that has just begun: the old kind has to end and
                // the other kind begin, which CheckLog follows as two separate contacts.
                other.isTrigger = !other.isTrigger;
                break;
            default:
                break;
        }
    }
};

// Every contact of one kind with one partner: begin, a stay on each step
// from the beginning step on, end.
void CheckLog(const std::string& who, const std::vector<ContactLog::Entry>& entries) {
    struct Open {
        int64_t begun;
        int64_t lastStay;
    };
    std::map<std::string, Open> open;  // kind + partner
    for (const auto& e : entries) {
        if (e.hook == "reset") {
            // Forgets open contacts without asking for their ends, because none are delivered to a
            // side that has gone.
            open.clear();
            continue;
        }
        bool trigger = e.hook == "enter" || e.hook == "stay" || e.hook == "leave";
        // With the kind in the key, a solid contact with o3 may end before or after the trigger
        // contact with o3 begins. Partners are known by name alone, so names must be unique within
        // a world.
        std::string key = (trigger ? "trigger " : "solid ") + e.other;
        std::string where =
            who + " hears " + e.hook + " from " + e.other + " at step " + std::to_string(e.step);
        auto it = open.find(key);
        if (e.hook == "enter" || e.hook == "begin") {
            // A failed ASSERT returns from this function only: the rest of this log is skipped,
            // and the caller goes on to the next one.
            ASSERT_EQ(it, open.end()) << where << ": began twice";
            // Starting lastStay one step back makes the first stay due on the beginning step
            // itself: begun at 7, lastStay is 6, so a stay at 7 passes and a first stay at 8
            // fails.
            open[key] = {e.step, e.step - 1};
        } else if (e.hook == "stay" || e.hook == "continue") {
            ASSERT_NE(it, open.end()) << where << ": stays without a beginning";
            // Equality catches doubled stays as well as gaps: after a stay at step 7, both another
            // at 7 and one at 9 fail.
            ASSERT_EQ(e.step, it->second.lastStay + 1) << where << ": a step was missed";
            it->second.lastStay = e.step;
        } else {
            ASSERT_NE(it, open.end()) << where << ": ends without a beginning";
            // A contact may end before its first stay: begun and ended at step 7, it has lastStay
            // 6 and passes. Contacts still open when the log runs out are accepted too.
            ASSERT_GE(e.step, it->second.lastStay) << where;
            open.erase(it);
        }
    }
}

constexpr uint32_t kSeeds = 10;

TEST(Chaos, HookLogsStayWellFormed) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // All draws, those inside hooks included, come from this one generator. It is declared
        // before the world and so outlives it, which keeps the pointers held by Rash valid while
        // the world is torn down.
        std::mt19937 rng(seed);
        auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
        auto range = [&](float lo, float hi) {
            // The upper bound is not reached: range(-6, 6) stops at about 5.9988.
            return lo + (hi - lo) * static_cast<float>(rng() % 10000) / 10000.0f;
        };
        World world;
        PhysicsWorld& physics = world.System<PhysicsWorld>();
        physics.SetLayerCollision(1, 2, false);

        // Not in `objects`, so the changes between frames pass it by, but a Rash hook can still
        // switch it off or destroy it.
        GameObject& ground = world.CreateObject("ground");
        ground.transform().SetLocalPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>().size = {30, 1};

        // Destroyed objects stay in the list as empty Refs, so each use has to test for null
        // first.
        std::vector<Ref<GameObject>> objects;
        // Kept readable after destroys (the log, not its object: hence the name).
        std::vector<std::pair<std::string, Ref<CheckedLog>>> logs;
        // Counts up for objects and for the extra shapes added later, so no name comes back and
        // CheckLog can tell partners apart.
        int made = 0;
        auto make = [&]() {
            std::string name = "o" + std::to_string(made++);
            GameObject& o = world.CreateObject(name);
            o.transform().SetLocalPosition({range(-6, 6), range(0, 6), 0});
            o.layer = static_cast<int>(rng() % 3);
            // The rest get no body of their own, so they move only when placed or when a parent
            // moves.
            if (chance(70)) {
                auto& rb = o.AddComponent<RigidBody>();
                if (chance(20)) rb.SetBodyType(BodyType::Kinematic);
                rb.SetGravityScale(range(0, 1));
            }
            Collider* c;
            if (chance(50)) {
                auto& b = o.AddComponent<BoxCollider>();
                b.size = {range(0.3f, 2), range(0.3f, 2)};
                c = &b;
            } else {
                auto& b = o.AddComponent<CircleCollider>();
                b.radius = range(0.2f, 1);
                c = &b;
            }
            c->isTrigger = chance(40);
            c->offset = {range(-0.3f, 0.3f), 0};
            logs.emplace_back(name, Ref<CheckedLog>(o.AddComponent<CheckedLog>()));
            if (chance(30)) o.AddComponent<Rash>().rng = &rng;
            if (chance(30)) {
                // The child has its own log because hooks go to the object holding the collider,
                // even when the body is the parent's.
                GameObject& child = world.CreateObject(name + "c", &o);
                child.transform().SetLocalPosition({range(-1, 1), range(-1, 1), 0});
                child.AddComponent<BoxCollider>().isTrigger = chance(50);
                logs.emplace_back(name + "c", Ref<CheckedLog>(child.AddComponent<CheckedLog>()));
            }
            objects.push_back(Ref<GameObject>(o));
        };
        for (int i = 0; i < 25; ++i) make();

        std::vector<Ref<CheckedLog>> shapeGone;
        for (int frame = 0; frame < 400; ++frame) {
            for (int k = 0; k < 3; ++k) {
                Ref<GameObject> pick = objects[rng() % objects.size()];
                if (!pick) continue;
                GameObject& o = *pick;
                auto* c = o.GetComponent<Collider>();
                auto* rb = o.GetComponent<RigidBody>();
                // Draw 14 does nothing. A case whose component is missing does nothing either,
                // apart from 13, which then adds a shape.
                switch (rng() % 15) {
                    case 0:
                        o.SetActive(!o.activeSelf());
                        break;
                    case 1:
                        if (chance(30)) world.Destroy(o);
                        break;
                    case 2:
                        if (c) {
                            // Only on the way off: the contacts open now will get no end on this
                            // side. On the way back on, the log is already clear.
                            if (c->enabled()) o.GetComponent<CheckedLog>()->Reset();
                            c->SetEnabled(!c->enabled());
                        }
                        break;
                    case 3:
                        if (c) c->isTrigger = !c->isTrigger;
                        break;
                    case 4:
                        o.layer = static_cast<int>(rng() % 3);
                        break;
                    case 5:
                        o.transform().SetPosition({range(-6, 6), range(0, 6), 0});
                        break;
                    case 6: {
                        glm::vec3 s = o.transform().localScale();
                        o.transform().SetLocalScale({-s.x, s.y, s.z});
                        break;
                    }
                    case 7:
                        if (auto* b = o.GetComponent<BoxCollider>())
                            b->size = {range(0.3f, 2), range(0.3f, 2)};
                        break;
                    case 8:
                        // No reset here, unlike for the collider: the shape stays in physics
                        // without this body, so its side still hears its contacts end.
                        if (rb) rb->SetEnabled(!rb->enabled());
                        break;
                    case 9: {
                        Ref<GameObject> other = objects[rng() % objects.size()];
                        if (other && other.get() != &o && chance(50))
                            o.SetParent(other.get());
                        else
                            o.SetParent(nullptr);
                        break;
                    }
                    case 10:
                        // The cast is unchecked, so 0, 1 and 2 must all be values of BodyType.
                        if (rb) rb->SetBodyType(static_cast<BodyType>(rng() % 3));
                        break;
                    case 11:
                        if (rb) rb->AddImpulse({range(-3, 3), range(0, 3)});
                        break;
                    case 12:
                        physics.SetLayerCollision(static_cast<int>(rng() % 3),
                                                  static_cast<int>(rng() % 3), chance(50));
                        break;
                    case 13:
                        // One shape per logging object, so that a log tells its
                        // shape's contacts apart by partner.
                        if (c && chance(50)) {
                            // The shape alone goes, at the end of this frame.
                            world.Destroy(*c);
                            // Reset after the frame and not here, because the shape lives through
                            // any step this frame runs and can still log contacts in it.
                            shapeGone.push_back(Ref<CheckedLog>(o.GetComponent<CheckedLog>()));
                        } else {
                            std::string name = o.name + "n" + std::to_string(made++);
                            GameObject& extra = world.CreateObject(name, &o);
                            extra.AddComponent<CircleCollider>().radius = range(0.2f, 1);
                            logs.emplace_back(name,
                                              Ref<CheckedLog>(extra.AddComponent<CheckedLog>()));
                        }
                        break;
                    default:
                        break;
                }
            }
            if (chance(5)) make();
            // Shorter than the 0.02 physics step, so about one frame in six runs no step and the
            // changes of two frames meet in the next one.
            world.Frame(1 / 60.0f);
            // The object may have been destroyed in the same frame, which leaves its log's Ref
            // empty.
            for (auto& log : shapeGone)
                if (log) log->Reset();
            shapeGone.clear();
            // Keep everything near the middle.
            for (auto& r : objects)
                if (r && r->transform().position().y < -10)
                    r->transform().SetPosition({range(-6, 6), 5, 0});
        }
        for (auto& [name, log] : logs) CheckLog(name, log->entries);
        // Everything off: no pair is left.
        for (auto& r : objects)
            if (r) r->SetActive(false);
        // A full physics step long, so the pairs are brought up to date before they are counted.
        world.Frame(0.02f);
        EXPECT_EQ(physics.touchingPairs(), 0u);
    }
}

}  // namespace
}  // namespace glowwood::testing
