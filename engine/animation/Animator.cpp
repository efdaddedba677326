/*
 * Runs an AnimatorController's states: a tick moves clip time forward, fires the events it passed,
 * tries one transition and then samples the pose. Enter is where a state begins, reached from
 * Restart on activation and from TryTransition, and it picks the clip, zeroes both times and binds
 * the tracks. Event handlers can disable, restart or destroy the animator in mid-step, so
 * generation_ changes on every entry and stop, and code that has called a handler compares it
 * before going on.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Animator, Behaviour, "Animator");

namespace {
// A tiny looping clip under a long step would otherwise spin; past this many wraps in one
// step the rest of the step only moves the clip's time.
constexpr int kMaxWrapsPerStep = 1000;
// Returned by reference from currentStateName, so it has to outlive every call.
const std::string kEmpty;

// Null when there is no current engine or it has no AnimatorSystem; callers then skip recording
// and the state machine works the same.
AnimatorSystem* System() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<AnimatorSystem>() : nullptr;
}
}  // namespace

void Animator::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("controller", controller);
}

const AnimatorController* Animator::Controller() const { return controller.Get(); }

// Needs a controller and state_ >= 0; callers check both first, as nothing is checked here.
const AnimationClip& Animator::Clip() const {
    const AnimatorState& s = Controller()->states[state_];
    return variant_ >= 0 ? s.variants[variant_] : s.clip;
}

// Returns the parameter's index, or -1 when it or the controller is missing. With `warn` set, a
// missing name is logged once per animator, as warned_ remembers it.
int Animator::Parameter(const std::string& name, bool warn) const {
    const AnimatorController* c = Controller();
    int p = c ? c->ParameterIndex(name) : -1;
    if (p < 0 && warn && warned_.insert("p:" + name).second)
        Log::Warning("Animator on '{}': parameter '{}' does not exist", gameObject() ? gameObject()->name() : kEmpty,
                     name);
    if (p >= 0 && values_.size() != c->parameters.size()) {
        // Parameters asked for before the first activation start from their defaults.
        values_.clear();
        for (auto& param : c->parameters) values_.push_back(param.type == AnimatorControllerParameterType::Int ? param.defaultInt : 0);
    }
    return p;
}

void Animator::SetTrigger(const std::string& name) {
    int p = Parameter(name, true);
    if (p < 0) return;
    values_[p] = 1;
    if (auto* s = System()) s->Record(*this, AnimatorRecordKind::TriggerSet, name);
}

void Animator::ResetTrigger(const std::string& name) {
    int p = Parameter(name, true);
    if (p < 0) return;
    values_[p] = 0;
    if (auto* s = System()) s->Record(*this, AnimatorRecordKind::TriggerReset, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    int p = Parameter(name, false);
    return p >= 0 && values_[p] != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    int p = Parameter(name, true);
    if (p >= 0) values_[p] = value;
}

int Animator::GetInteger(const std::string& name) const {
    int p = Parameter(name, true);
    return p >= 0 ? values_[p] : 0;
}

const std::string& Animator::currentStateName() const {
    if (state_ < 0 || !Controller()) return kEmpty;
    return Controller()->states[state_].name;
}

bool Animator::IsInState(std::string_view name) const { return state_ >= 0 && currentStateName() == name; }

float Animator::normalizedTime() const {
    if (state_ < 0 || !Controller()) return 0.f;
    float length = Clip().length;
    return length > 0.f ? stateTime_ / length : 1.f;
}

void Animator::OnEnable() {
    Restart();
    AnimatorSystem::Current().Add(this);
}

void Animator::OnDisable() {
    // The new generation tells a FireEvents call further up the stack that the machine has
    // stopped, in case an event handler caused this.
    state_ = -1;
    ++generation_;
    binding_.Clear();
    if (auto* s = System()) s->Remove(this);
}

void Animator::Restart() {
    state_ = -1;
    ++generation_;
    binding_.Clear();
    // Values set while the animator was disabled are dropped here. The defaults must be in place
    // before Enter, which reads a value to choose the variant.
    values_.clear();
    const AnimatorController* c = Controller();
    if (!c) return;
    for (auto& p : c->parameters) values_.push_back(p.type == AnimatorControllerParameterType::Int ? p.defaultInt : 0);
    if (c->defaultStateIndex() >= 0) Enter(c->defaultStateIndex());
}

void Animator::Enter(int state) {
    const AnimatorController* c = Controller();
    state_ = state;
    const AnimatorState& s = c->states[state];
    // The variant is fixed on entry, and a later change of the parameter counts only at the next
    // entry. With three variants, values 0 to 2 pick one, while -1 or 3 falls back to the state's
    // own clip.
    variant_ = -1;
    if (s.variantIndex >= 0) {
        int v = values_[s.variantIndex];
        if (v >= 0 && v < static_cast<int>(s.variants.size())) variant_ = v;
    }
    clipTime_ = 0.f;
    stateTime_ = 0.f;
    ++generation_;
    binding_.Bind(*transform(), Clip().tracks);
    if (auto* sys = System()) sys->Record(*this, AnimatorRecordKind::StateEntered, s.name);
}

void Animator::Tick(float dt) {
    // A time scale of 0 holds everything, transitions included.
    if (!(dt > 0.f) || state_ < 0 || !Controller()) return;
    // An event handler may destroy this animator, so the reference is checked before any member is
    // touched again.
    Ref<Animator> self(this);
    if (!Advance(dt) || !self) return;
    // Transitions come before sampling, so a newly entered state shows its pose at time 0 in this
    // same frame.
    TryTransition();
    if (state_ < 0) return;
    const AnimationClip& clip = Clip();
    // A clip that doesn't loop keeps counting past its length; the clamp holds its last pose.
    binding_.Sample(clip.loop ? clipTime_ : std::min(clipTime_, clip.length));
}

bool Animator::Advance(float dt) {
    const AnimationClip& clip = Clip();
    const float length = clip.length;
    // This time never wraps: 2.5 seconds into a looping 1-second clip, normalizedTime gives 2.5
    // while clipTime_ is 0.5.
    stateTime_ += dt;
    if (!clip.loop || length <= 0.f) {
        float from = clipTime_;
        clipTime_ += dt;
        // A clip of length 0 reaches its end on its first step.
        bool reachesEnd = (from < length || (length <= 0.f && from == 0.f)) && clipTime_ >= length;
        // The end is reached in one step only: for a 1-second clip, a step from 0.9 to 1.1 fires
        // the end events, and the next one, from 1.1, doesn't.
        return FireEvents(clip, from, clipTime_, reachesEnd);
    }
    float pos = clipTime_, remaining = dt;
    // Splits the step at each loop end so that events fire in every pass. With length 0.5,
    // position 0.4 and dt 0.7, it fires from 0.4 to the end, then a full pass, then 0 to 0.1, and
    // stops at 0.1. An early return leaves clipTime_ alone, since a handler may have restarted the
    // machine and set it.
    for (int wraps = 0; remaining > 0.f; ++wraps) {
        if (wraps >= kMaxWrapsPerStep) {
            pos = std::fmod(pos + remaining, length);
            break;
        }
        if (pos + remaining < length) {
            if (!FireEvents(clip, pos, pos + remaining, false)) return false;
            pos += remaining;
            break;
        }
        if (!FireEvents(clip, pos, length, true)) return false;
        remaining -= length - pos;
        pos = 0.f;
    }
    clipTime_ = pos;
    return true;
}

// The range includes `from` but not `to`, so an event on the border of two steps fires once, in
// the second. Events at or past the clip's length are clamped to it and fire only with includeEnd.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeEnd) {
    if (clip.events.empty()) return true;
    const uint64_t gen = generation_;
    Ref<Animator> self(this);
    for (const AnimationEvent& e : clip.events) {
        float t = std::clamp(e.time, 0.f, clip.length);
        bool passed = t < clip.length ? from <= t && t < to : includeEnd;
        if (!passed) continue;
        FireEvent(e);
        // `self` is tested first, because the other checks read members of an object the handler
        // may have destroyed.
        if (!self || generation_ != gen || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::FireEvent(const AnimationEvent& e) {
    if (auto* sys = System()) sys->Record(*this, AnimatorRecordKind::EventFired, e.functionName, e.stringParameter);
    // The animator's own object first; when none of its components has the method, the
    // nearest ancestor that has it (a model under its owner's root).
    bool received = false;
    for (Transform* at = transform(); at && !received; at = at->parent()) {
        // Handlers can add or remove components, so the loop walks a copied list of references and
        // skips those that have gone. Every component here with the method is called, and one
        // receiver is enough to end the climb to the parents.
        std::vector<Ref<Component>> receivers;
        for (auto& c : at->gameObject()->components()) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.Get();
            if (!c) continue;
            const MethodEntry* m = c->GetType().FindMethod(e.functionName);
            if (!m) continue;
            received = true;
            MethodArg arg;
            if (m->param == MethodEntry::Param::String) arg = e.stringParameter;
            Guarded("animation event " + e.functionName, [&] { m->invoke(*c, arg); });
        }
    }
    if (!received && warned_.insert("e:" + e.functionName).second)
        Log::Warning("Animator on '{}': the event '{}' of state '{}' has no receiver", gameObject()->name(),
                     e.functionName, currentStateName());
}

// All conditions must hold, and an exit time also demands one full play of the clip. A transition
// with no conditions and no exit time holds at once.
bool Animator::Holds(const AnimatorStateTransition& t) const {
    if (t.destinationIndex < 0) return false;
    if (t.hasExitTime && normalizedTime() < 1.f) return false;
    for (auto& c : t.resolved) {
        int v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition() {
    const AnimatorController* c = Controller();
    const AnimatorStateTransition* chosen = nullptr;
    // Any-state transitions take precedence over the state's own, and within each list the first
    // that holds wins.
    for (auto& t : c->anyStateTransitions) {
        if (t.destinationIndex == state_ && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (auto& t : c->states[state_].transitions)
            if (Holds(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;
    // Only the triggers of the chosen transition are cleared; others stay set for later ticks, and
    // integers compared by the other modes keep their values.
    for (auto& cond : chosen->resolved)
        if (cond.mode == AnimatorConditionMode::If) {
            values_[cond.parameter] = 0;
            if (auto* sys = System()) sys->Record(*this, AnimatorRecordKind::TriggerConsumed, c->parameters[cond.parameter].name);
        }
    Enter(chosen->destinationIndex);
    return true;
}

}  // namespace engine
