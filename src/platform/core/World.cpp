/*
 * Holds the scene's objects and runs them frame by frame, with changes to their life put off
 * through queues. An attached behaviour waits for creation, is woken (OnCreate, OnEnable), waits
 * again for OnStart, and from then on gets physics steps and frame ticks while it is live. Destroy
 * requests are only noted during the frame; ProcessDestroys carries them out near its end, and
 * Compact then drops the dead entries. A requested scene load comes last, when no loop over the
 * behaviours is running.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Excerpt.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace glowwood {

World::World() {
    Time::Reset();
    current_ = this;
}

World::~World() {
    // Behaviours may reach other objects while they go, so end them all
    // before any memory is released.
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->parent_) DestroyTree(*o);
    // Forced, so that Compact also runs when the loop above found nothing left to destroy.
    needsCompact_ = true;
    Compact();
    // The systems go after the objects, so they still exist while OnDisable and OnDestroy run.
    systems_.clear();
    // Another world may have become the current one since; its pointer must stay.
    if (current_ == this) current_ = nullptr;
}

World& World::Current() {
    assert(current_ && "no world is running");
    return *current_;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    objects_.push_back(std::move(o));
    ++structureVersion_;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        // Copied directly rather than through UpdateHierarchy, so making an object wakes nothing
        // by itself.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return ref;
}

void World::OnComponentAttached(Behaviour& b) {
    behaviours_.push_back(&b);
    // Serials only rise, so they give the order of adding that RunSequences follows.
    b.serial_ = nextSerial_++;
    ++behavioursVersion_;
    ++structureVersion_;
    // Under an inactive object nothing is queued; UpdateHierarchy wakes the behaviour when the
    // object becomes active.
    if (b.object_->activeInHierarchy_) pendingCreate_.push_back(Ref<Behaviour>(b));
    if (watcher_ && b.object_->watched_) watcher_->ComponentsChanged(*b.object_);
}

// ---- watching ---------------------------------------------------------------

void World::Watch(GameObject& o, int delta) {
    // A negative delta works through unsigned wraparound: -1 becomes 4294967295, and 3 plus that
    // is 2 again. The loop starts at the object itself, so watchedBelow_ counts its own watches
    // too.
    o.watched_ += static_cast<uint32_t>(delta);
    for (GameObject* p = &o; p; p = p->parent_) p->watchedBelow_ += static_cast<uint32_t>(delta);
}

void World::ObjectMoved(GameObject& o) {
    // The flag keeps an object in the list once, however often it moves between two calls of
    // TakeMoved. Moves made while muted are dropped, not kept for later.
    if (movesMuted_ || o.moveQueued_) return;
    o.moveQueued_ = true;
    moved_.push_back(&o);
}

void World::TakeMoved(std::vector<GameObject*>& out) {
    out.clear();
    // The swap hands over the whole list and keeps the caller's old storage for the next moves.
    out.swap(moved_);
    for (GameObject* o : out) o->moveQueued_ = false;
}

void World::ObjectLayerChanged(GameObject& o) {
    if (watcher_) watcher_->LayerChanged(o);
}

// ---- activation -----------------------------------------------------------

void World::SetActive(GameObject& o, bool active) {
    if (o.IsDestroyed() || o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    UpdateHierarchy(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void World::UpdateHierarchy(GameObject& o, bool parentActive) {
    // An object is active only if it and all its ancestors are: switching on a parent leaves a
    // child with activeSelf_ false asleep, along with everything below it.
    bool now = o.activeSelf_ && parentActive;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        // A behaviour may add components while waking; walk by index.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Behaviour& b = *o.components_[i];
            if (b.IsDestroyed()) continue;
            if (now)
                Wake(b);
            else
                Sleep(b);
        }
    }
    // An object's own behaviours change before those of its children.
    for (size_t i = 0; i < o.children_.size(); ++i) UpdateHierarchy(*o.children_[i], now);
}

void World::SetEnabled(Behaviour& b, bool on) {
    if (b.enabled_ == on || b.IsDestroyed()) return;
    b.enabled_ = on;
    // Under an inactive object only the flag is stored; it takes effect when the object is
    // activated.
    if (!b.object_->activeInHierarchy_) return;
    if (on)
        Wake(b);
    else
        Sleep(b);
}

void World::Wake(Behaviour& b) {
    if (building_ > 0) {
        // During a build creation is put off, so that OnCreate runs when the objects around it are
        // in place. A behaviour may be listed twice; RunPendingCreates skips it once it is
        // created.
        if (!b.created_) pendingCreate_.push_back(Ref<Behaviour>(b));
        return;
    }
    if (!b.created_) {
        // Set before the call, so that an activation change made inside OnCreate cannot run it
        // again. OnCreate does not ask for enabled_: a disabled behaviour on an active object is
        // created, but neither enabled nor started.
        b.created_ = true;
        b.OnCreate();
    }
    // Asked anew after OnCreate, which may have switched the behaviour or its object off.
    if (b.isActiveAndEnabled() && !b.live_) {
        b.live_ = true;
        b.OnEnable();
    }
    if (!b.started_ && !b.startQueued_ && b.isActiveAndEnabled()) {
        b.startQueued_ = true;
        pendingStart_.push_back(Ref<Behaviour>(b));
    }
}

void World::Sleep(Behaviour& b) {
    // live_ pairs the calls: OnDisable runs only after an OnEnable, and once for each.
    if (!b.live_) return;
    b.live_ = false;
    b.OnDisable();
}

void World::FinishBuilding() {
    if (building_ > 0) --building_;
    // Builds can nest. An inner one that brings the count from 2 to 1 creates nothing; the
    // outermost does it for all.
    if (building_ == 0) RunPendingCreates();
}

void World::RunPendingCreates() {
    // Creation may activate or add more; keep going until nothing is left.
    for (size_t i = 0; i < pendingCreate_.size(); ++i) {
        // A copy, not a reference into the list: Wake can run code that adds to the list and moves
        // its storage, or clears it through a nested Spawn.
        Ref<Behaviour> b = pendingCreate_[i];
        if (!b || b->created_ || !b->object_->activeInHierarchy_) continue;
        Wake(*b);
    }
    pendingCreate_.clear();
}

void World::RunPendingStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Ref<Behaviour> b = pendingStart_[i];
        if (!b) continue;
        // Lowered before the checks, so a behaviour that is switched off right now can be queued
        // again by Wake when it comes back on.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->OnStart();
    }
    pendingStart_.clear();
}

void World::RunPending() {
    RunPendingCreates();
    RunPendingStarts();
    // A start may have made new objects; they are created now and start on
    // the next frame, like anything made during a frame.
    RunPendingCreates();
}

void World::Reparent(GameObject& o, GameObject* parent, bool keepWorld) {
    // Refusing the object itself and its own descendants keeps the tree free of cycles, on which
    // the walks along parent_ would never end.
    if (o.parent_ == parent || &o == parent || (parent && parent->IsChildOf(o))) return;
    // The world pose has to be read while the old parent is still linked.
    glm::mat4 world = o.transform_.LocalToWorld();
    glm::quat worldRot = o.transform_.rotation();
    glm::vec3 worldScale = o.transform_.lossyScale();
    // What is watched below it moves with it.
    const uint32_t watched = o.watchedBelow_;
    for (GameObject* p = o.parent_; p; p = p->parent_) p->watchedBelow_ -= watched;
    if (o.parent_) {
        auto& siblings = o.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
    }
    o.parent_ = parent;
    if (parent) parent->children_.push_back(&o);
    ++structureVersion_;
    for (GameObject* p = o.parent_; p; p = p->parent_) p->watchedBelow_ += watched;
    if (keepWorld && !o.transform_.topLevel()) {  // a top-level one keeps its place anyway
        glm::vec3 pos(world[3]);
        if (parent) {
            // With the parent at x = 10 and the object at world x = 12, unrotated and unscaled,
            // the local x becomes 2.
            o.transform_.SetLocalPosition(
                glm::vec3(glm::inverse(parent->transform_.LocalToWorld()) * glm::vec4(pos, 1)));
            o.transform_.SetLocalRotation(glm::inverse(parent->transform_.rotation()) * worldRot);
            glm::vec3 ps = parent->transform_.lossyScale();
            o.transform_.SetLocalScale(worldScale / glm::vec3(ps.x == 0 ? 1 : ps.x,
                                                              ps.y == 0 ? 1 : ps.y,
                                                              ps.z == 0 ? 1 : ps.z));
        } else {
            o.transform_.SetLocalPosition(pos);
            o.transform_.SetLocalRotation(worldRot);
            o.transform_.SetLocalScale(worldScale);
        }
    } else {
        // Writes back the same value on purpose: the setter raises the stamp and reports a move,
        // since the place in the world may have changed with the parent.
        o.transform_.SetLocalPosition(o.transform_.localPosition());
    }
    // Comes after the links and the pose, so that OnEnable and OnDisable see the object in its new
    // place.
    UpdateHierarchy(o, parent ? parent->activeInHierarchy_ : true);
}

// ---- destroying -----------------------------------------------------------

void World::Destroy(GameObject& o) {
    if (o.IsDestroyed() || o.destroyPending_) return;
    // The object goes on running until ProcessDestroys; the flag keeps a second request out of the
    // queue.
    o.destroyPending_ = true;
    pendingDestroyObjects_.push_back(Ref<GameObject>(o));
}

void World::Destroy(Behaviour& b) {
    if (b.IsDestroyed() || b.destroyPending_) return;
    b.destroyPending_ = true;
    pendingDestroyBehaviours_.push_back(Ref<Behaviour>(b));
}

void World::DestroyNow(Behaviour& b) {
    if (b.IsDestroyed()) return;
    // OnDisable comes before OnDestroy, and OnDestroy runs only for a behaviour that had its
    // OnCreate. destroyed_ is set after both, so references to the behaviour still test true
    // inside them.
    Sleep(b);
    if (b.created_) b.OnDestroy();
    b.destroyed_ = true;
    b.sequences_.clear();
    needsCompact_ = true;
    ++structureVersion_;
}

void World::DestroyTree(GameObject& o) {
    if (o.IsDestroyed()) return;
    // Children go first, so their last calls still find the parent undestroyed.
    for (size_t i = 0; i < o.children_.size(); ++i) DestroyTree(*o.children_[i]);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        DestroyNow(*o.components_[i]);
        // From now on the component keeps its object alive rather than the
        // other way round, so a behaviour that refers to its own object does
        // not keep both in memory for ever, and gameObject() stays valid for
        // whoever still holds the component.
        o.components_[i]->owner_ = std::static_pointer_cast<GameObject>(o.shared_from_this());
    }
    o.destroyed_ = true;
    o.activeInHierarchy_ = false;
    ++structureVersion_;
    // The move list holds plain pointers, which would be left dangling once the object is freed.
    if (o.moveQueued_) {
        o.moveQueued_ = false;
        moved_.erase(std::find(moved_.begin(), moved_.end(), &o));
    }
    needsCompact_ = true;
}

void World::ProcessDestroys() {
    // OnDestroy may ask for more destroys; they happen in this same pass.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyBehaviours_.empty()) {
        // Working on moved-out lists lets OnDestroy add requests without disturbing the loops
        // below; the while loop takes those in another round.
        auto objs = std::move(pendingDestroyObjects_);
        auto behs = std::move(pendingDestroyBehaviours_);
        pendingDestroyObjects_.clear();
        pendingDestroyBehaviours_.clear();
        for (auto& b : behs)
            if (b) DestroyNow(*b);
        for (auto& o : objs) {
            // Already gone when an ancestor in the same list took it along.
            if (!o) continue;
            // A parent that lives on must not keep a pointer to the destroyed child.
            if (GameObject* p = o->parent_) {
                auto& siblings = p->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()),
                               siblings.end());
            }
            DestroyTree(*o);
        }
    }
    Compact();
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Before the destroyed behaviours are let go.
    std::erase_if(sequencing_, [](Behaviour* b) { return b->IsDestroyed(); });
    ++structureVersion_;
    // These lists hold plain pointers, so they are cleaned before the components are released
    // below.
    if (std::erase_if(behaviours_, [](Behaviour* b) { return b->IsDestroyed(); }))
        ++behavioursVersion_;
    for (auto& o : objects_) {
        if (!o->IsDestroyed()) {
            size_t erased = std::erase_if(o->components_, [](auto& c) { return c->IsDestroyed(); });
            if (erased && watcher_ && o->watched_) watcher_->ComponentsChanged(*o);
        } else {
            // A destroyed object lets go of its components and of the
            // objects around it, which may be freed before it is.
            o->components_.clear();
            o->children_.clear();
            o->parent_ = nullptr;
        }
    }
    // Ends the world's share in the objects. DestroyTree gave each component a share in its
    // object, and the clearing above ended the opposite one, so the two do not keep each other
    // alive; outside references still can.
    std::erase_if(objects_, [](auto& o) { return o->IsDestroyed(); });
}

void World::KeepAcrossLoads(GameObject& o) {
    GameObject* root = &o;
    while (root->parent_) root = root->parent_;
    // UnloadScene looks at the flag on roots only, so keeping a child keeps its whole tree.
    root->keep_ = true;
}

// ---- scenes ---------------------------------------------------------------

void World::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void World::UnloadScene() {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->parent_ && !o->keep_) DestroyTree(*o);
    pendingDestroyObjects_.clear();
    pendingDestroyBehaviours_.clear();
    Compact();
}

bool World::LoadSceneNow(const std::string& name, std::string* error) {
    pendingScene_ = name;
    // ApplyPendingScene returns nothing, so success is read from the counter: 2 before and 3 after
    // means that this load failed.
    const int failedBefore = failedSceneLoads_;
    std::string buildError;
    ApplyPendingScene(&buildError);
    // A scene that hands over to another while it is built was loaded all the same.
    const bool ok = failedSceneLoads_ == failedBefore;
    if (!ok && error)
        *error = !buildError.empty() ? buildError : "scene \"" + name + "\" could not be loaded";
    return ok;
}

void World::ApplyPendingScene(std::string* firstError) {
    // A scene whose creation asks for another load is replaced before its
    // first frame; a chain that never settles is cut off.
    for (int hops = 0; !pendingScene_.empty() && hops < 16; ++hops) {
        std::string name = std::move(pendingScene_);
        // A moved-from string has no guaranteed content. It must be empty here, because a name
        // found in it after the build counts as the next load.
        pendingScene_.clear();
        if (!source_) {
            ++failedSceneLoads_;
            Log::Line("scene \"" + Excerpt(name) + "\": no scene source to load it from");
            return;
        }
        if (!source_->HasScene(name)) {
            // The scene that runs stays; a wrong name in a button is a scene error.
            ++failedSceneLoads_;
            Log::Line("scene \"" + Excerpt(name) + "\" does not exist; staying in \"" + sceneName_ +
                      "\"");
            return;
        }
        UnloadScene();
        sceneName_ = name;
        // A new scene starts its physics clock afresh, as a run that begins in it does.
        accumulator_ = 0;
        if (beforeBuild_) beforeBuild_(name);
        std::string error;
        BeginBuilding();
        bool ok = source_->BuildScene(name, *this, &error);
        // Runs the creation calls for the whole scene, and also after a failed build, so that the
        // building count comes back down.
        FinishBuilding();
        if (!ok) {
            ++failedSceneLoads_;
            if (error.empty()) error = "scene \"" + name + "\" failed to load";
            // Only a failed build in the first hop reaches the caller; later ones are logged, as
            // are a lacking source and an unknown scene.
            if (hops == 0 && firstError)
                *firstError = error;
            else
                Log::Line(error);
        }
        for (auto& s : systems_) s.system->SceneChanged();
        // Destroys asked for during creation are done before the scene's first frame or the next
        // hop.
        ProcessDestroys();
    }
    // A name is left here only when all 16 hops were used up; dropping it stops the chain from
    // going on in the next frame.
    pendingScene_.clear();
}

Ref<GameObject> World::Spawn(const TemplateRef& t, glm::vec3 position, GameObject* parent) {
    if (!source_) {
        Log::Line("spawn of \"" + t.name + "\": no scene source");
        return {};
    }
    std::string error;
    BeginBuilding();
    Ref<GameObject> made = source_->Spawn(t, *this, position, parent, &error);
    // The copy's OnCreate calls run here, before the caller gets the reference, unless the spawn
    // is part of an outer build.
    FinishBuilding();
    if (!made && !error.empty()) Log::Line(error);
    return made;
}

// ---- lookups --------------------------------------------------------------

GameObject* World::Find(std::string_view name) const {
    // Walks in order of creation, so the oldest of several objects with the same name is found;
    // null when there is none.
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindById(std::string_view id) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->id == id) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->parent_) out.push_back(o.get());
    return out;
}

// ---- the frame ------------------------------------------------------------

void World::Sequencing(Behaviour& b) {
    b.sequencing_ = true;
    // Keeps the list sorted by serial: 5 goes between 3 and 7, whenever its first sequence starts.
    auto at =
        std::lower_bound(sequencing_.begin(), sequencing_.end(), b.serial_,
                         [](const Behaviour* x, uint64_t serial) { return x->serial_ < serial; });
    sequencing_.insert(at, &b);
}

void World::RunSequences() {
    // In the order the behaviours were added; one added during the pass
    // waits for the next frame.
    const uint64_t limit = nextSerial_;
    for (size_t i = 0; i < sequencing_.size(); ++i) {
        Behaviour* b = sequencing_[i];
        // The list is sorted, so whatever follows is new as well.
        if (b->serial_ >= limit) break;
        if (b->sequences_.empty() || !b->live_ || b->IsDestroyed()) continue;
        // If this behaviour sits at index 2 and another is inserted at 0, it moves to 3; without
        // the search below the next turn would visit it again.
        const size_t listed = sequencing_.size();
        // A resumed step may start more sequences on the same behaviour;
        // those wait for a later frame.
        for (size_t k = 0; k < b->sequences_.size();) {
            // A step can switch its own behaviour off; the remaining sequences then stand still
            // until it is live again.
            if (!b->live_) break;
            if (b->sequences_[k].Ready()) {
                b->sequences_[k].Resume();
                // DestroyNow clears the sequences, so this has to be checked before index k is
                // used again.
                if (b->IsDestroyed() || b->sequences_.empty()) break;
                if (k < b->sequences_.size() && b->sequences_[k].done()) {
                    // Erasing moves the next sequence into place k, so k stays as it is.
                    b->sequences_.erase(b->sequences_.begin() + static_cast<long>(k));
                    continue;
                }
            }
            ++k;
        }
        // Behaviours that started their first sequence meanwhile may sit in
        // front of this one: go on from where it is now.
        if (sequencing_.size() != listed)
            i = static_cast<size_t>(std::find(sequencing_.begin(), sequencing_.end(), b) -
                                    sequencing_.begin());
    }
    std::erase_if(sequencing_, [](Behaviour* b) {
        if (!b->sequences_.empty() && !b->IsDestroyed()) return false;
        // The flag falls together with the entry, since a living behaviour can be listed again
        // later.
        b->sequencing_ = false;
        return true;
    });
}

void World::SortSystems() {
    if (!systemsUnsorted_) return;
    systemsUnsorted_ = false;
    // The stable sort leaves systems of equal Order in the sequence they had.
    std::stable_sort(systems_.begin(), systems_.end(), [](const Slot& a, const Slot& b) {
        return a.system->Order() < b.system->Order();
    });
}

void World::Frame(float frameSeconds) {
    current_ = this;
    SortSystems();
    ++Time::frameCount;
    Time::unscaledDelta = frameSeconds;
    // A frame of 0.02 s at scale 0.5 and assist 0.8 gives a delta of 0.008.
    Time::delta = frameSeconds * Time::scale * Time::assist;
    Time::time += Time::delta;

    // 1. input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->BeginFrame();
    // 2. creation and start
    RunPending();
    // 3. physics
    if (Time::scale > 0) {
        // Time short of a full step is carried over: 0.05 with steps of 0.02 runs two and leaves
        // 0.01. The small tolerance below keeps rounding from delaying a step that is due.
        accumulator_ += Time::delta;
        int steps = 0;
        while (accumulator_ + 1e-9 >= Time::fixedDelta) {
            if (steps == kMaxPhysicsStepsPerFrame) {
                accumulator_ = 0;  // a long stall drops its backlog
                break;
            }
            // Counted beforehand, so a behaviour added during this loop waits for the next step.
            // Destroy only queues, so it does not shorten the list meanwhile.
            size_t n = behaviours_.size();
            for (size_t i = 0; i < n; ++i) {
                Behaviour* b = behaviours_[i];
                if (b->live_ && b->started_ && !b->IsDestroyed()) b->OnPhysicsStep();
            }
            for (size_t i = 0; i < systems_.size(); ++i)
                systems_[i].system->PhysicsStep(Time::fixedDelta);
            accumulator_ -= Time::fixedDelta;
            ++steps;
            ++physicsSteps_;
        }
    }
    // 4. frame ticks
    size_t n = behaviours_.size();
    // Uses the same fixed count; one switched off by an earlier OnFrame in this pass is left out
    // through live_.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->live_ && b->started_ && !b->IsDestroyed()) b->OnFrame();
    }
    // 5. sequences
    RunSequences();
    // 6. animation
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Animate(Time::delta);
    // 7. cameras, drawing, sound
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->LateFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Present();
    // 8. destroys and scene load
    ProcessDestroys();
    if (source_) source_->Poll();
    // Comes last because it replaces the objects that the phases above work on.
    if (!pendingScene_.empty()) ApplyPendingScene();
}

}  // namespace glowwood
