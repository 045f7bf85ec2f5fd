#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/TrackBinding.h"
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Plays an animator asset (assets/animations/<controller>.json) on its
// object: the behaviours set its parameters, its layers' state machines pick
// the states, and the states' clips drive properties of the object and its
// children and call operations of the object's components at set times.
// The animation system advances every live animator once a frame, after the
// timed sequences (docs/animation.md has the rules).
class Animator : public Behaviour {
public:
    // Scene fields.
    std::string controller;     // the asset's name
    bool unscaledTime = false;  // advance with real time (UI shown while paused)

    static void Describe(Schema<Animator>& s);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Parameters. A name the asset does not have (or of another kind) is
    // reported once in the developer log and otherwise ignored.
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name);
    int GetInteger(const std::string& name);
    float GetFloat(const std::string& name);
    bool IsTriggerSet(const std::string& name);
    bool HasParameter(const std::string& name);

    // Layers. Layer 0 always weighs 1; other weights are kept within 0..1.
    int LayerCount();
    int GetLayerIndex(const std::string& name);
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

    // States. The name is "" when the asset is missing or the layer is not
    // there.
    const std::string& GetCurrentStateName(int layer = 0);
    bool IsInState(int layer, const std::string& state);
    // Seconds into the current state's clip, and that over the clip's length
    // (past 1 once a clip has played through; 1 for a state without clip).
    double GetStateTime(int layer = 0);
    double GetNormalizedTime(int layer = 0);
    // Enters a state of a layer now, restarting its clip.
    void Play(const std::string& state);
    void Play(const std::string& state, int layer);

    // The asset in use (loaded on first use), or null when there is none.
    const AnimatorController* asset();

    // One frame of `delta` seconds: transitions, time, tracks, events. The
    // animation system calls it; tests may too.
    void Advance(float delta);

private:
    struct Params {
        bool b = false;
        int i = 0;
        float f = 0;
    };
    struct LayerRun {
        int state = 0;
        double time = 0;         // seconds into the state
        double previous = 0;     // time before this frame's step
        bool entered = true;     // events at time 0 are still due
        bool fromStart = false;  // this frame's step began on entering
        float weight = 1;
        uint32_t generation = 0;  // raised on every state entry
        uint32_t stepGeneration = 0;
    };

    bool EnsureLoaded();
    void ResetStates();
    void Enter(size_t layer, int state);
    // Lets the world read ahead the scenes the layer's current clip loads
    // (events calling an operation marked loadsScene).
    void ReadAheadScenes(size_t layer);
    void EvaluateTransitions(size_t layer);
    bool Holds(const AnimCondition& c) const;
    void ApplyTracks(size_t layer);
    void FireEvents(size_t layer);
    void Dispatch(const AnimClip& clip, const AnimEvent& e);
    // Finds a parameter of the kind; reports once when it is not there.
    Params* Param(const std::string& name, ParamKind kind, const char* use);
    bool CheckLayer(int layer, const char* use);
    void ReportOnce(const std::string& key, const std::string& line);
    std::string Who() const;

    std::shared_ptr<const AnimatorController> asset_;
    std::string loadedName_;
    bool loadTried_ = false;
    bool resetOnEnable_ = false;
    std::vector<Params> params_;
    std::vector<LayerRun> layers_;
    std::vector<TrackBinding> bindings_;
    std::unordered_set<std::string> reported_;
};

}  // namespace glowwood
