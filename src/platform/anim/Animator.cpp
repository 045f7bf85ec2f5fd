/*
 * Runs the state machines of one controller asset on a game object. EnsureLoaded turns the asset
 * into per-animator state: parameter values, one run record per layer and one binding per driven
 * property, all indexed in parallel with the asset's own lists. Advance then works in three
 * passes: each layer picks its state and moves its clock, the weighted layers write their tracks,
 * and last come the events. An event can call back into the animator, so the later passes compare
 * the asset pointer and a per-layer generation number to notice that their data is out of date.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace glowwood {

namespace {
// A frame much longer than a looping clip fires each event at most this many
// times more, instead of a burst of calls.
constexpr long kMaxLoopsPerFrame = 4;

// GetCurrentStateName returns a reference, so its fallback has to outlive the call.
const std::string kNoName;

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}
}  // namespace

// Dispatch finds operations by name through the registry, so the names given here are what a clip
// event has to spell. Play is overloaded, and the cast picks the one-argument form.
void Animator::Describe(Schema<Animator>& s) {
    s.field("controller", &Animator::controller)
        .field("unscaledTime", &Animator::unscaledTime)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
}

// ---- life -----------------------------------------------------------------

void Animator::OnCreate() {
    // Signing in comes first and does not depend on the load, so an animator whose controller is
    // missing now can still start once the field names a good one.
    world().System<AnimationSystem>().Add(*this);
    EnsureLoaded();
}

void Animator::OnEnable() {
    // Switched off and on again, an animator starts over from its layers'
    // first states; its parameters keep their values.
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        // Parameters and layer weights are left as they are; only state, time and the entry flag
        // start over.
        ResetStates();
    }
}

void Animator::OnDisable() {
    resetOnEnable_ = true;
}

void Animator::OnDestroy() {
    if (auto* s = world().FindSystem<AnimationSystem>()) s->Remove(*this);
    // The bindings hold references to this object and its children; let go,
    // or the object and this animator would keep each other alive.
    bindings_.clear();
}

std::string Animator::Who() const {
    return "Animator on " + Quote(gameObject().name) + " (" +
           (controller.empty() ? std::string("no controller") : Quote(controller)) + ")";
}

// The key decides what counts as the same problem, not the text. A call that fails on every frame
// thus logs a single line per key.
void Animator::ReportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) Log::Line(line);
}

// Public calls and Advance come through here, so a changed controller name takes effect on the
// next use. The new asset then starts with default parameters, weights and states. A failed load
// is remembered too and is not tried again until the name changes.
bool Animator::EnsureLoaded() {
    // loadTried_ is needed besides the name: before the first try both names may be empty and
    // would look like a finished load.
    if (loadTried_ && loadedName_ == controller) return asset_ != nullptr;
    loadTried_ = true;
    loadedName_ = controller;
    // Everything tied to the old asset goes before the new one is read, so a failed load leaves
    // empty lists and not indices into another asset.
    asset_.reset();
    params_.clear();
    layers_.clear();
    bindings_.clear();
    if (controller.empty()) {
        ReportOnce("controller", Who() + ": no controller is set; it animates nothing");
        return false;
    }
    // The library logs what is wrong with a missing or broken asset, once.
    asset_ = AnimatorLibrary::Load(controller, &world());
    if (!asset_) return false;
    // Triggers use the same bool as bool parameters but start unset, whatever defaultBool says.
    for (const AnimParameter& p : asset_->parameters)
        params_.push_back(
            Params{p.defaultBool && p.kind == ParamKind::Bool, p.defaultInt, p.defaultFloat});
    layers_.resize(asset_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        // Layer 0 ignores the weight written in the asset. The new records keep entered at true,
        // so the first Advance fires events at time 0 without a call to Enter.
        layers_[l].weight = l == 0 ? 1.0f : asset_->layers[l].weight;
        layers_[l].state = asset_->layers[l].defaultState;
    }
    bindings_.resize(asset_->bindings.size());
    // This has to wait until both asset_ and the layers' states are set, since it reads the clip
    // through them.
    for (size_t l = 0; l < layers_.size(); ++l) ReadAheadScenes(l);
    return true;
}

void Animator::ReadAheadScenes(size_t layer) {
    if (!asset_) return;
    const int state = layers_[layer].state;
    const auto& states = asset_->layers[layer].states;
    // A state index outside the layer is passed over, so no clip is looked up with it.
    if (state < 0 || static_cast<size_t>(state) >= states.size()) return;
    const int clip = states[static_cast<size_t>(state)].clip;
    if (clip < 0) return;
    const Registry& registry = Registry::Global();
    for (const AnimEvent& e : asset_->clips[static_cast<size_t>(clip)].events) {
        // Only a text argument can name a scene; events with another kind of argument are skipped.
        const std::string* scene = std::get_if<std::string>(&e.arg);
        if (!scene) continue;
        for (const auto& c : gameObject().components()) {
            const TypeInfo* type = c->IsDestroyed() ? nullptr : registry.TypeOf(*c);
            const OpInfo* op = type ? type->Op(e.op) : nullptr;
            if (op && op->loadsScene) {
                world().ReadAheadScene(*scene);
                // One component that would load the scene is enough; the loop goes on with the
                // next event.
                break;
            }
        }
    }
}

const AnimatorController* Animator::asset() {
    EnsureLoaded();
    return asset_.get();
}

// Uses the asset already loaded and does not look at the controller name; a name changed in the
// meantime is picked up by the next EnsureLoaded.
void Animator::ResetStates() {
    if (!asset_) return;
    for (size_t l = 0; l < layers_.size(); ++l) Enter(l, asset_->layers[l].defaultState);
}

// Used by transitions, Play and resets alike. Entering the state that is already current counts as
// a fresh entry: time returns to 0 and events at time 0 come due again.
void Animator::Enter(size_t layer, int state) {
    LayerRun& r = layers_[layer];
    r.state = state;
    r.time = 0;
    r.previous = 0;
    r.entered = true;
    // Tells FireEvents that a step measured before this entry no longer describes the layer, even
    // when the state index is the same.
    ++r.generation;
    // The scene this state's clip will load is read while it plays.
    ReadAheadScenes(layer);
}

// ---- parameters -----------------------------------------------------------

Animator::Params* Animator::Param(const std::string& name, ParamKind kind, const char* use) {
    // The result points into params_, which a reload clears. Use it at once and don't store it.
    if (!EnsureLoaded()) return nullptr;
    int i = asset_->FindParameter(name);
    if (i < 0) {
        ReportOnce("param:" + name, Who() + ": " + use + ": no parameter " + Quote(name));
        return nullptr;
    }
    const AnimParameter& p = asset_->parameters[static_cast<size_t>(i)];
    if (p.kind != kind) {
        // The wanted kind is part of the key, so reading an int as a bool and then as a float
        // gives two reports.
        ReportOnce("kind:" + name + ":" + ParamKindName(kind),
                   Who() + ": " + use + ": " + Quote(name) + " is a " + ParamKindName(p.kind) +
                       " parameter, not a " + ParamKindName(kind));
        return nullptr;
    }
    return &params_[static_cast<size_t>(i)];
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Params* p = Param(name, ParamKind::Bool, "SetBool")) p->b = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Params* p = Param(name, ParamKind::Int, "SetInteger")) p->i = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Params* p = Param(name, ParamKind::Float, "SetFloat")) p->f = value;
}
void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set until a transition that tests it fires or ResetTrigger clears it; the
    // end of the frame does not clear it.
    if (Params* p = Param(name, ParamKind::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Params* p = Param(name, ParamKind::Trigger, "ResetTrigger")) p->b = false;
}
bool Animator::GetBool(const std::string& name) {
    Params* p = Param(name, ParamKind::Bool, "GetBool");
    return p && p->b;
}
int Animator::GetInteger(const std::string& name) {
    Params* p = Param(name, ParamKind::Int, "GetInteger");
    return p ? p->i : 0;
}
float Animator::GetFloat(const std::string& name) {
    Params* p = Param(name, ParamKind::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) {
    Params* p = Param(name, ParamKind::Trigger, "IsTriggerSet");
    return p && p->b;
}
bool Animator::HasParameter(const std::string& name) {
    return EnsureLoaded() && asset_->FindParameter(name) >= 0;
}

// ---- layers and states ------------------------------------------------------

bool Animator::CheckLayer(int layer, const char* use) {
    if (!EnsureLoaded()) return false;
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    ReportOnce("layer:" + std::to_string(layer), Who() + ": " + use + ": no layer " +
                                                     std::to_string(layer) + " (it has " +
                                                     std::to_string(layers_.size()) + ")");
    return false;
}

int Animator::LayerCount() {
    return EnsureLoaded() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(const std::string& name) {
    return EnsureLoaded() ? asset_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) {
    return CheckLayer(layer, "GetLayerWeight") ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The check runs before the test for layer 0, so a wrong index is still reported while layer 0
    // is left alone quietly.
    if (!CheckLayer(layer, "SetLayerWeight") || layer == 0) return;
    // The comparison is written so that NaN falls to 0 as negative weights do; 1.7 becomes 1.
    layers_[static_cast<size_t>(layer)].weight = weight >= 0 ? std::min(weight, 1.0f) : 0.0f;
}

// The reference points into the asset, so copy the name if it must survive a change of controller.
const std::string& Animator::GetCurrentStateName(int layer) {
    if (!CheckLayer(layer, "GetCurrentStateName")) return kNoName;
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    return asset_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)].name;
}

bool Animator::IsInState(int layer, const std::string& state) {
    return CheckLayer(layer, "IsInState") && GetCurrentStateName(layer) == state;
}

double Animator::GetStateTime(int layer) {
    return CheckLayer(layer, "GetStateTime") ? layers_[static_cast<size_t>(layer)].time : 0.0;
}

double Animator::GetNormalizedTime(int layer) {
    if (!CheckLayer(layer, "GetNormalizedTime")) return 0;
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    double length = asset_->StateLength(layer, r.state);
    // Time is not wrapped for looping clips: 3 s into a 2 s loop gives 1.5. A zero length counts
    // as played through, in line with the exit time test in EvaluateTransitions.
    return length > 0 ? r.time / length : 1.0;
}

void Animator::Play(const std::string& state) {
    Play(state, 0);
}

// Takes effect at once, but tracks and events wait for the next Advance. That one tests
// transitions first, so a transition whose conditions already hold can leave the state before its
// clip shows.
void Animator::Play(const std::string& state, int layer) {
    if (!CheckLayer(layer, "Play")) return;
    int s = asset_->FindState(layer, state);
    if (s < 0) {
        ReportOnce("state:" + std::to_string(layer) + ":" + state,
                   Who() + ": Play: no state " + Quote(state) + " in layer " +
                       Quote(asset_->layers[static_cast<size_t>(layer)].name));
        return;
    }
    Enter(static_cast<size_t>(layer), s);
}

// ---- the frame --------------------------------------------------------------

bool Animator::Holds(const AnimCondition& c) const {
    const Params& p = params_[static_cast<size_t>(c.param)];
    bool isInt = asset_->parameters[static_cast<size_t>(c.param)].kind == ParamKind::Int;
    switch (c.op) {
        case CondOp::True:
        // Bools and triggers share one storage field, so both tests read the same value.
        case CondOp::Set:
            return p.b;
        case CondOp::False:
            return !p.b;
        case CondOp::Greater:
            return isInt ? p.i > c.intValue : p.f > c.value;
        case CondOp::Less:
            return isInt ? p.i < c.intValue : p.f < c.value;
        case CondOp::Equals:
            // Float equality is exact, with no tolerance.
            return isInt ? p.i == c.intValue : p.f == c.value;
        case CondOp::NotEquals:
            return isInt ? p.i != c.intValue : p.f != c.value;
    }
    return false;
}

// Takes at most one transition per layer and frame: the first candidate in list order that passes.
// Layers are evaluated in index order, so a trigger used up by layer 0 is already clear when layer
// 1 looks at it.
void Animator::EvaluateTransitions(size_t l) {
    const AnimLayer& layer = asset_->layers[l];
    LayerRun& r = layers_[l];
    for (int index : layer.candidates[static_cast<size_t>(r.state)]) {
        const AnimTransition& t = layer.transitions[static_cast<size_t>(index)];
        // Without this, an any-state transition whose conditions stay true would re-enter its
        // target each frame and hold the clip at its start.
        if (t.from == AnimTransition::kAnyState && t.to == r.state && !t.toSelf) continue;
        if (t.hasExitTime) {
            // Exit time is a multiple of the clip length: 0.75 of a 2 s clip is reached at 1.5 s.
            // As time never wraps, 2.5 on a looping clip means after two and a half rounds. With
            // no length the state counts as being at 1.
            double length = asset_->StateLength(static_cast<int>(l), r.state);
            bool reached = length > 0 ? r.time + kTimeEpsilon >= t.exitTime * length
                                      : t.exitTime <= 1.0 + kTimeEpsilon;
            if (!reached) continue;
        }
        // All conditions must hold; a transition without conditions passes on its exit time alone,
        // or at once if it has none.
        bool holds = true;
        for (const AnimCondition& c : t.conditions) holds = holds && Holds(c);
        if (!holds) continue;
        // The transition that fires takes its triggers; no other one does.
        for (const AnimCondition& c : t.conditions)
            if (asset_->parameters[static_cast<size_t>(c.param)].kind == ParamKind::Trigger)
                params_[static_cast<size_t>(c.param)].b = false;
        Enter(l, t.to);
        return;
    }
}

void Animator::Advance(float delta) {
    if (!EnsureLoaded()) return;
    // Events may change anything, down to the asset; hold on to this one.
    std::shared_ptr<const AnimatorController> asset = asset_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        // Runs before the clock moves, so it sees the time reached last frame. A clip that got to
        // its end then has already shown its last pose and fired its events before an exit
        // transition leaves it.
        EvaluateTransitions(l);
        LayerRun& r = layers_[l];
        const AnimState& s = asset->layers[l].states[static_cast<size_t>(r.state)];
        // The entry flag is handed to this step and cleared, so events at exactly time 0 come due
        // only once per entry.
        r.fromStart = r.entered;
        r.entered = false;
        r.previous = r.time;
        // Remembers which entry the step belongs to; FireEvents compares it before trusting
        // previous and time.
        r.stepGeneration = r.generation;
        r.time += static_cast<double>(delta) * s.speed;
    }
    // Layers of weight 0 keep their transitions and clock running but write nothing. Their events
    // are skipped for good, since the next step starts from the new time.
    for (size_t l = 0; l < layers_.size() && isActiveAndEnabled(); ++l)
        if (layers_[l].weight > 0) ApplyTracks(l);
    // Events wait until the tracks of all layers are written, so the operations find the object in
    // this frame's pose.
    for (size_t l = 0; l < layers_.size(); ++l) {
        // After a reload layers_ belongs to another asset, so the remaining layers are dropped for
        // this frame.
        if (!isActiveAndEnabled() || asset_ != asset) return;
        if (layers_[l].weight > 0) FireEvents(l);
    }
}

void Animator::ApplyTracks(size_t l) {
    const LayerRun& r = layers_[l];
    int clipIndex = asset_->layers[l].states[static_cast<size_t>(r.state)].clip;
    if (clipIndex < 0) return;
    const AnimClip& clip = asset_->clips[static_cast<size_t>(clipIndex)];
    // A 2 s clip at 2.5 s is sampled at 0.5 when it loops and stays at 2 when it does not. At
    // exactly 2 s the loop is back at 0.
    double t = clip.length <= 0 ? 0
               : clip.loop      ? std::fmod(r.time, clip.length)
                                : std::min(r.time, clip.length);
    // Four is the widest key, a whole colour.
    float value[4];
    for (const AnimTrack& track : clip.tracks) {
        const AnimProperty& p = asset_->bindings[static_cast<size_t>(track.binding)];
        TrackBinding& b = bindings_[static_cast<size_t>(track.binding)];
        // Bindings are resolved on first use and again when they stop being valid. One that fails
        // is tried again on the next frame, though it is reported only once.
        if (!b.Valid(p)) {
            std::string why;
            if (!b.Resolve(gameObject(), p, &why)) {
                ReportOnce("track:" + std::to_string(track.binding),
                           Who() + ": clip " + Quote(clip.name) + " drives " + Quote(p.property) +
                               " of " + (p.path.empty() ? "itself" : Quote(p.path)) + ", but " +
                               why);
                continue;
            }
        }
        track.Sample(t, value);
        b.Apply(p, value, track.dims, r.weight);
        // A track may switch the animator's own object off.
        if (!isActiveAndEnabled()) return;
    }
}

void Animator::FireEvents(size_t l) {
    std::shared_ptr<const AnimatorController> asset = asset_;
    const LayerRun& start = layers_[l];
    int clipIndex = asset->layers[l].states[static_cast<size_t>(start.state)].clip;
    // An event of an earlier layer may have called Play on this one. Its times were then set to 0,
    // and its events wait for the next Advance.
    if (clipIndex < 0 || start.generation != start.stepGeneration) return;
    const AnimClip& clip = asset->clips[static_cast<size_t>(clipIndex)];
    if (clip.events.empty()) return;
    // An operation may end this animator's object; keep the animator itself
    // readable until the calls are over.
    Ref<Behaviour> self(this);
    // These are copies because an event can rebuild layers_ and leave the reference dangling.
    const double lo = start.previous, hi = start.time;
    const bool fromStart = start.fromStart;
    const uint32_t generation = start.generation;
    if (!fromStart && hi <= lo) return;  // time stood still
    // Events at times in (previous, now], or [0, now] on the frame a state
    // is entered; a looping clip repeats them every length.
    auto due = [&](double at) {
        // The open lower end keeps an event from firing twice: with steps 0.98 to 1.00 and 1.00 to
        // 1.02, an event at 1.00 belongs to the first only. The tolerance is added to both ends so
        // that the windows still meet.
        return at <= hi + kTimeEpsilon && (fromStart ? at >= 0 : at > lo + kTimeEpsilon);
    };
    // Whether an event changed the state, the asset or switched us off.
    auto interrupted = [&] {
        return !isActiveAndEnabled() || asset_ != asset || l >= layers_.size() ||
               layers_[l].generation != generation;
    };
    const double length = clip.length;
    // A clip that does not loop lets its time run on past the end, so each event falls into one
    // window. The length test also keeps zero out of the divisions below.
    if (!clip.loop || length <= 0) {
        for (const AnimEvent& e : clip.events) {
            if (!due(e.time)) continue;
            Dispatch(clip, e);
            if (interrupted()) return;
        }
        return;
    }
    // Rounds of the clip that the step touches. With length 2 and a step from 1.9 to 4.1 these are
    // 0 to 2; an event at 0.5 is tested at 0.5, 2.5 and 4.5, and only 2.5 is due.
    long first = fromStart ? 0 : static_cast<long>(std::floor((lo + kTimeEpsilon) / length));
    long last = static_cast<long>(std::floor((hi + kTimeEpsilon) / length));
    // Drops the oldest rounds of a long frame: for rounds 0 to 10 only 6 to 10 are gone through.
    first = std::max(first, last - kMaxLoopsPerFrame);
    // Rounds go up and the events within a clip are sorted, so calls come in time order.
    for (long cycle = first; cycle <= last; ++cycle) {
        for (const AnimEvent& e : clip.events) {
            if (!due(static_cast<double>(cycle) * length + e.time)) continue;
            Dispatch(clip, e);
            if (interrupted()) return;
        }
    }
}

void Animator::Dispatch(const AnimClip& clip, const AnimEvent& e) {
    // Like a message: every component of this object whose class has the
    // operation gets the call, in the order they were added. Components an
    // operation adds get it from the next event on.
    GameObject& object = gameObject();
    const Registry& registry = Registry::Global();
    bool delivered = false;
    // The count is taken before the first call, which is what leaves out components added during
    // it.
    size_t n = object.components().size();
    for (size_t i = 0; i < n; ++i) {
        // Holds the component for the length of its own call, in case the operation removes it.
        Ref<Behaviour> c(object.components()[i].get());
        if (c->IsDestroyed()) continue;
        const TypeInfo* type = registry.TypeOf(*c);
        const OpInfo* op = type ? type->Op(e.op) : nullptr;
        if (!op) continue;
        delivered = true;
        op->call(*c, e.arg);
    }
    // Having the operation is what counts here, not what the call did. The time is not in the key,
    // so one clip calling the same unknown operation at several times reports the first alone.
    if (!delivered) {
        std::ostringstream at;
        at << e.time;
        ReportOnce("event:" + clip.name + ":" + e.op,
                   Who() + ": clip " + Quote(clip.name) + " calls " + Quote(e.op) + " at " +
                       at.str() + " s, but no component of " + Quote(object.name) + " has it");
    }
}

}  // namespace glowwood
