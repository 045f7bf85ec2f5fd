/*
 * Gives physics tests a fixture with a world of its own and a behaviour that records contact
 * hooks. A test builds its scene with the helpers, advances it with Step and then asks the log for
 * counts or step numbers by hook name. Hooks reach only the object that holds the collider, so a
 * log belongs beside the shape it watches, not on a parent with the body.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace glowwood::testing {

// Writes down every contact hook it gets, with the physics step it came in.
class ContactLog : public Behaviour {
public:
    struct Entry {
        std::string hook;
        std::string other;
        int64_t step;
    };
    std::vector<Entry> entries;

    void OnTriggerEnter(Collider& o) override { Add("enter", o); }
    void OnTriggerStay(Collider& o) override { Add("stay", o); }
    void OnTriggerLeave(Collider& o) override { Add("leave", o); }
    void OnCollisionBegin(Collider& o) override { Add("begin", o); }
    void OnCollisionContinue(Collider& o) override { Add("continue", o); }
    void OnCollisionEnd(Collider& o) override { Add("end", o); }

    int Count(std::string_view hook) const {
        int n = 0;
        for (auto& e : entries) n += e.hook == hook;
        return n;
    }
    std::vector<int64_t> Steps(std::string_view hook) const {
        std::vector<int64_t> out;
        for (auto& e : entries)
            if (e.hook == hook) out.push_back(e.step);
        return out;
    }

private:
    void Add(const char* hook, Collider& o) {
        // The step counter goes up only after the hooks have run, so adding one makes the first
        // step 1. The name is copied, which keeps entries readable after the partner is destroyed.
        entries.push_back({hook, o.gameObject().name, world().physicsSteps() + 1});
    }
};

// A world for physics tests: one physics step per Step().
class PhysicsTest : public ::testing::Test {
protected:
    World world;

    PhysicsWorld& physics() { return world.System<PhysicsWorld>(); }
    void Step(int n = 1) {
        // One frame per step, so that destroys, which wait for the end of a frame, take effect
        // between steps.
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }

    GameObject& Object(const std::string& name, glm::vec2 pos, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        // Relative to the parent when there is one.
        o.transform().SetLocalPosition(glm::vec3(pos, 0.0f));
        return o;
    }
    BoxCollider& Box(GameObject& o, glm::vec2 size, bool trigger = false) {
        auto& b = o.AddComponent<BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    RigidBody& Body(GameObject& o, float gravityScale = 1) {
        auto& rb = o.AddComponent<RigidBody>();
        rb.SetGravityScale(gravityScale);
        return rb;
    }
};

}  // namespace glowwood::testing
