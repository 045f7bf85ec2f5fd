#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace glowwood {

class Collider;
class RigidBody;

// The world's 2D physics: one Box2D world, the bodies of the scene's
// RigidBody components and of the colliders that have none, and the contact
// hooks. Nothing is looked at for being the same: transforms set, collider
// fields and layers set, and components added or removed are told as they
// happen, so a body or collider that nothing changed costs no work in a step.
// Each physics step of the frame:
//  1. bodies follow transforms that code (or a moving parent) set since
//     the last step, colliders follow the sizes, scales and layers set;
//  2. Box2D steps (velocity 8, position 3 iterations);
//  3. dynamic and kinematic bodies write their poses back to the transforms;
//  4. contact hooks run: enter/begin, stay/continue for every touching pair,
//     leave/end. Box2D's callbacks only record; no hook runs inside Box2D.
class PhysicsWorld : public WorldSystem, public ObjectWatcher {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr int kLayers = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void PhysicsStep(float step) override;

    glm::vec2 gravity() const;
    void SetGravity(glm::vec2 g);
    bool sleepingAllowed() const;
    void SetSleepingAllowed(bool allowed);

    // Which layers collide (all, by default). Symmetric; layers 0 to 31.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // The layers that `layer` collides with, as bits (1 << layer).
    uint32_t LayerCollisionMask(int layer) const;

    // Whether any enabled collider on the layers of `layerMask` (bit
    // 1 << object layer) overlaps the circle. Triggers count.
    bool OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask = kAllLayers) const;
    // The same, filling `results` (cleared first) with every such collider;
    // returns how many. The pointers are good until the end of the frame.
    size_t OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask,
                         std::vector<Collider*>& results) const;
    std::vector<Collider*> OverlapCircleAll(glm::vec2 point, float radius,
                                            uint32_t layerMask = kAllLayers) const;

    // Moves bodies to transforms changed since the last step, right away.
    // The step does this itself; queries made after moving things by code in
    // the same frame may call it first.
    void SyncTransforms();

    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size() - freeColliders_.size(); }
    // Pairs of colliders touching now.
    size_t touchingPairs() const { return pairs_.size(); }
    // How many times a collider's shape was remade since the world began.
    size_t reshapes() const { return reshapes_; }
    // Colliders looked at again (a field set, or moved by code) since the
    // world began.
    size_t updates() const { return updates_; }

    // Timing of the steps (--timing): off by default; while on, each step's
    // wall time is added up.
    struct StepTimes {
        int64_t steps = 0;
        double totalMs = 0;
        double longestMs = 0;
    };
    void SetTiming(bool on) { timing_ = on; }
    const StepTimes& stepTimes() const { return stepTimes_; }
    b2World& box2d() { return *b2_; }

private:
    friend class RigidBody;
    friend class Collider;
    class Recorder;
    class Query;

    // One Box2D body and the object whose transform it follows.
    struct BodySlot {
        b2Body* body = nullptr;
        GameObject* object = nullptr;
        glm::vec2 pos{0};  // pose physics last set or wrote
        float angle = 0;
        bool moves = false;          // dynamic or kinematic: writes its pose back
        bool warned = false;         // told once that its transform is not a number
        uint64_t stamp = 0;          // its object's transform stamp when physics wrote it back
        RigidBody* rigid = nullptr;  // null: a collider's own static body
        Collider* owner = nullptr;   // the collider of an own static body
    };
    // The values a collider's fixture was made from; every step compares
    // the collider's fields and its object's layer with them.
    struct Applied {
        glm::vec2 offset{0};
        glm::vec2 size{0};      // box size, or (radius, 0)
        uint64_t revision = 0;  // a chain's loops
        float friction = 0;
        float bounciness = 0;
        int layer = 0;
        bool isTrigger = false;
        // The shape is one Box2D cannot take (see ShapeProblem): its fixture
        // is a speck that touches nothing, weighs nothing and no query finds.
        bool leftOut = false;
    };
    // A shape in its body's frame: centre and the two half edges of a box
    // (signs made canonical, so a mirrored box compares equal), centre and
    // radius of a circle, or the origin and axes of a chain's loops.
    struct Geometry {
        glm::vec2 centre{0};
        glm::vec2 edgeX{0};
        glm::vec2 edgeY{0};
        float radius = 0;
    };
    // A collider in physics, in the parts the contact loops read. Slots are
    // stable while a collider is in; the generation tells a collider that
    // left (and maybe came back) apart.
    struct ColliderSlot {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        uint32_t gen = 0;
        // The one behaviour of its object that hears contacts, when there
        // is just one (most often); else null, and hearers_ has them.
        Behaviour* hearer = nullptr;
        // The contact hooks its object's behaviours have, all of them
        // together: a pair whose sides have none for a hook is skipped.
        uint8_t hooks = 0;
        bool changed = false;  // in changed_: to be looked at again before the step
        bool moved = false;    // and its place on its body too
    };
    // A behaviour of a collider's object that has contact hooks, and which.
    struct Hearer {
        Behaviour* behaviour;
        uint8_t hooks;
    };
    // The part read when something changed.
    struct ColliderInfo {
        Applied applied;
        Geometry geometry;
        uint64_t chainSig = 0;   // the parents up to the body, to notice re-parenting
        int ownBody = -1;        // slot of the static body of its own
        // Its fixtures: one, or one for each loop of a chain.
        std::vector<b2Fixture*> fixtures;
        Ref<Collider> gone;  // kept readable for the partners' leave hooks
        Ref<GameObject> goneObject;
    };
    struct Pair {
        uint32_t a, genA, b, genB;
        bool trigger;
        bool announced;  // its enter/begin hooks ran
        // Box2D contacts touching between the two (a shape against the
        // edges of a chain makes one for each edge near it).
        uint32_t contacts = 1;
    };
    struct Event {
        uint32_t a, genA, b, genB;
        bool begin;
        bool trigger;
    };
    struct Farewell {
        uint32_t receiver, receiverGen;
        Ref<Collider> other;
        Ref<GameObject> otherObject;
        bool trigger;
    };

public:
    enum class Hook : uint8_t { Enter, Stay, Leave };

private:
    // Bodies (RigidBody and Collider call these).
    int AddBody(b2Body* body, GameObject& object, RigidBody* rigid, Collider* owner);
    void RemoveBody(int index);
    // A body turned static, or no longer: whether it writes its pose back.
    void SetMoves(int index, bool moves);
    BodySlot& Slot(int index) { return bodies_[static_cast<size_t>(index)]; }
    b2Body* CreateBody(GameObject& object, int type, const RigidBody* settings);
    // A RigidBody woke: colliders below it that have no nearer body join it.
    void Adopt(RigidBody& rb);
    // A RigidBody goes: its colliders leave with it or move to another body.
    void ReleaseBody(RigidBody& rb);

    // Colliders.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    // Moves a collider to the body it belongs to now (a RigidBody came or
    // went, or its object was moved under another parent).
    void Rehome(Collider& c, RigidBody* exclude);
    RigidBody* FindRigidBody(const GameObject& object, const RigidBody* exclude) const;
    void AttachFixture(Collider& c, RigidBody* exclude, bool rehoming);
    void DetachFixture(Collider& c, bool silent);
    // Applies what was set on the collider; with `moved`, its place on its
    // body (and the body it belongs to) is looked at too.
    void UpdateCollider(Collider& c, bool moved);
    // The objects from the collider's up to its body's, to notice re-parenting.
    static uint64_t ChainSignature(const Collider& c);
    static Applied CurrentValues(const Collider& c, std::string* problem);
    static Geometry ComputeGeometry(const Collider& c, const Applied& a);
    // Why the shape cannot go into Box2D (a size or radius not above 0 or
    // too large, a scale that flattens it, a shear that squashes it), or "".
    static std::string ShapeProblem(const Collider& c, const Geometry& g);
    static void Warn(const Collider& c, const std::string& problem);
    static bool Finite(const Geometry& g);
    // Works out who on the collider's object hears its contacts.
    void FindHearers(uint32_t slot);
    ColliderInfo& Info(const Collider& c);
    void Reshape(Collider& c);
    static void WriteShape(const Collider& c, const Geometry& g, b2Shape& shape);
    BodySlot& BodyOf(const Collider& c);

    // Told by the world and the colliders.
    void ComponentsChanged(GameObject& object) override;
    void LayerChanged(GameObject& object) override;
    void FieldsChanged(Collider& c);
    void MarkChanged(uint32_t slot, bool moved);

    // Per step.
    // Bodies follow the transforms set since the last step; the colliders
    // below them are marked to be looked at.
    void FollowMoves();
    void FollowBody(int slot);
    // The colliders marked since the last step are brought up to date.
    void ApplyChanges();
    void WriteBack();
    void DeliverContacts();
    void FoldEvents();
    void PurgeDeadPairs();
    void DeliverFarewells();
    void Deliver(uint32_t receiver, Collider& other, Hook hook, bool trigger);
    void DeliverPair(const Pair& p, Hook hook);
    // The same, with the hook known: the hearers of one side, both sides.
    template <Hook hook, bool trigger>
    void Tell(uint32_t receiver, Collider& other);
    template <Hook hook, bool trigger>
    void TellAll(uint32_t receiver, Collider& other);
    template <Hook hook, bool trigger>
    void TellPair(const Pair& p);
    Collider* ColliderAt(uint32_t slot) const {
        const ColliderSlot& s = colliders_[slot];
        return s.collider ? s.collider : info_[slot].gone.get();
    }
    bool Live(uint32_t slot, uint32_t gen) const {
        const ColliderSlot& s = colliders_[slot];
        return s.gen == gen && s.collider;
    }
    void RemovePairAt(size_t i);
    static uint64_t PairKey(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
    }
    void ApplyLayerFilters();
    bool QueryFine(glm::vec2 point, float radius) const;
    // Whether `point` lies inside the loops of the chain collider in `slot`.
    bool InsideChain(uint32_t slot, glm::vec2 point) const;

    std::unique_ptr<b2World> b2_;
    std::unique_ptr<Recorder> recorder_;
    std::array<uint32_t, kLayers> layerMasks_;

    std::vector<BodySlot> bodies_;
    // The dynamic and kinematic bodies, for the write-back: compact, so that a
    // step over sleeping ones reads little more than their awake flags.
    struct Mover {
        b2Body* body;
        int slot;
        bool wasAwake;
    };
    std::vector<Mover> movers_;
    std::vector<ColliderSlot> colliders_;
    std::vector<std::vector<Hearer>> hearers_;
    std::vector<ColliderInfo> info_;
    std::vector<uint32_t> freeColliders_;
    std::vector<uint32_t> deadColliders_;
    std::vector<uint32_t> chains_;  // slots of the chain colliders in physics

    std::vector<Pair> pairs_;
    std::unordered_map<uint64_t, uint32_t> pairIndex_;
    std::vector<Event> events_;    // recorded by Box2D's callbacks
    std::vector<Event> folding_;   // the batch being folded
    std::vector<uint64_t> begun_;  // pairs that began this step (keys)
    std::vector<Pair> ended_;      // pairs that ended this step
    std::vector<Farewell> farewells_;
    std::vector<Farewell> delivering_;
    std::vector<RigidBody*> moves_;  // kinematic MovePosition targets for the next step
    std::vector<uint32_t> changed_;  // colliders to look at again, with their generation
    std::vector<uint32_t> changedGen_;
    std::vector<GameObject*> moved_;  // objects moved since the last step (World::TakeMoved)
    std::vector<GameObject*> walk_;

    uint64_t step_ = 0;
    size_t reshapes_ = 0;
    size_t updates_ = 0;
    StepTimes stepTimes_;
    bool timing_ = false;
    mutable bool warnedQuery_ = false;
};

}  // namespace glowwood
