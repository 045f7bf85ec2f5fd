#pragma once
// The same boxes built twice, once on the engine (bodies, colliders, a
// behaviour counting trigger stays) and once on plain Box2D (a contact
// listener counting the same), so both steps can be timed side by side.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace glowwood::bench {

constexpr float kStep = 0.02f;
constexpr float kFriction = 0.4f;  // the colliders' default

// One box of a workload: centre, size (world units), and what it is.
struct Box {
    enum Kind { Ground, Crate, Trigger };
    glm::vec2 centre;
    glm::vec2 size;
    Kind kind;
};

class StayCounter : public Behaviour {
public:
    static inline int64_t stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

struct EngineScene {
    World world;
    PhysicsWorld& physics;

    EngineScene(const std::vector<Box>& boxes, bool sleeping) : physics(world.System<PhysicsWorld>()) {
        physics.SetSleepingAllowed(sleeping);
        for (const Box& s : boxes) {
            GameObject& o = world.CreateObject(s.kind == Box::Trigger ? "area" : "box");
            o.transform().SetLocalPosition(glm::vec3(s.centre, 0));
            if (s.kind == Box::Crate) o.AddComponent<RigidBody>();
            auto& box = o.AddComponent<BoxCollider>();
            box.size = s.size;
            if (s.kind == Box::Trigger) {
                box.isTrigger = true;
                o.AddComponent<StayCounter>();
            }
        }
        world.RunPending();
    }
};

// What a game on plain Box2D would write to hear stays: each trigger keeps
// how many shapes touch it, and after every step those are handed out.
class PlainCounter : public b2ContactListener {
public:
    std::vector<int> touching;
    int64_t stays = 0;
    void BeginContact(b2Contact* c) override { Add(c, 1); }
    void EndContact(b2Contact* c) override { Add(c, -1); }
    void AfterStep() {
        for (int t : touching) stays += t;
    }

private:
    void Add(b2Contact* c, int d) {
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (f->IsSensor()) touching[f->GetUserData().pointer - 1] += d;
    }
};

struct PlainScene {
    b2World world{b2Vec2(0, -9.81f)};
    PlainCounter counter;

    PlainScene(const std::vector<Box>& boxes, bool sleeping) {
        world.SetAllowSleeping(sleeping);
        world.SetContactListener(&counter);
        for (const Box& s : boxes) {
            b2BodyDef def;
            def.type = s.kind == Box::Crate ? b2_dynamicBody : b2_staticBody;
            def.position.Set(s.centre.x, s.centre.y);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape poly;
            poly.SetAsBox(s.size.x / 2, s.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &poly;
            fd.friction = kFriction;
            fd.density = s.kind == Box::Crate ? 1.0f : 0.0f;
            fd.isSensor = s.kind == Box::Trigger;
            if (fd.isSensor) {
                counter.touching.push_back(0);
                fd.userData.pointer = counter.touching.size();
            }
            body->CreateFixture(&fd);
        }
    }
    void Step() {
        world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        counter.AfterStep();
    }
};

}  // namespace glowwood::bench
