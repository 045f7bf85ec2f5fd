#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ChainCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

namespace {

constexpr float kMinExtent = 0.001f;  // the smallest half size or radius a shape gets
constexpr float kTwoPi = 6.28318530718f;

bool NearValue(float a, float b) {
    return std::abs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::abs(a), std::abs(b)));
}

bool NearAngle(float a, float b) {
    return std::abs(std::remainder(a - b, kTwoPi)) <= 1e-5f;
}

int ClampLayer(int layer) {
    return layer < 0 || layer >= PhysicsWorld::kLayers ? 0 : layer;
}

// Turns a transform about the screen axis by `delta` in world terms, to
// the body's rotation `to`.
void Turn(Transform& t, float delta, const b2Rot& to) {
    glm::quat q = t.localRotation();
    Transform* parent = t.parent();
    if (!parent && q.x == 0 && q.y == 0) {
        // A plain turn about the screen axis: set it outright, so no error
        // builds up over many steps; the half angle comes from the cosine
        // and sine Box2D already has.
        float w = std::sqrt(std::max(0.0f, 0.5f * (1.0f + to.c)));
        float z = std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - to.c))), to.s);
        t.SetLocalRotation(glm::quat(w, 0, 0, z));
        return;
    }
    if (parent) {
        glm::mat4 m = parent->LocalToWorld();
        if (m[0][0] * m[1][1] - m[0][1] * m[1][0] < 0) delta = -delta;  // a mirrored parent
    }
    t.SetLocalRotation(glm::angleAxis(delta, glm::vec3(0, 0, 1)) * q);
}

// A half edge with its sign made canonical: a box is the same box with
// either sign, so a mirrored box compares equal to the plain one.
glm::vec2 Canonical(glm::vec2 e) {
    if (e.x < 0 || (e.x == 0 && e.y < 0)) return -e;
    return e;
}

bool Close(glm::vec2 a, glm::vec2 b) {
    return NearValue(a.x, b.x) && NearValue(a.y, b.y);
}

// The angle of a world matrix's frame as Transform::angle2D reports it.
float FrameAngle(const glm::mat4& m) {
    glm::vec2 x(m[0][0], m[0][1]);
    glm::vec2 y(m[1][0], m[1][1]);
    if (x.x * y.y - x.y * y.x < 0) return std::atan2(-y.x, y.y);
    return std::atan2(x.y, x.x);
}

glm::vec2 ShapeSize(const Collider& c) {
    switch (c.kind()) {
        case Collider::Kind::Box:
            return static_cast<const BoxCollider&>(c).size.get();
        case Collider::Kind::Circle:
            return {static_cast<const CircleCollider&>(c).radius.get(), 0.0f};
        default:
            return {0.0f, 0.0f};  // a chain's size is its loops (their revision)
    }
}

const char* KindName(Collider::Kind k) {
    switch (k) {
        case Collider::Kind::Box:
            return "BoxCollider";
        case Collider::Kind::Circle:
            return "CircleCollider";
        default:
            return "ChainCollider";
    }
}

// The corners of a chain's loop in its body's frame: the loop's points
// through the collider's place (centre and the two axes of its frame).
b2Vec2 ChainPoint(const glm::vec2& centre, const glm::vec2& ex, const glm::vec2& ey, glm::vec2 p) {
    glm::vec2 q = centre + ex * p.x + ey * p.y;
    return {q.x, q.y};
}

}  // namespace

PhysicsWorld::Applied PhysicsWorld::CurrentValues(const Collider& c, std::string* problem) {
    Applied a;
    a.offset = c.offset;
    a.size = ShapeSize(c);
    a.friction = c.friction;
    a.bounciness = c.bounciness;
    a.layer = c.gameObject().layer;
    a.isTrigger = c.isTrigger;
    if (c.kind() == Collider::Kind::Chain)
        a.revision = static_cast<const ChainCollider&>(c).revision();
    // Values Box2D cannot take are made harmless (and told once, by the caller).
    auto finite = [](glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    auto number = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    std::string why;
    auto text = [](glm::vec2 v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]";
    };
    if (!finite(a.offset)) {
        why = "offset " + text(a.offset) + " is not a pair of numbers; using [0, 0]";
        a.offset = glm::vec2(0.0f);
    }
    // A size Box2D cannot take leaves the shape out (ShapeProblem); the
    // geometry is still worked out from a harmless one.
    a.size = {std::abs(number(a.size.x)), std::abs(number(a.size.y))};
    if (!(a.friction >= 0 && std::isfinite(a.friction))) {
        why = "friction " + std::to_string(a.friction) + " must be 0 or more; using 0.4";
        a.friction = 0.4f;
    }
    if (!(a.bounciness >= 0 && std::isfinite(a.bounciness))) {
        why = "bounciness " + std::to_string(a.bounciness) + " must be 0 or more; using 0";
        a.bounciness = 0;
    }
    if (a.layer < 0 || a.layer >= kLayers)
        why = "its object's layer " + std::to_string(a.layer) + " is not 0 to 31; using 0";
    if (problem) *problem = std::move(why);
    return a;
}

void PhysicsWorld::Warn(const Collider& c, const std::string& problem) {
    const char* kind = KindName(c.kind());
    // The object by its path from the root, and the scene it is in.
    std::string path;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        path = path.empty() ? o->name : o->name + "/" + path;
    const std::string& scene = c.gameObject().world().SceneName();
    Log::Line(std::string(kind) + " on \"" + path + "\"" +
              (scene.empty() ? std::string() : " in scene \"" + scene + "\"") + ": " + problem);
}

std::string PhysicsWorld::ShapeProblem(const Collider& c, const Geometry& g) {
    std::string why;
    if (c.kind() == Collider::Kind::Box) {
        why = Collider::SizeProblem(static_cast<const BoxCollider&>(c).size.get());
    } else if (c.kind() == Collider::Kind::Circle) {
        why = Collider::RadiusProblem(static_cast<const CircleCollider&>(c).radius.get());
    } else {
        const auto& loops = static_cast<const ChainCollider&>(c).loops();
        why = loops.empty() ? "it has no loops" : ChainCollider::LoopsProblem(loops);
    }
    if (!why.empty()) return why;
    // A scale or turn that is not a number leaves no shape at all; a
    // position that is not one is the body's to tell (it stays where it was).
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        const glm::vec3 k = o->transform().localScale();
        const glm::quat q = o->transform().localRotation();
        if (!std::isfinite(k.x) || !std::isfinite(k.y) || !std::isfinite(q.x) ||
            !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
            return "its transform (a scale or turn, its own or a parent's) is not a number";
    }
    if (!Finite(g)) return "";
    constexpr float kFlat = 1e-6f;
    constexpr float kFar = 2 * Collider::kMaxSize;
    if (std::isfinite(g.centre.x) && std::isfinite(g.centre.y) &&
        (std::abs(g.centre.x) > kFar || std::abs(g.centre.y) > kFar))
        return "it sits more than 200000 away from its body (offset and scales)";
    if (c.kind() == Collider::Kind::Chain) {
        // Every edge as Box2D gets it: long enough, and not too far out.
        for (const auto& loop : static_cast<const ChainCollider&>(c).loops())
            for (size_t k = 0; k < loop.size(); ++k) {
                b2Vec2 p = ChainPoint(g.centre, g.edgeX, g.edgeY, loop[k]);
                b2Vec2 q = ChainPoint(g.centre, g.edgeX, g.edgeY, loop[(k + 1) % loop.size()]);
                if (std::abs(p.x) > kFar || std::abs(p.y) > kFar)
                    return "scaled, it reaches more than 200000 away from its body";
                if (!(b2Distance(p, q) >= ChainCollider::kMinEdge))
                    return "a scale (its object's or a parent's) makes an edge shorter than 0.01";
            }
        return "";
    }
    if (c.kind() == Collider::Kind::Circle) {
        if (g.radius < kFlat) return "a scale of 0 (its object's or a parent's) makes it a point";
        if (g.radius > Collider::kMaxSize) return "scaled, its radius is above 100000";
        return "";
    }
    float hx = glm::length(g.edgeX), hy = glm::length(g.edgeY);
    if (hx < kFlat || hy < kFlat) return "a scale of 0 (its object's or a parent's) makes it flat";
    if (hx > Collider::kMaxSize / 2 || hy > Collider::kMaxSize / 2)
        return "scaled, it is more than 100000 across";
    // A box sheared into a parallelogram goes to Box2D as a polygon, whose
    // corners Box2D merges when they are closer than its welding distance
    // (half of b2_linearSlop) and which needs an area: otherwise Box2D stops
    // the game or makes a wrong shape.
    if (std::abs(glm::dot(g.edgeX, g.edgeY)) > 1e-5f * hx * hy) {
        constexpr float kWeld = 0.01f;  // twice Box2D's welding distance, as a margin
        float cross = g.edgeX.x * g.edgeY.y - g.edgeX.y * g.edgeY.x;
        float shortest =
            2 * std::min({hx, hy, glm::length(g.edgeX + g.edgeY), glm::length(g.edgeX - g.edgeY)});
        if (shortest < kWeld || 4 * std::abs(cross) < kWeld * kWeld)
            return "its parents' scales and turns shear it flat";
    }
    return "";
}

bool PhysicsWorld::Finite(const Geometry& g) {
    return std::isfinite(g.centre.x) && std::isfinite(g.centre.y) && std::isfinite(g.edgeX.x) &&
           std::isfinite(g.edgeX.y) && std::isfinite(g.edgeY.x) && std::isfinite(g.edgeY.y) &&
           std::isfinite(g.radius);
}

PhysicsWorld::Geometry PhysicsWorld::ComputeGeometry(const Collider& c, const Applied& a) {
    const GameObject& self = c.gameObject();
    const GameObject& body = c.attached_ ? c.attached_->gameObject() : self;
    glm::mat4 m = self.transform().LocalToWorld();
    glm::mat2 linear(m[0][0], m[0][1], m[1][0], m[1][1]);
    glm::vec2 origin(0.0f);
    float angle;
    if (&body == &self) {
        angle = FrameAngle(m);
    } else {
        glm::mat4 b = body.transform().LocalToWorld();
        angle = FrameAngle(b);
        origin = glm::vec2(m[3]) - glm::vec2(b[3]);
    }
    // Into the body's frame: undo its turn.
    float cs = std::cos(-angle), sn = std::sin(-angle);
    glm::mat2 unturn(cs, sn, -sn, cs);
    linear = unturn * linear;
    origin = unturn * origin;

    Geometry g;
    g.centre = linear * a.offset + origin;
    glm::vec2 size = a.size;
    if (c.kind_ == Collider::Kind::Box) {
        g.edgeX = Canonical(linear[0] * (std::abs(size.x) * 0.5f));
        g.edgeY = Canonical(linear[1] * (std::abs(size.y) * 0.5f));
    } else if (c.kind_ == Collider::Kind::Chain) {
        // The loops' frame as it is: mirrored, a loop runs the other way.
        g.edgeX = linear[0];
        g.edgeY = linear[1];
    } else {
        g.radius = std::abs(size.x) * std::max(glm::length(linear[0]), glm::length(linear[1]));
    }
    return g;
}

// Box2D's contact callbacks: they only write down what began and ended.
// The filter asks the layer matrix (Box2D's own filter bits have room for
// 16 layers only; the game has 32).
class PhysicsWorld::Recorder : public b2ContactListener, public b2ContactFilter {
public:
    explicit Recorder(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        uintptr_t a = fa->GetUserData().pointer;
        uintptr_t b = fb->GetUserData().pointer;
        if (!a || !b) return false;
        if (w_.info_[a - 1].applied.leftOut || w_.info_[b - 1].applied.leftOut) return false;
        int la = ClampLayer(w_.info_[a - 1].applied.layer);
        int lb = ClampLayer(w_.info_[b - 1].applied.layer);
        return (w_.layerMasks_[static_cast<size_t>(la)] >> lb) & 1u;
    }

private:
    void Record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        uintptr_t a = fa->GetUserData().pointer;
        uintptr_t b = fb->GetUserData().pointer;
        if (!a || !b) return;  // a collider leaving physics ends its contacts itself
        uint32_t sa = static_cast<uint32_t>(a - 1), sb = static_cast<uint32_t>(b - 1);
        w_.events_.push_back({sa, w_.colliders_[sa].gen, sb, w_.colliders_[sb].gen, begin,
                              fa->IsSensor() || fb->IsSensor()});
    }
    PhysicsWorld& w_;
};

namespace {

// The distance from `p` to the nearest edge of a chain, both in the frame
// of its body.
float DistanceToChain(const b2ChainShape& chain, b2Vec2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (int32 i = 0; i + 1 < chain.m_count; ++i) {
        b2Vec2 a = chain.m_vertices[i], e = chain.m_vertices[i + 1] - a;
        float len2 = b2Dot(e, e);
        float t = len2 > 0 ? std::clamp(b2Dot(p - a, e) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, b2Distance(p, a + t * e));
    }
    return best;
}

// Whether a ray from `p` to the right crosses the chain an odd number of
// times.
bool CrossesOdd(const b2ChainShape& chain, b2Vec2 p) {
    bool odd = false;
    for (int32 i = 0; i + 1 < chain.m_count; ++i) {
        b2Vec2 a = chain.m_vertices[i], b = chain.m_vertices[i + 1];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            odd = !odd;
    }
    return odd;
}

}  // namespace

// Collects the colliders a circle overlaps.
class PhysicsWorld::Query : public b2QueryCallback {
public:
    Query(const PhysicsWorld& w, glm::vec2 point, float radius, uint32_t mask,
          std::vector<Collider*>* out)
        : w_(w), point_(point.x, point.y), radius_(radius), mask_(mask), out_(out) {}

    bool ReportFixture(b2Fixture* f) override {
        uintptr_t u = f->GetUserData().pointer;
        if (!u) return true;
        Collider* c = w_.colliders_[u - 1].collider;
        if (!c || w_.info_[u - 1].applied.leftOut ||
            !(mask_ & (1u << ClampLayer(c->gameObject().layer))))
            return true;
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_chain) {
            // A fixture of a chain comes once for every edge near the
            // circle; one test of all its edges answers for it.
            if (out_ && std::find(out_->begin(), out_->end(), c) != out_->end()) return true;
            if (DistanceToChain(static_cast<const b2ChainShape&>(*shape),
                                b2MulT(f->GetBody()->GetTransform(), point_)) > radius_)
                return true;
            hit = true;
            if (!out_) return false;
            out_->push_back(c);
            return true;
        }
        b2DistanceInput in;
        in.proxyA.Set(&point_, 1, 0.0f);
        in.proxyB.Set(shape, 0);
        in.transformA.SetIdentity();
        in.transformB = f->GetBody()->GetTransform();
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        // Distances are to the core shapes: a box's own edges, a circle's centre.
        float reach = radius_ + (shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f);
        if (out.distance > reach) return true;
        hit = true;
        if (!out_) return false;
        out_->push_back(c);
        return true;
    }

    bool hit = false;

private:
    const PhysicsWorld& w_;
    b2Vec2 point_;
    float radius_;
    uint32_t mask_;
    std::vector<Collider*>* out_;
};

PhysicsWorld::PhysicsWorld(World& world)
    : WorldSystem(world),
      b2_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      recorder_(std::make_unique<Recorder>(*this)) {
    world.SetWatcher(this);
    b2_->SetContactListener(recorder_.get());
    b2_->SetContactFilter(recorder_.get());
    layerMasks_.fill(kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left before the world goes; make sure
    // none keeps pointers into the Box2D world.
    for (ColliderSlot& s : colliders_) {
        if (!s.collider) continue;
        s.collider->slot_ = -1;
        s.collider->fixture_ = nullptr;
        s.collider->attached_ = nullptr;
        s.collider->world_ = nullptr;
    }
    for (BodySlot& b : bodies_) {
        if (!b.rigid) continue;
        b.rigid->body_ = nullptr;
        b.rigid->slot_ = -1;
        b.rigid->world_ = nullptr;
        b.rigid->colliders_.clear();
        b.rigid->moving_ = false;
    }
    b2_->SetContactListener(nullptr);
    b2_->SetContactFilter(nullptr);
    world().SetWatcher(nullptr);
}

// ---- settings ---------------------------------------------------------------

glm::vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = b2_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(glm::vec2 g) {
    b2_->SetGravity(b2Vec2(g.x, g.y));
}

bool PhysicsWorld::sleepingAllowed() const {
    return b2_->GetAllowSleeping();
}

void PhysicsWorld::SetSleepingAllowed(bool allowed) {
    b2_->SetAllowSleeping(allowed);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) {
        Log::Line("physics: SetLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                  "): layers are 0 to 31");
        return;
    }
    auto set = [collide](uint32_t& mask, int bit) {
        if (collide)
            mask |= 1u << bit;
        else
            mask &= ~(1u << bit);
    };
    set(layerMasks_[a], b);
    set(layerMasks_[b], a);
    ApplyLayerFilters();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (LayerCollisionMask(a) >> ClampLayer(b)) & 1u;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layerMasks_[ClampLayer(layer)];
}

void PhysicsWorld::ApplyLayerFilters() {
    // Contacts that may no longer be are looked at again, and pairs that may
    // now be are searched for, in the next step.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider)
            for (b2Fixture* f : info_[i].fixtures) f->Refilter();
}

// ---- queries ----------------------------------------------------------------

bool PhysicsWorld::QueryFine(glm::vec2 point, float radius) const {
    if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(radius)) return true;
    if (!warnedQuery_)
        Log::Line(
            "physics: OverlapCircle with a point or radius that is not a number; "
            "such queries find nothing");
    warnedQuery_ = true;
    return false;
}

bool PhysicsWorld::InsideChain(uint32_t slot, glm::vec2 point) const {
    // Inside when the loops (outlines and the holes in them) are crossed an
    // odd number of times in all.
    bool inside = false;
    for (const b2Fixture* f : info_[slot].fixtures) {
        if (f->GetShape()->GetType() != b2Shape::e_chain) continue;
        b2Vec2 local = b2MulT(f->GetBody()->GetTransform(), b2Vec2(point.x, point.y));
        if (CrossesOdd(static_cast<const b2ChainShape&>(*f->GetShape()), local)) inside = !inside;
    }
    return inside;
}

bool PhysicsWorld::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask) const {
    if (!QueryFine(point, radius)) return false;
    Query q(*this, point, radius, layerMask, nullptr);
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - radius, point.y - radius);
    box.upperBound = b2Vec2(point.x + radius, point.y + radius);
    b2_->QueryAABB(&q, box);
    if (q.hit) return true;
    // A circle deep inside a chain's ground is near none of its edges.
    for (uint32_t s : chains_) {
        const Collider* c = colliders_[s].collider;
        if (c && !info_[s].applied.leftOut &&
            (layerMask & (1u << ClampLayer(c->gameObject().layer))) && InsideChain(s, point))
            return true;
    }
    return false;
}

size_t PhysicsWorld::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask,
                                   std::vector<Collider*>& results) const {
    results.clear();
    if (!QueryFine(point, radius)) return 0;
    Query q(*this, point, radius, layerMask, &results);
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - radius, point.y - radius);
    box.upperBound = b2Vec2(point.x + radius, point.y + radius);
    b2_->QueryAABB(&q, box);
    for (uint32_t s : chains_) {
        Collider* c = colliders_[s].collider;
        if (c && !info_[s].applied.leftOut &&
            (layerMask & (1u << ClampLayer(c->gameObject().layer))) &&
            std::find(results.begin(), results.end(), c) == results.end() && InsideChain(s, point))
            results.push_back(c);
    }
    return results.size();
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(glm::vec2 point, float radius,
                                                      uint32_t layerMask) const {
    std::vector<Collider*> out;
    OverlapCircle(point, radius, layerMask, out);
    return out;
}

// ---- bodies -----------------------------------------------------------------

b2Body* PhysicsWorld::CreateBody(GameObject& object, int type, const RigidBody* settings) {
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(type);
    glm::vec3 p = object.transform().position();
    float angle = object.transform().angle2D();
    // Box2D stops the game on a pose that is not a number.
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle)) {
        def.position.Set(p.x, p.y);
        def.angle = angle;
    } else {
        Log::Line("physics: the transform of \"" + object.name +
                  "\" is not a number; its body starts at [0, 0]");
    }
    if (settings) {
        def.fixedRotation = settings->fixedRotation_;
        def.gravityScale = settings->gravityScale_;
        def.linearDamping = settings->linearDamping_;
    }
    return b2_->CreateBody(&def);
}

int PhysicsWorld::AddBody(b2Body* body, GameObject& object, RigidBody* rigid, Collider* owner) {
    BodySlot s;
    s.body = body;
    s.object = &object;
    s.rigid = rigid;
    s.owner = owner;
    s.pos = {body->GetPosition().x, body->GetPosition().y};
    s.angle = body->GetAngle();
    s.moves = body->GetType() != b2_staticBody;
    bodies_.push_back(s);
    int index = static_cast<int>(bodies_.size() - 1);
    if (s.moves) movers_.push_back({body, index, true});
    world().Watch(object, +1);
    return index;
}

void PhysicsWorld::SetMoves(int index, bool moves) {
    BodySlot& s = Slot(index);
    if (s.moves == moves) return;
    s.moves = moves;
    if (moves)
        movers_.push_back({s.body, index, true});
    else
        std::erase_if(movers_, [index](const Mover& m) { return m.slot == index; });
}

void PhysicsWorld::RemoveBody(int index) {
    size_t i = static_cast<size_t>(index);
    b2_->DestroyBody(bodies_[i].body);
    world().Watch(*bodies_[i].object, -1);
    if (bodies_[i].moves)
        std::erase_if(movers_, [index](const Mover& m) { return m.slot == index; });
    if (i + 1 != bodies_.size()) {
        const int last = static_cast<int>(bodies_.size() - 1);
        for (Mover& m : movers_)
            if (m.slot == last) m.slot = index;
        bodies_[i] = bodies_.back();
        BodySlot& moved = bodies_[i];
        if (moved.rigid)
            moved.rigid->slot_ = index;
        else
            info_[static_cast<size_t>(moved.owner->slot_)].ownBody = index;
    }
    bodies_.pop_back();
}

RigidBody* PhysicsWorld::FindRigidBody(const GameObject& object, const RigidBody* exclude) const {
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components()) {
            if (c->IsDestroyed()) continue;
            // Only a body that has woken counts; one still waking takes the
            // colliders below it when it does (Adopt).
            auto* rb = dynamic_cast<RigidBody*>(c.get());
            if (rb && rb != exclude && rb->body_ && rb->isActiveAndEnabled()) return rb;
        }
    return nullptr;
}

void PhysicsWorld::Adopt(RigidBody& rb) {
    // Depth first over the active part of the subtree.
    std::vector<GameObject*> stack{&rb.gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < o->components().size(); ++i) {
            auto* c = dynamic_cast<Collider*>(o->components()[i].get());
            if (c && c->inPhysics() && c->attached_ != &rb && FindRigidBody(*o, nullptr) == &rb)
                Rehome(*c, nullptr);
        }
        for (GameObject* child : o->children())
            if (child->activeInHierarchy()) stack.push_back(child);
    }
}

void PhysicsWorld::ReleaseBody(RigidBody& rb) {
    // With its object going inactive, the colliders below go too; a body
    // switched off alone hands its colliders on.
    bool goingDown = !rb.gameObject().activeInHierarchy();
    std::vector<Collider*> cols = rb.colliders_;
    for (Collider* c : cols) {
        if (goingDown)
            RemoveCollider(*c);
        else
            Rehome(*c, &rb);
    }
    rb.colliders_.clear();
    b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity();
    RemoveBody(rb.slot_);
    rb.body_ = nullptr;
    rb.slot_ = -1;
    if (rb.moving_) {
        moves_.erase(std::remove(moves_.begin(), moves_.end(), &rb), moves_.end());
        rb.moving_ = false;
    }
}

// ---- colliders --------------------------------------------------------------

PhysicsWorld::BodySlot& PhysicsWorld::BodyOf(const Collider& c) {
    return Slot(c.attached_ ? c.attached_->slot_ : info_[static_cast<size_t>(c.slot_)].ownBody);
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.slot_ >= 0) return;
    c.world_ = this;
    uint32_t s;
    if (!freeColliders_.empty()) {
        s = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        s = static_cast<uint32_t>(colliders_.size());
        colliders_.emplace_back();
        info_.emplace_back();
        hearers_.emplace_back();
    }
    ColliderSlot& slot = colliders_[s];
    slot.collider = &c;
    slot.object = &c.gameObject();
    slot.gen++;
    slot.changed = slot.moved = false;
    c.slot_ = static_cast<int>(s);
    info_[s] = ColliderInfo{};
    if (c.kind_ == Collider::Kind::Chain) chains_.push_back(s);
    world().Watch(c.gameObject(), +1);
    FindHearers(s);
    AttachFixture(c, nullptr, false);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.slot_ < 0) return;
    DetachFixture(c, true);
    // The partners hear of it at the next contact delivery; until then the
    // slot is not reused and the collider stays readable for their hooks.
    ColliderInfo& info = Info(c);
    info.gone = Ref<Collider>(&c);
    info.goneObject = Ref<GameObject>(&c.gameObject());
    colliders_[static_cast<size_t>(c.slot_)].collider = nullptr;
    colliders_[static_cast<size_t>(c.slot_)].hooks = 0;
    colliders_[static_cast<size_t>(c.slot_)].hearer = nullptr;
    hearers_[static_cast<size_t>(c.slot_)].clear();
    world().Watch(c.gameObject(), -1);
    deadColliders_.push_back(static_cast<uint32_t>(c.slot_));
    if (c.kind_ == Collider::Kind::Chain)
        chains_.erase(std::find(chains_.begin(), chains_.end(), static_cast<uint32_t>(c.slot_)));
    c.slot_ = -1;
}

void PhysicsWorld::WriteShape(const Collider& c, const Geometry& given, b2Shape& shape) {
    // A shape left out of physics (or, to be safe, one that is not a number)
    // is a speck at the body's origin.
    Geometry g = Finite(given) && !ShapeProblem(c, given).size() ? given : Geometry{};
    if (c.kind_ != Collider::Kind::Box) {  // a circle, or the speck of a chain left out
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p.Set(g.centre.x, g.centre.y);
        circle.m_radius = std::max(g.radius, kMinExtent);
        return;
    }
    auto& poly = static_cast<b2PolygonShape&>(shape);
    float hx = glm::length(g.edgeX), hy = glm::length(g.edgeY);
    float cross = g.edgeX.x * g.edgeY.y - g.edgeX.y * g.edgeY.x;
    float dot = glm::dot(g.edgeX, g.edgeY);
    b2Vec2 centre(g.centre.x, g.centre.y);
    if (hx < kMinExtent || hy < kMinExtent || std::abs(dot) <= 1e-5f * hx * hy ||
        std::abs(cross) < 1e-6f) {
        float angle = hx > 0 ? std::atan2(g.edgeX.y, g.edgeX.x) : 0.0f;
        poly.SetAsBox(std::max(hx, kMinExtent), std::max(hy, kMinExtent), centre, angle);
        return;
    }
    // Sheared by a non-uniform scale above a turned object: a parallelogram.
    b2Vec2 points[4];
    glm::vec2 corners[4] = {g.centre - g.edgeX - g.edgeY, g.centre + g.edgeX - g.edgeY,
                            g.centre + g.edgeX + g.edgeY, g.centre - g.edgeX + g.edgeY};
    for (int i = 0; i < 4; ++i) points[i].Set(corners[i].x, corners[i].y);
    poly.Set(points, 4);
}

void PhysicsWorld::AttachFixture(Collider& c, RigidBody* exclude, bool rehoming) {
    RigidBody* rb = FindRigidBody(c.gameObject(), exclude);
    b2Body* body;
    if (rb) {
        c.attached_ = rb;
        rb->colliders_.push_back(&c);
        body = rb->body_;
    } else {
        body = CreateBody(c.gameObject(), b2_staticBody, nullptr);
        c.attached_ = nullptr;
        Info(c).ownBody = AddBody(body, c.gameObject(), nullptr, &c);
    }
    ColliderInfo& info = Info(c);
    std::string problem;
    Applied& applied = info.applied = CurrentValues(c, &problem);
    if (!problem.empty() && !rehoming) Warn(c, problem);
    info.geometry = ComputeGeometry(c, applied);
    std::string shapeProblem = ShapeProblem(c, info.geometry);
    applied.leftOut = !shapeProblem.empty();
    if (applied.leftOut && !rehoming) Warn(c, shapeProblem + "; left out of physics");
    // Where the collider sits in the hierarchy, to notice re-parenting.
    info.chainSig = ChainSignature(c);

    b2FixtureDef def;
    def.isSensor = applied.isTrigger || applied.leftOut;  // a sensor weighs nothing
    def.friction = applied.friction;
    def.restitution = applied.bounciness;
    // The body's mass comes from RigidBody::ApplyMass, not from densities.
    def.density = 0;
    def.userData.pointer = static_cast<uintptr_t>(c.slot_) + 1;
    info.fixtures.clear();
    if (c.kind_ == Collider::Kind::Chain && !applied.leftOut) {
        // One chain for each loop; a mirrored frame turns the loops round,
        // so that their edges still push from the open side.
        const Geometry& g = info.geometry;
        bool mirrored = g.edgeX.x * g.edgeY.y - g.edgeX.y * g.edgeY.x < 0;
        std::vector<b2Vec2> points;
        for (const auto& loop : static_cast<const ChainCollider&>(c).loops()) {
            points.clear();
            for (glm::vec2 p : loop) points.push_back(ChainPoint(g.centre, g.edgeX, g.edgeY, p));
            if (mirrored) std::reverse(points.begin(), points.end());
            b2ChainShape chain;
            chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
            def.shape = &chain;
            info.fixtures.push_back(body->CreateFixture(&def));
        }
    } else {
        b2PolygonShape poly;
        b2CircleShape circle;
        b2Shape& shape = c.kind_ == Collider::Kind::Box ? static_cast<b2Shape&>(poly)
                                                        : static_cast<b2Shape&>(circle);
        WriteShape(c, info.geometry, shape);
        def.shape = &shape;
        info.fixtures.push_back(body->CreateFixture(&def));
    }
    c.fixture_ = info.fixtures.front();
    if (rb) rb->ApplyMass();
    // Box2D looks at the contacts of awake bodies only: a fixture attached to
    // a sleeping body (a trigger switched back on) would go unseen until
    // something woke it.
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

void PhysicsWorld::DetachFixture(Collider& c, bool silent) {
    if (!c.fixture_) return;
    // Silent: the collider leaves physics and ends its pairs itself. Else
    // Box2D's end callbacks are heard, and a contact the new fixture makes
    // again in the next step just goes on.
    ColliderInfo& info = Info(c);
    if (silent)
        for (b2Fixture* f : info.fixtures) f->GetUserData().pointer = 0;
    if (RigidBody* rb = c.attached_) {
        for (b2Fixture* f : info.fixtures) rb->body_->DestroyFixture(f);
        auto& list = rb->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        if (rb->isActiveAndEnabled()) rb->ApplyMass();
        c.attached_ = nullptr;
    } else if (info.ownBody >= 0) {
        RemoveBody(info.ownBody);
        Info(c).ownBody = -1;
    }
    Info(c).fixtures.clear();
    c.fixture_ = nullptr;
}

void PhysicsWorld::Rehome(Collider& c, RigidBody* exclude) {
    DetachFixture(c, false);
    AttachFixture(c, exclude, true);
}

void PhysicsWorld::Reshape(Collider& c) {
    ++reshapes_;
    WriteShape(c, Info(c).geometry, *c.fixture_->GetShape());
    b2Body* body = c.fixture_->GetBody();
    // Refresh the broad-phase box and wake whatever may touch it now.
    body->SetTransform(body->GetPosition(), body->GetAngle());
    body->SetAwake(true);
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    if (c.attached_) c.attached_->ApplyMass();
}

void PhysicsWorld::UpdateCollider(Collider& c, bool moved) {
    std::string problem;
    Applied now = CurrentValues(c, &problem);
    const Applied was = Info(c).applied;
    now.leftOut = was.leftOut;  // until the geometry is looked at again
    // Told when the bad value comes, not again while it stays.
    if (!problem.empty() &&
        (now.offset != was.offset || now.size != was.size || now.friction != was.friction ||
         now.bounciness != was.bounciness || now.layer != was.layer))
        Warn(c, problem);
    ColliderInfo& info = Info(c);
    bool geometry =
        now.offset != was.offset || now.size != was.size || now.revision != was.revision;
    if (moved) {
        uint64_t sig = ChainSignature(c);
        if (sig != info.chainSig) {
            // Moved under another parent: maybe onto another body.
            if (FindRigidBody(c.gameObject(), nullptr) != c.attached_) {
                Rehome(c, nullptr);
                return;
            }
            info.chainSig = sig;
        }
        geometry = true;
    }
    if (now.isTrigger != was.isTrigger) {
        // A solid shape turned sensor or back: its contacts end as the one
        // kind and begin again as the other.
        Rehome(c, nullptr);
        return;
    }
    if (now.layer != was.layer) {
        info.applied.layer = now.layer;  // the filter reads it
        for (b2Fixture* f : info.fixtures) f->Refilter();
    }
    if (now.friction != was.friction || now.bounciness != was.bounciness) {
        for (b2Fixture* f : info.fixtures) {
            f->SetFriction(now.friction);
            f->SetRestitution(now.bounciness);
        }
        // Contacts mix the values once when they begin.
        const uintptr_t mine = static_cast<uintptr_t>(c.slot_) + 1;
        for (b2ContactEdge* e = c.fixture_->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (k->GetFixtureA()->GetUserData().pointer != mine &&
                k->GetFixtureB()->GetUserData().pointer != mine)
                continue;
            k->ResetFriction();
            k->ResetRestitution();
        }
    }
    info.applied = now;
    if (geometry) {
        Geometry g = ComputeGeometry(c, now);
        std::string shapeProblem = ShapeProblem(c, g);
        if (shapeProblem.empty() == was.leftOut) {
            // Out of physics or back in: a fresh fixture, so its contacts end
            // or begin and its body's mass follows.
            if (!shapeProblem.empty()) Warn(c, shapeProblem + "; left out of physics");
            Rehome(c, nullptr);
            return;
        }
        if (was.leftOut) return;
        const Geometry& had = info.geometry;
        bool loops = now.revision != was.revision;
        if (Finite(g) &&
            (loops || !(Close(g.centre, had.centre) && Close(g.edgeX, had.edgeX) &&
                        Close(g.edgeY, had.edgeY) && NearValue(g.radius, had.radius)))) {
            info.geometry = g;
            if (c.kind_ == Collider::Kind::Chain) {
                // Chains are made anew: the count of their edges may change.
                ++reshapes_;
                Rehome(c, nullptr);
                return;
            }
            Reshape(c);
        }
    }
}

// ---- the step ---------------------------------------------------------------

uint64_t PhysicsWorld::ChainSignature(const Collider& c) {
    const GameObject* stop = c.attached_ ? &c.attached_->gameObject() : nullptr;
    uint64_t sig = 0;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        sig = sig * 1000003u ^ reinterpret_cast<uintptr_t>(o);
        if (o == stop) break;
    }
    return sig;
}

// ---- what the world and the colliders tell ----------------------------------

void PhysicsWorld::MarkChanged(uint32_t slot, bool moved) {
    ColliderSlot& s = colliders_[slot];
    s.moved = s.moved || moved;
    if (s.changed) return;
    s.changed = true;
    changed_.push_back(slot);
    changedGen_.push_back(s.gen);
}

void PhysicsWorld::FieldsChanged(Collider& c) {
    MarkChanged(static_cast<uint32_t>(c.slot_), false);
}

void PhysicsWorld::LayerChanged(GameObject& object) {
    for (const auto& comp : object.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this && c->slot_ >= 0)
            MarkChanged(static_cast<uint32_t>(c->slot_), false);
}

void PhysicsWorld::ComponentsChanged(GameObject& object) {
    for (const auto& comp : object.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this && c->slot_ >= 0)
            FindHearers(static_cast<uint32_t>(c->slot_));
}

void PhysicsWorld::FindHearers(uint32_t slot) {
    std::vector<Hearer>& list = hearers_[slot];
    list.clear();
    uint8_t hooks = 0;
    for (const auto& comp : colliders_[slot].object->components()) {
        Behaviour* b = comp.get();
        // Bodies and shapes hear nothing.
        if (!b->contactHooks() || b->IsDestroyed() || dynamic_cast<Collider*>(b) ||
            dynamic_cast<RigidBody*>(b))
            continue;
        list.push_back({b, b->contactHooks()});
        hooks |= b->contactHooks();
    }
    colliders_[slot].hooks = hooks;
    colliders_[slot].hearer = list.size() == 1 ? list[0].behaviour : nullptr;
}

// ---- the step ---------------------------------------------------------------

void PhysicsWorld::FollowBody(int index) {
    BodySlot& s = Slot(index);
    Transform& t = s.object->transform();
    glm::vec3 p = t.position();
    float a = t.angle2D();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(a)) {
        if (!s.warned)
            Log::Line("physics: the transform of \"" + s.object->name +
                      "\" is not a number; its body stays where it was");
        s.warned = true;
        return;
    }
    if (NearValue(p.x, s.pos.x) && NearValue(p.y, s.pos.y) && NearAngle(a, s.angle)) return;
    s.body->SetTransform(b2Vec2(p.x, p.y), a);
    if (s.moves) s.body->SetAwake(true);
    s.pos = {p.x, p.y};
    s.angle = a;
}

void PhysicsWorld::FollowMoves() {
    world().TakeMoved(moved_);
    for (GameObject* root : moved_) {
        // A body that only moved where physics put it (it carries something
        // below it): its own shapes stay as they are on it.
        RigidBody* still = nullptr;
        for (const auto& comp : root->components())
            if (auto* rb = ComponentCast<RigidBody>(comp.get());
                rb && rb->world_ == this && rb->body_ && Slot(rb->slot_).moves &&
                Slot(rb->slot_).stamp == root->transform().stamp()) {
                still = rb;
                break;
            }
        walk_.clear();
        walk_.push_back(root);
        while (!walk_.empty()) {
            GameObject* o = walk_.back();
            walk_.pop_back();
            for (GameObject* child : o->children())
                if (child->watchedBelow()) walk_.push_back(child);
            if (!o->watchedParts()) continue;
            for (const auto& comp : o->components()) {
                Behaviour* b = comp.get();
                if (auto* rb = ComponentCast<RigidBody>(b)) {
                    if (rb != still && rb->world_ == this && rb->body_) FollowBody(rb->slot_);
                } else if (auto* c = ComponentCast<Collider>(b)) {
                    if (c->world_ != this || c->slot_ < 0 || (still && c->attached_ == still))
                        continue;
                    if (int own = Info(*c).ownBody; own >= 0) FollowBody(own);
                    MarkChanged(static_cast<uint32_t>(c->slot_), true);
                }
            }
        }
    }
    moved_.clear();
}

void PhysicsWorld::ApplyChanges() {
    for (size_t i = 0; i < changed_.size(); ++i) {
        ColliderSlot& s = colliders_[changed_[i]];
        if (s.gen != changedGen_[i] || !s.collider) continue;
        bool moved = s.moved;
        s.changed = s.moved = false;
        ++updates_;
        UpdateCollider(*s.collider, moved);
    }
    changed_.clear();
    changedGen_.clear();
}

PhysicsWorld::ColliderInfo& PhysicsWorld::Info(const Collider& c) {
    return info_[static_cast<size_t>(c.slot_)];
}

void PhysicsWorld::SyncTransforms() {
    FollowMoves();
    ApplyChanges();
}

void PhysicsWorld::WriteBack() {
    // Physics moving the transforms is no news to physics; what a moved body
    // carries below it follows in the next step.
    world().MuteMoves(true);
    walk_.clear();
    for (Mover& m : movers_) {
        b2Body* b = m.body;
        // A body that fell asleep in this step still moved in it.
        bool awake = b->IsAwake();
        if (!awake && !m.wasAwake) continue;
        m.wasAwake = awake;
        BodySlot& s = bodies_[static_cast<size_t>(m.slot)];
        const b2Vec2& p = b->GetPosition();
        float a = b->GetAngle();
        bool moved = p.x != s.pos.x || p.y != s.pos.y;
        bool turned = a != s.angle;
        if (!moved && !turned) continue;
        Transform& t = s.object->transform();
        if (moved) {
            if (!t.parent()) {
                t.SetLocalPosition(glm::vec3(p.x, p.y, t.localPosition().z));
            } else {
                t.SetPosition(glm::vec3(p.x, p.y, t.position().z));
            }
        }
        if (turned) Turn(t, a - s.angle, b->GetTransform().q);
        s.pos = {p.x, p.y};
        s.angle = a;
        s.stamp = t.stamp();
        if (s.object->watchedBelow() > s.object->watchedParts()) walk_.push_back(s.object);
    }
    world().MuteMoves(false);
    for (GameObject* o : walk_) world().ObjectMoved(*o);
    walk_.clear();
}

void PhysicsWorld::PhysicsStep(float step) {
    if (timing_) {
        auto start = std::chrono::steady_clock::now();
        timing_ = false;
        PhysicsStep(step);
        timing_ = true;
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ++stepTimes_.steps;
        stepTimes_.totalMs += ms;
        stepTimes_.longestMs = std::max(stepTimes_.longestMs, ms);
        return;
    }
    ++step_;
    FollowMoves();
    ApplyChanges();
    for (RigidBody* rb : moves_) {
        b2Vec2 v = rb->body_->GetLinearVelocity();
        rb->velocityBeforeMove_ = {v.x, v.y};
        b2Vec2 p = rb->body_->GetPosition();
        rb->body_->SetLinearVelocity(
            b2Vec2((rb->moveTarget_.x - p.x) / step, (rb->moveTarget_.y - p.y) / step));
        rb->body_->SetAwake(true);
    }
    b2_->Step(step, kVelocityIterations, kPositionIterations);
    for (RigidBody* rb : moves_) {
        rb->body_->SetLinearVelocity(b2Vec2(rb->velocityBeforeMove_.x, rb->velocityBeforeMove_.y));
        rb->moving_ = false;
    }
    moves_.clear();
    WriteBack();
    DeliverContacts();
}

// ---- contacts ---------------------------------------------------------------

void PhysicsWorld::RemovePairAt(size_t i) {
    pairIndex_.erase(PairKey(pairs_[i].a, pairs_[i].b));
    if (i + 1 != pairs_.size()) {
        pairs_[i] = pairs_.back();
        pairIndex_[PairKey(pairs_[i].a, pairs_[i].b)] = static_cast<uint32_t>(i);
    }
    pairs_.pop_back();
}

void PhysicsWorld::PurgeDeadPairs() {
    if (deadColliders_.empty()) return;
    for (size_t i = 0; i < pairs_.size();) {
        const Pair& p = pairs_[i];
        bool liveA = Live(p.a, p.genA), liveB = Live(p.b, p.genB);
        if (liveA && liveB) {
            ++i;
            continue;
        }
        if (p.announced) {
            // The side that is gone hears nothing; the other side hears it end.
            if (liveA)
                farewells_.push_back(
                    {p.a, p.genA, info_[p.b].gone, info_[p.b].goneObject, p.trigger});
            else if (liveB)
                farewells_.push_back(
                    {p.b, p.genB, info_[p.a].gone, info_[p.a].goneObject, p.trigger});
        }
        RemovePairAt(i);
    }
    for (uint32_t s : deadColliders_) {
        info_[s].gone.reset();
        info_[s].goneObject.reset();
        freeColliders_.push_back(s);
    }
    deadColliders_.clear();
}

void PhysicsWorld::FoldEvents() {
    begun_.clear();
    ended_.clear();
    folding_.swap(events_);  // hooks may record more (a body type change): those wait
    for (const Event& e : folding_) {
        if (!Live(e.a, e.genA) || !Live(e.b, e.genB)) continue;
        uint64_t key = PairKey(e.a, e.b);
        auto it = pairIndex_.find(key);
        if (e.begin) {
            if (it != pairIndex_.end()) {
                ++pairs_[it->second].contacts;  // one more edge of a chain
                continue;
            }
            // Box2D ended and made again a contact of the same kind (a body
            // changed type, a collider moved to another body): it goes on.
            auto again = std::find_if(ended_.begin(), ended_.end(), [&](const Pair& p) {
                return PairKey(p.a, p.b) == key && p.trigger == e.trigger;
            });
            if (again != ended_.end()) {
                pairIndex_[key] = static_cast<uint32_t>(pairs_.size());
                again->contacts = 1;
                pairs_.push_back(*again);
                ended_.erase(again);
                continue;
            }
            pairIndex_[key] = static_cast<uint32_t>(pairs_.size());
            pairs_.push_back({e.a, e.genA, e.b, e.genB, e.trigger, false, 1});
            begun_.push_back(key);
        } else {
            if (it == pairIndex_.end()) continue;
            if (--pairs_[it->second].contacts > 0) continue;  // still touching elsewhere
            Pair p = pairs_[it->second];
            RemovePairAt(it->second);
            if (p.announced)
                ended_.push_back(p);
            else  // began and ended within one batch: nothing to tell
                begun_.erase(std::remove(begun_.begin(), begun_.end(), key), begun_.end());
        }
    }
    folding_.clear();
}

namespace {

template <PhysicsWorld::Hook hook, bool trigger>
constexpr uint8_t HookBit() {
    if constexpr (hook == PhysicsWorld::Hook::Enter)
        return trigger ? kTriggerEnter : kCollisionBegin;
    if constexpr (hook == PhysicsWorld::Hook::Stay)
        return trigger ? kTriggerStay : kCollisionContinue;
    return trigger ? kTriggerLeave : kCollisionEnd;
}

template <PhysicsWorld::Hook hook, bool trigger>
void Call(Behaviour& b, Collider& other) {
    if constexpr (hook == PhysicsWorld::Hook::Enter) {
        if constexpr (trigger)
            b.OnTriggerEnter(other);
        else
            b.OnCollisionBegin(other);
    } else if constexpr (hook == PhysicsWorld::Hook::Stay) {
        if constexpr (trigger)
            b.OnTriggerStay(other);
        else
            b.OnCollisionContinue(other);
    } else {
        if constexpr (trigger)
            b.OnTriggerLeave(other);
        else
            b.OnCollisionEnd(other);
    }
}

}  // namespace

template <PhysicsWorld::Hook hook, bool trigger>
inline void PhysicsWorld::Tell(uint32_t receiver, Collider& other) {
    constexpr uint8_t bit = HookBit<hook, trigger>();
    const ColliderSlot& slot = colliders_[receiver];
    if (!(slot.hooks & bit)) return;
    // Behaviours that are switched off hear nothing. One whose object went
    // inactive neither: its collider left physics with it (TellAll).
    if (Behaviour* b = slot.hearer) {
        if (b->enabled() && !b->IsDestroyed()) Call<hook, trigger>(*b, other);
        return;
    }
    TellAll<hook, trigger>(receiver, other);
}

template <PhysicsWorld::Hook hook, bool trigger>
[[gnu::noinline]] void PhysicsWorld::TellAll(uint32_t receiver, Collider& other) {
    constexpr uint8_t bit = HookBit<hook, trigger>();
    const uint32_t gen = colliders_[receiver].gen;
    // Hooks may add components (the list is worked out again) or colliders
    // (the lists move): look it up again after each.
    const std::vector<Hearer>* list = &hearers_[receiver];
    for (size_t i = 0; i < list->size(); ++i) {
        const Hearer h = (*list)[i];
        Behaviour* b = h.behaviour;
        if (!(h.hooks & bit) || !b->enabled() || b->IsDestroyed()) continue;
        Call<hook, trigger>(*b, other);
        if (!Live(receiver, gen)) return;
        list = &hearers_[receiver];
    }
}

void PhysicsWorld::Deliver(uint32_t receiver, Collider& other, Hook hook, bool trigger) {
    switch (hook) {
        case Hook::Enter:
            return trigger ? Tell<Hook::Enter, true>(receiver, other)
                           : Tell<Hook::Enter, false>(receiver, other);
        case Hook::Stay:
            return trigger ? Tell<Hook::Stay, true>(receiver, other)
                           : Tell<Hook::Stay, false>(receiver, other);
        case Hook::Leave:
            return trigger ? Tell<Hook::Leave, true>(receiver, other)
                           : Tell<Hook::Leave, false>(receiver, other);
    }
}

template <PhysicsWorld::Hook hook, bool trigger>
inline void PhysicsWorld::TellPair(const Pair& p) {
    const ColliderSlot& sa = colliders_[p.a];
    const ColliderSlot& sb = colliders_[p.b];
    if (sa.gen != p.genA || sb.gen != p.genB || !sa.collider || !sb.collider) return;
    Collider* a = sa.collider;
    Collider* b = sb.collider;
    Tell<hook, trigger>(p.a, *b);
    // If a's hooks took b out, b is gone and hears nothing; if they took a
    // out, b still hears this and then the end.
    if (Live(p.b, p.genB)) Tell<hook, trigger>(p.b, *a);
}

void PhysicsWorld::DeliverPair(const Pair& p, Hook hook) {
    switch (hook) {
        case Hook::Enter:
            return p.trigger ? TellPair<Hook::Enter, true>(p) : TellPair<Hook::Enter, false>(p);
        case Hook::Stay:
            return p.trigger ? TellPair<Hook::Stay, true>(p) : TellPair<Hook::Stay, false>(p);
        case Hook::Leave:
            return p.trigger ? TellPair<Hook::Leave, true>(p) : TellPair<Hook::Leave, false>(p);
    }
}

void PhysicsWorld::DeliverFarewells() {
    delivering_.swap(farewells_);
    for (const Farewell& f : delivering_)
        if (Live(f.receiver, f.receiverGen)) Deliver(f.receiver, *f.other, Hook::Leave, f.trigger);
    delivering_.clear();
}

void PhysicsWorld::DeliverContacts() {
    PurgeDeadPairs();
    FoldEvents();
    DeliverFarewells();
    for (size_t i = 0; i < begun_.size(); ++i) {
        auto it = pairIndex_.find(begun_[i]);
        if (it == pairIndex_.end()) continue;
        Pair& live = pairs_[it->second];
        // A hook before may have taken one side out: then neither side hears
        // of this pair at all.
        if (!Live(live.a, live.genA) || !Live(live.b, live.genB)) continue;
        live.announced = true;
        Pair p = live;
        DeliverPair(p, Hook::Enter);
    }
    // Hooks never change the list of pairs: a collider taken out only marks
    // its slot, and its pairs are cleared after the hooks. So no copy.
    for (size_t i = 0, n = pairs_.size(); i < n; ++i) {
        const Pair& p = pairs_[i];
        // Most touching pairs are crates on crates: nobody to tell.
        const uint8_t hooks = colliders_[p.a].hooks | colliders_[p.b].hooks;
        if (p.trigger) {
            if (hooks & kTriggerStay) TellPair<Hook::Stay, true>(p);
        } else if (hooks & kCollisionContinue) {
            TellPair<Hook::Stay, false>(p);
        }
    }
    for (const Pair& p : ended_) {
        if (Live(p.a, p.genA)) Deliver(p.a, *ColliderAt(p.b), Hook::Leave, p.trigger);
        if (Live(p.b, p.genB)) Deliver(p.b, *ColliderAt(p.a), Hook::Leave, p.trigger);
    }
    // Colliders the hooks took out: their partners hear it in this step.
    for (int round = 0; round < 4 && (!deadColliders_.empty() || !farewells_.empty()); ++round) {
        PurgeDeadPairs();
        DeliverFarewells();
    }
}

}  // namespace glowwood
