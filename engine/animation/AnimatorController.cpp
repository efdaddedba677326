/*
 * Turns an authored animation state machine into index form, so that code using it need not look
 * names up. Field visiting exposes the authored data under fixed names. On enable, Resolve fills
 * the name-to-index maps, puts the clips in order, and then replaces the names in states and
 * transitions with indexes. The maps must be filled first, because the later steps read them. Bad
 * references are logged and marked with -1 instead of stopping the asset from loading.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimatorController, DataAsset, "AnimatorController");

void AnimatorControllerParameter::VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("defaultInt", defaultInt);
}

void AnimatorCondition::VisitFields(FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("mode", mode);
    v.Field("threshold", threshold);
}

void AnimationEvent::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("functionName", functionName);
    v.Field("stringParameter", stringParameter);
}

void AnimationClip::VisitFields(FieldVisitor& v) {
    v.Field("length", length);
    v.Field("loop", loop);
    v.Field("events", events);
    v.Field("tracks", tracks);
}

void AnimatorStateTransition::VisitFields(FieldVisitor& v) {
    v.Field("destination", destination);
    v.Field("conditions", conditions);
    v.Field("hasExitTime", hasExitTime);
    v.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("clip", clip);
    v.Field("variantParameter", variantParameter);
    v.Field("variants", variants);
    v.Field("transitions", transitions);
}

void AnimatorController::VisitFields(FieldVisitor& v) {
    DataAsset::VisitFields(v);
    v.Field("parameters", parameters);
    v.Field("states", states);
    v.Field("defaultState", defaultState);
    v.Field("anyStateTransitions", anyStateTransitions);
}

void AnimatorController::OnEnable() { Resolve(); }

// The map is keyed by std::string with the default hash, so the view is copied into a string for
// the lookup.
int AnimatorController::ParameterIndex(std::string_view name) const {
    auto it = parameterIndex_.find(std::string(name));
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::StateIndex(std::string_view name) const {
    auto it = stateIndex_.find(std::string(name));
    return it == stateIndex_.end() ? -1 : it->second;
}

// Needs both name maps filled. A bad condition does not end the loop, so one pass logs all the bad
// conditions of a transition. The resolved list may then hold just the good ones, and a
// destinationIndex of -1 is what marks the transition as dropped.
void AnimatorController::ResolveTransition(AnimatorStateTransition& t, const std::string& where) {
    t.destinationIndex = StateIndex(t.destination);
    if (t.destinationIndex < 0)
        Log::Error("AnimatorController '{}': {}: no state '{}'; the transition is dropped", name(), where, t.destination);
    // Resolve can run more than once; without this the conditions would be added again each time.
    t.resolved.clear();
    for (auto& c : t.conditions) {
        int p = ParameterIndex(c.parameter);
        if (p < 0) {
            Log::Error("AnimatorController '{}': {}: no parameter '{}'; the transition is dropped", name(), where,
                       c.parameter);
            t.destinationIndex = -1;
            continue;
        }
        bool trigger = parameters[p].type == AnimatorControllerParameterType::Trigger;
        // Triggers go with If and other types with the comparisons. An Int with If gives false !=
        // true and is refused; a Trigger with If gives true != true and passes.
        if (trigger != (c.mode == AnimatorConditionMode::If)) {
            Log::Error("AnimatorController '{}': {}: condition mode {} does not fit parameter '{}'; the transition is dropped",
                       name(), where, EnumName(c.mode), c.parameter);
            t.destinationIndex = -1;
            continue;
        }
        t.resolved.push_back({p, c.mode, c.threshold});
    }
}

void AnimatorController::Resolve() {
    parameterIndex_.clear();
    stateIndex_.clear();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (!parameterIndex_.emplace(parameters[i].name, static_cast<int>(i)).second)
            Log::Error("AnimatorController '{}': parameters[{}]: '{}' is declared twice; the first one counts", name(), i,
                       parameters[i].name);
    for (size_t i = 0; i < states.size(); ++i) {
        // emplace leaves an existing key alone. With the names Idle, Run, Idle the map keeps Idle
        // at 0, and the state at index 2 is not found by name.
        if (!stateIndex_.emplace(states[i].name, static_cast<int>(i)).second)
            Log::Error("AnimatorController '{}': states[{}]: '{}' is declared twice; the first one counts", name(), i,
                       states[i].name);
        // Edits the clip in place. The sort is stable, so events with equal times keep their
        // authored order.
        auto prepareClip = [&](AnimationClip& clip) {
            // Events passed in one step fire in time order, whatever their authored order.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            // A NaN length fails this test too, and so becomes 0.
            if (clip.length >= 0.f) return;
            Log::Error("AnimatorController '{}': states[{}]: clip length {} is below 0; 0 is used", name(), i, clip.length);
            clip.length = 0.f;
        };
        prepareClip(states[i].clip);
        for (auto& v : states[i].variants) prepareClip(v);
    }
    // Stays -1 only when there are no states; a missing or unknown default name falls back to
    // index 0.
    defaultIndex_ = states.empty() ? -1 : 0;
    if (!defaultState.empty()) {
        int d = StateIndex(defaultState);
        if (d < 0)
            Log::Error("AnimatorController '{}': defaultState: no state '{}'; the first state is used", name(), defaultState);
        else
            defaultIndex_ = d;
    }
    // A separate loop, because a transition may name a state further down the list, which must
    // already be in the map.
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& s = states[i];
        // Reset first, so that an index from an earlier Resolve does not outlive a changed or
        // cleared parameter name.
        s.variantIndex = -1;
        if (!s.variantParameter.empty()) {
            int p = ParameterIndex(s.variantParameter);
            if (p < 0 || parameters[p].type != AnimatorControllerParameterType::Int)
                Log::Error("AnimatorController '{}': states[{}].variantParameter: no integer parameter '{}'", name(), i,
                           s.variantParameter);
            else
                s.variantIndex = p;
        }
        for (size_t k = 0; k < s.transitions.size(); ++k)
            ResolveTransition(s.transitions[k], "states[" + std::to_string(i) + "].transitions[" + std::to_string(k) + "]");
    }
    for (size_t k = 0; k < anyStateTransitions.size(); ++k)
        ResolveTransition(anyStateTransitions[k], "anyStateTransitions[" + std::to_string(k) + "]");
}

}  // namespace engine
