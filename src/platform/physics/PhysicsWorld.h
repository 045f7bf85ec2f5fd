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
// hooks. Each physics step of the frame:
//  1. bodies follow transforms that code (or a moving parent) changed since
//     the last step, colliders follow changed sizes, scales and layers;
//  2. Box2D steps (velocity 8, position 3 iterations);
//  3. dynamic and kinematic bodies write their poses back to the transforms;
//  4. contact hooks run: enter/begin, stay/continue for every touching pair,
//     leave/end. Box2D's callbacks only record; no hook runs inside Box2D.
class PhysicsWorld : public WorldSystem {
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
        bool moves = false;  // dynamic or kinematic: writes its pose back
        bool wasAwake = true;
        bool warned = false;         // told once that its transform is not a number
        uint64_t stamp = 0;          // newest transform stamp of the chain already followed
        uint64_t movedStep = 0;      // the step in which code last moved it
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
    // A collider in physics, in the parts each step reads. Slots are stable
    // while a collider is in; the generation tells a collider that left (and
    // maybe came back) apart.
    // The bits of the fields as a step last saw them: compared bit for bit,
    // so a value that is not a number does not look changed every step.
    struct Seen {
        uint64_t offset = 0;
        uint64_t size = 0;  // box size, or (radius, 0)
        uint32_t friction = 0;
        uint32_t bounciness = 0;
        int32_t layer = 0;
        bool isTrigger = false;
        bool operator==(const Seen&) const = default;
    };
    // Small, for the contact loops: a touching pair reads two of these.
    struct ColliderSlot {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        uint32_t gen = 0;
        // The object has components other than physics ones: bodies and
        // shapes have no hooks, so an object with nothing else is skipped.
        bool listens = false;
    };
    // What the step compares the collider with.
    struct Watch {
        Seen seen;
        uint32_t componentCount = 0;  // components when `listens` was worked out
    };
    // The part read when something changed.
    struct ColliderInfo {
        Applied applied;
        Geometry geometry;
        uint64_t seenStamp = 0;  // newest stamp below the body already followed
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
    enum class Hook : uint8_t { Enter, Stay, Leave };

    // Bodies (RigidBody and Collider call these).
    int AddBody(b2Body* body, GameObject& object, RigidBody* rigid, Collider* owner);
    void RemoveBody(int index);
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
    void UpdateCollider(Collider& c, bool transformsChanged);
    static Seen Look(const Collider& c, int layer);
    static bool Unchanged(const Collider& c, int layer, const Seen& v);
    static Applied CurrentValues(const Collider& c, std::string* problem);
    static Geometry ComputeGeometry(const Collider& c, const Applied& a);
    // Why the shape cannot go into Box2D (a size or radius not above 0 or
    // too large, a scale that flattens it, a shear that squashes it), or "".
    static std::string ShapeProblem(const Collider& c, const Geometry& g);
    static void Warn(const Collider& c, const std::string& problem);
    static bool Finite(const Geometry& g);
    void RefreshListens(uint32_t slot);
    ColliderInfo& Info(const Collider& c);
    void Reshape(Collider& c);
    static void WriteShape(const Collider& c, const Geometry& g, b2Shape& shape);
    BodySlot& BodyOf(const Collider& c);

    // Per step.
    bool TransformsChanged();
    void MarkTransforms();
    void SyncBodies(bool transformsChanged);
    void WriteBack();
    void DeliverContacts();
    void FoldEvents();
    void PurgeDeadPairs();
    void DeliverFarewells();
    void Deliver(uint32_t receiver, Collider& other, Hook hook, bool trigger);
    void DeliverPair(const Pair& p, Hook hook);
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
    std::vector<ColliderSlot> colliders_;
    std::vector<Watch> watch_;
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

    // Every transform change anywhere raises one counter; a private
    // transform reads it, so a step can tell that nothing moved at all.
    GameObject clock_;
    uint64_t markedStamp_ = 0;
    uint64_t step_ = 0;
    size_t reshapes_ = 0;
    mutable bool warnedQuery_ = false;
    bool forceSync_ = false;  // a body that moved carries children: follow them next step
};

}  // namespace glowwood
