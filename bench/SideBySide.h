#pragma once
// The same bodies built twice, once on the engine (bodies, colliders, and
// behaviours that hear contacts) and once on plain Box2D with the same
// delivery a game on plain Box2D would write (a contact listener that writes
// down what began and ended, and after every step begin/stay/end handed to
// the listening side of every touching pair), so both steps can be timed
// side by side on the very same simulation.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ChainCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Terrain.h"

namespace glowwood::bench {

constexpr float kStep = 0.02f;
constexpr float kFriction = 0.4f;  // the colliders' default

// One box of a workload: centre, size (world units), what it is and how its
// body behaves.
struct Box {
    enum Kind { Ground, Crate, Trigger };  // static, dynamic, static sensor
    // Who drives it: nobody, the character (runs to and fro, jumps) or a
    // walker (paces to and fro).
    enum Drive { Still, Hero, Walker };
    glm::vec2 centre;
    glm::vec2 size;
    Kind kind;
    float mass = 1;
    float gravityScale = 1;
    float friction = kFriction;
    bool fixedRotation = false;
    bool listens = false;  // has a behaviour that hears its contacts
    Drive drive = Still;
};

// A workload's bodies. With `tiles`, the ground boxes are the 1 x 1 cells
// of a level's terrain, made as the game makes its terrain: one chain of
// outlines round the solid cells (TerrainOutlines).
struct Layout {
    std::vector<Box> boxes;
    bool tiles = false;
};

// The velocity a driven body gets before step `step`: the same rule on
// every side (bench/peer/godot.py has it too). The character runs at 5 to
// and fro, turning every 3 s, and jumps every 1.5 s when it is not moving
// up or down; walker `index` paces at 2, turning every 2 s, each a little
// later than the one before.
inline glm::vec2 Driven(Box::Drive drive, int index, int step, glm::vec2 v) {
    if (drive == Box::Hero) {
        float vx = (step / 150) % 2 ? -5.0f : 5.0f;
        float vy = step % 75 == 40 && v.y * v.y < 1e-4f ? 8.1f : v.y;
        return {vx, vy};
    }
    return {((step + 37 * index) / 100) % 2 ? -2.0f : 2.0f, v.y};
}

// The rows of the level's terrain made from its tiles ('#' solid), the
// first row the top one, and the bottom-left corner of the last row.
inline std::vector<std::string> TileRows(const std::vector<Box>& boxes, glm::vec2* origin) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Box& b : boxes)
        if (b.kind == Box::Ground) {
            lo = glm::min(lo, b.centre - 0.5f);
            hi = glm::max(hi, b.centre + 0.5f);
        }
    int w = static_cast<int>(hi.x - lo.x + 0.5f), h = static_cast<int>(hi.y - lo.y + 0.5f);
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (const Box& b : boxes)
        if (b.kind == Box::Ground) {
            int x = static_cast<int>(b.centre.x - lo.x);  // centres at half cells
            int y = static_cast<int>(b.centre.y - lo.y);
            rows[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)] = '#';
        }
    *origin = lo;
    return rows;
}

// What the listening behaviours heard, in all: the same on both sides when
// both delivered the same.
struct Heard {
    int64_t enters = 0, stays = 0, leaves = 0;
};

class Listener : public Behaviour {
public:
    static inline Heard heard;
    void OnTriggerEnter(Collider&) override { ++heard.enters; }
    void OnTriggerStay(Collider&) override { ++heard.stays; }
    void OnTriggerLeave(Collider&) override { ++heard.leaves; }
    void OnCollisionBegin(Collider&) override { ++heard.enters; }
    void OnCollisionContinue(Collider&) override { ++heard.stays; }
    void OnCollisionEnd(Collider&) override { ++heard.leaves; }
};

// A driven body of a scene and its box.
template <class BodyT>
struct Drivable {
    BodyT* body;
    Box::Drive drive;
    int index;
};

struct EngineScene {
    World world;
    PhysicsWorld& physics;
    std::vector<Drivable<RigidBody>> driven;

    EngineScene(const Layout& layout, bool sleeping) : physics(world.System<PhysicsWorld>()) {
        physics.SetSleepingAllowed(sleeping);
        Listener::heard = {};
        if (layout.tiles) {
            glm::vec2 origin;
            std::vector<std::string> rows = TileRows(layout.boxes, &origin);
            GameObject& ground = world.CreateObject("ground");
            ground.transform().SetLocalPosition(glm::vec3(origin, 0));
            ground.AddComponent<ChainCollider>().SetLoops(TerrainOutlines(rows, 1));
        }
        int walkers = 0;
        for (const Box& s : layout.boxes) {
            if (layout.tiles && s.kind == Box::Ground) continue;
            GameObject& o = world.CreateObject(s.kind == Box::Trigger ? "area" : "box");
            o.transform().SetLocalPosition(glm::vec3(s.centre, 0));
            if (s.kind == Box::Crate) {
                auto& rb = o.AddComponent<RigidBody>();
                rb.SetMass(s.mass);
                rb.SetGravityScale(s.gravityScale);
                rb.SetFixedRotation(s.fixedRotation);
                if (s.drive != Box::Still)
                    driven.push_back({&rb, s.drive, s.drive == Box::Walker ? walkers++ : 0});
            }
            auto& box = o.AddComponent<BoxCollider>();
            box.size = s.size;
            box.friction = s.friction;
            box.isTrigger = s.kind == Box::Trigger;
            if (s.listens) o.AddComponent<Listener>();
        }
        world.RunPending();
    }
    // One step as a game's would be: the driven bodies get their velocity,
    // then the physics step.
    [[gnu::noinline]] void Step(int step) {
        for (const auto& d : driven)
            d.body->SetVelocity(Driven(d.drive, d.index, step, d.body->velocity()));
        physics.PhysicsStep(kStep);
    }
};

// Plain Box2D with the same delivery: every fixture's user data is the id of
// the collider it belongs to plus one (the ground's chains share one); a
// touching pair is a pair of ids with the count of their touching contacts.
class PlainDelivery : public b2ContactListener {
public:
    std::vector<bool> listens;  // by id
    Heard heard;

    uint32_t AddCollider(bool listening) {
        listens.push_back(listening);
        return static_cast<uint32_t>(listens.size());
    }
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }

    // After the step: begins, a stay for every touching pair, ends, each to
    // the listening sides.
    void Deliver() {
        begun_.clear();
        ended_.clear();
        for (const Event& e : events_) {
            uint64_t key = Key(e.a, e.b);
            auto it = index_.find(key);
            if (e.begin) {
                if (it != index_.end()) {
                    ++pairs_[it->second].contacts;
                    continue;
                }
                index_[key] = static_cast<uint32_t>(pairs_.size());
                pairs_.push_back({e.a, e.b, 1});
                begun_.push_back(key);
            } else if (it != index_.end() && --pairs_[it->second].contacts == 0) {
                Pair p = pairs_[it->second];
                Remove(it->second);
                auto b = std::find(begun_.begin(), begun_.end(), key);
                if (b != begun_.end())
                    begun_.erase(b);  // began and ended in one step
                else
                    ended_.push_back(p);
            }
        }
        events_.clear();
        for (uint64_t key : begun_) Hear(pairs_[index_[key]], heard.enters);
        for (const Pair& p : pairs_) Hear(p, heard.stays);
        for (const Pair& p : ended_) Hear(p, heard.leaves);
    }
    size_t touchingPairs() const { return pairs_.size(); }

private:
    struct Event {
        uint32_t a, b;
        bool begin;
    };
    struct Pair {
        uint32_t a, b, contacts;
    };
    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
    }
    void Record(b2Contact* c, bool begin) {
        events_.push_back({static_cast<uint32_t>(c->GetFixtureA()->GetUserData().pointer),
                           static_cast<uint32_t>(c->GetFixtureB()->GetUserData().pointer), begin});
    }
    void Hear(const Pair& p, int64_t& count) {
        if (listens[p.a - 1]) Tell(count);
        if (listens[p.b - 1]) Tell(count);
    }
    // Through a call the compiler cannot see into, as the engine's hooks are.
    [[gnu::noinline]] static void Tell(int64_t& count) {
        ++count;
        asm volatile("" ::: "memory");
    }
    void Remove(uint32_t i) {
        index_.erase(Key(pairs_[i].a, pairs_[i].b));
        if (i + 1 != pairs_.size()) {
            pairs_[i] = pairs_.back();
            index_[Key(pairs_[i].a, pairs_[i].b)] = i;
        }
        pairs_.pop_back();
    }
    std::vector<Event> events_;
    std::vector<Pair> pairs_;
    std::unordered_map<uint64_t, uint32_t> index_;
    std::vector<uint64_t> begun_;
    std::vector<Pair> ended_;
};

struct PlainScene {
    b2World world{b2Vec2(0, -9.81f)};
    PlainDelivery delivery;
    std::vector<Drivable<b2Body>> driven;

    PlainScene(const Layout& layout, bool sleeping) {
        world.SetAllowSleeping(sleeping);
        world.SetContactListener(&delivery);
        if (layout.tiles) {
            glm::vec2 origin;
            std::vector<std::string> rows = TileRows(layout.boxes, &origin);
            b2BodyDef def;
            def.position.Set(origin.x, origin.y);
            b2Body* ground = world.CreateBody(&def);
            uint32_t id = delivery.AddCollider(false);
            for (const auto& loop : TerrainOutlines(rows, 1)) {
                std::vector<b2Vec2> points;
                for (glm::vec2 p : loop) points.push_back({p.x, p.y});
                b2ChainShape chain;
                chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
                b2FixtureDef fd;
                fd.shape = &chain;
                fd.friction = kFriction;
                fd.userData.pointer = id;
                ground->CreateFixture(&fd);
            }
        }
        int walkers = 0;
        for (const Box& s : layout.boxes) {
            if (layout.tiles && s.kind == Box::Ground) continue;
            b2BodyDef def;
            def.type = s.kind == Box::Crate ? b2_dynamicBody : b2_staticBody;
            def.position.Set(s.centre.x, s.centre.y);
            def.gravityScale = s.gravityScale;
            def.fixedRotation = s.fixedRotation;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape poly;
            poly.SetAsBox(s.size.x / 2, s.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &poly;
            fd.friction = s.friction;
            fd.density = s.kind == Box::Crate ? 1.0f : 0.0f;
            fd.isSensor = s.kind == Box::Trigger;
            fd.userData.pointer = delivery.AddCollider(s.listens);
            body->CreateFixture(&fd);
            if (s.kind == Box::Crate && s.mass != s.size.x * s.size.y) {
                // The mass exactly, as the engine sets it.
                b2MassData md;
                body->GetMassData(&md);
                md.I *= s.mass / md.mass;
                md.mass = s.mass;
                body->SetMassData(&md);
            }
            if (s.drive != Box::Still)
                driven.push_back({body, s.drive, s.drive == Box::Walker ? walkers++ : 0});
        }
    }
    [[gnu::noinline]] void Step(int step) {
        for (const auto& d : driven) {
            b2Vec2 v = d.body->GetLinearVelocity();
            glm::vec2 next = Driven(d.drive, d.index, step, {v.x, v.y});
            d.body->SetLinearVelocity({next.x, next.y});
        }
        world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        delivery.Deliver();
    }
};

}  // namespace glowwood::bench
