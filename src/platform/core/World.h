#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"

namespace glowwood {

class World;

// An engine service that takes part in the frame: physics, animation,
// cameras, drawing, sound. A world makes each kind once, on first use.
class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}           // input for the frame
    virtual void PhysicsStep(float step) {} // after every OnPhysicsStep
    virtual void Animate(float delta) {}   // after the sequences
    virtual void LateFrame() {}            // cameras follow
    virtual void Present() {}              // drawing and sound
    virtual void SceneChanged() {}         // after a new scene is built

    World& world() const { return world_; }

private:
    World& world_;
};

// What the physics world hears from the world as it happens, so that a
// physics step need not look at every object: objects that carry watched
// parts (World::Watch) tell when their components or their layer change.
// Moves are queued instead (World::TakeMoved).
class ObjectWatcher {
public:
    virtual ~ObjectWatcher() = default;
    // A component was attached, or destroyed ones were let go.
    virtual void ComponentsChanged(GameObject& object) = 0;
    virtual void LayerChanged(GameObject& object) = 0;
};

// The loaded scene and the frame loop. One frame, in order:
//  1. input (systems' BeginFrame)
//  2. pending OnCreate / OnStart
//  3. fixed physics steps: every OnPhysicsStep, then the physics system
//  4. OnFrame
//  5. timed sequences whose wait has passed
//  6. animators
//  7. cameras, drawing, sound
//  8. destroys, then a pending scene load
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is running (the most recently made one).
    static World& Current();
    static World* CurrentOrNull() { return current_; }

    // Runs one frame of `frameSeconds` real time.
    void Frame(float frameSeconds);
    static constexpr int kMaxPhysicsStepsPerFrame = 5;

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Behaviour& behaviour);
    void KeepAcrossLoads(GameObject& object);

    // Scene loading takes effect at the end of the frame; asked for while a
    // scene is being built, it replaces that scene before its first frame.
    void LoadScene(std::string name);
    // Builds a scene right away (start-up, tests). False, with the first
    // problem in `error` (not logged), when it or a scene it handed over to
    // while being built could not be built: a scene file that is broken runs
    // as far as it was built, but is a failure.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    // Scene loads that failed so far (a broken file, a scene that does not
    // exist): a run that met one did not play what it was asked to.
    int FailedSceneLoads() const { return failedSceneLoads_; }
    const std::string& SceneName() const { return sceneName_; }
    void SetSceneName(std::string name) { sceneName_ = std::move(name); }
    bool HasPendingScene() const { return !pendingScene_.empty(); }
    // Called with a scene's name just before it is built (a replay seeds its
    // random generator there).
    using SceneHook = std::function<void(const std::string&)>;
    void SetBeforeSceneBuild(SceneHook hook) { beforeBuild_ = std::move(hook); }
    void SetSceneSource(SceneSource* source) { source_ = source; }
    SceneSource* sceneSource() const { return source_; }
    // A scene change is coming (a fade has started): lets the scene source
    // read ahead what that scene needs.
    void ReadAheadScene(const std::string& name) {
        if (source_) source_->ReadAhead(name);
    }

    Ref<GameObject> Spawn(const TemplateRef& t, glm::vec3 position, GameObject* parent = nullptr);

    // Lookups over objects active in the hierarchy.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    GameObject* FindById(std::string_view id) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // The behaviours of class T (or derived from it), in the order they
    // were added. Each class's list is kept until a component is added or
    // let go, so the lookups that run every frame cast nothing.
    template <class T>
    T* FindFirst() const {
        for (const ClassMember& m : OfClass<T>())
            if (!m.behaviour->IsDestroyed() && m.behaviour->gameObject().activeInHierarchy())
                return static_cast<T*>(m.cast);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (const ClassMember& m : OfClass<T>())
            if (!m.behaviour->IsDestroyed() && m.behaviour->gameObject().activeInHierarchy())
                out.push_back(static_cast<T*>(m.cast));
        return out;
    }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    // Raised whenever an object is made or ends, changes parent, or gains or
    // loses a component: what keeps a plan of the hierarchy (the UI's layout
    // order) compares it to know when to make the plan again.
    uint64_t structureVersion() const { return structureVersion_; }
    std::vector<GameObject*> Roots() const;

    template <class S>
    S& System() {
        for (auto& s : systems_)
            if (s.type == typeid(S)) return static_cast<S&>(*s.system);
        auto made = std::make_unique<S>(*this);
        S& ref = *made;
        // Sorted into place at the start of the next frame, so a system made
        // while the systems run does not shuffle the list under them.
        systems_.push_back({typeid(S), std::move(made)});
        systemsUnsorted_ = true;
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        for (auto& s : systems_)
            if (s.type == typeid(S)) return static_cast<S*>(s.system.get());
        return nullptr;
    }

    // The application is asked to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The application may decline a quit (the soak goes on to another scene).
    void CancelQuit() { quitRequested_ = false; }

    // While building, activation does not call OnCreate; FinishBuilding runs
    // the held creations in the order the objects were made.
    void BeginBuilding() { ++building_; }
    void FinishBuilding();
    // Runs pending OnCreate and OnStart calls now (the frame does this too).
    void RunPending();

    // Internal: used by GameObject and Behaviour.
    void OnComponentAttached(Behaviour& b);
    // A behaviour started its first sequence: RunSequences visits it from now
    // until it has none left.
    void Sequencing(Behaviour& b);
    void SetActive(GameObject& o, bool active);
    void SetEnabled(Behaviour& b, bool on);
    void Reparent(GameObject& o, GameObject* parent, bool keepWorld);

    int64_t physicsSteps() const { return physicsSteps_; }

    // The one watcher of objects (the physics world), or null.
    void SetWatcher(ObjectWatcher* watcher) { watcher_ = watcher; }
    // Counts a watched part on `object` in (+1) or out (-1). An object with
    // one on it or below it is queued when its transform is set.
    void Watch(GameObject& object, int delta);
    // The objects whose transform was set since the last call, each once,
    // that had watched parts on them or below them then. Objects destroyed
    // since are not in it.
    void TakeMoved(std::vector<GameObject*>& out);
    // While muted, transforms set are not queued (the physics world writing
    // its bodies' poses back).
    void MuteMoves(bool muted) { movesMuted_ = muted; }
    // Internal: from GameObject.
    void ObjectMoved(GameObject& object);
    void ObjectLayerChanged(GameObject& object);

private:
    struct Slot {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };
    // A behaviour of a class, and its pointer as that class.
    struct ClassMember {
        Behaviour* behaviour;
        void* cast;
    };
    struct ClassList {
        uint64_t version = ~uint64_t(0);  // of behaviours_ when it was made
        std::vector<ClassMember> members;
    };
    static size_t NextClassId() {
        static size_t next = 0;
        return next++;
    }
    template <class T>
    static size_t ClassId() {
        static const size_t id = NextClassId();
        return id;
    }
    template <class T>
    const std::vector<ClassMember>& OfClass() const {
        const size_t id = ClassId<T>();
        if (id >= classes_.size()) classes_.resize(id + 1);
        ClassList& list = classes_[id];
        if (list.version != behavioursVersion_) {
            list.members.clear();
            for (Behaviour* b : behaviours_)
                if (T* t = ComponentCast<T>(b)) list.members.push_back({b, t});
            list.version = behavioursVersion_;
        }
        return list.members;
    }

    void UpdateHierarchy(GameObject& o, bool parentActive);
    void Wake(Behaviour& b);
    void Sleep(Behaviour& b);
    void RunPendingCreates();
    void RunPendingStarts();
    void RunSequences();
    void ProcessDestroys();
    void DestroyTree(GameObject& o);
    void DestroyNow(Behaviour& b);
    void Compact();
    // A failure to build the first scene goes to `firstError` when given,
    // else to the log.
    void ApplyPendingScene(std::string* firstError = nullptr);
    void UnloadScene();
    void SortSystems();

    static inline World* current_ = nullptr;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    uint64_t behavioursVersion_ = 0;  // raised when behaviours_ changes
    uint64_t nextSerial_ = 1;         // for Behaviour::serial_
    // The behaviours with sequences, in the order of behaviours_ (by serial).
    std::vector<Behaviour*> sequencing_;
    uint64_t structureVersion_ = 0;   // raised when objects, parents or components change
    mutable std::vector<ClassList> classes_;
    std::vector<Ref<Behaviour>> pendingCreate_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Behaviour>> pendingDestroyBehaviours_;
    std::vector<Slot> systems_;
    std::string sceneName_;
    std::string pendingScene_;
    int failedSceneLoads_ = 0;
    SceneSource* source_ = nullptr;
    SceneHook beforeBuild_;
    ObjectWatcher* watcher_ = nullptr;
    std::vector<GameObject*> moved_;
    bool movesMuted_ = false;
    double accumulator_ = 0;
    int64_t physicsSteps_ = 0;
    int building_ = 0;
    bool needsCompact_ = false;
    bool systemsUnsorted_ = false;
    bool quitRequested_ = false;
};

}  // namespace glowwood
