#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/TransformTrack.h"
#include "engine/content/Resources.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_ENUM(AnimatorControllerParameterType, int, Trigger = 0, Int = 1)
// If: the trigger is set. The others compare an integer with the threshold.
ENGINE_ENUM(AnimatorConditionMode, int, If = 0, Equals = 1, NotEqual = 2, Greater = 3, Less = 4)

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    int defaultInt = 0;

    void VisitFields(FieldVisitor& v);
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int threshold = 0;

    void VisitFields(FieldVisitor& v);
};

// A call by name on the animated object when the clip passes `time` (seconds).
struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    std::string stringParameter;  // passed to a method that takes a text

    void VisitFields(FieldVisitor& v);
};

struct AnimationClip {
    float length = 1.f;  // seconds
    bool loop = true;
    std::vector<AnimationEvent> events;
    std::vector<TransformTrack> tracks;

    void VisitFields(FieldVisitor& v);
};

struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // Also waits for the clip's end (normalised time 1).
    bool hasExitTime = false;
    // For a transition from any state: whether it may re-enter the state already playing.
    bool canTransitionToSelf = false;

    void VisitFields(FieldVisitor& v);

    // Resolved when the controller is enabled.
    int destinationIndex = -1;
    struct Resolved {
        int parameter;
        AnimatorConditionMode mode;
        int threshold;
    };
    std::vector<Resolved> resolved;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    // Optional: the integer parameter that picks one of `variants` when the state is entered;
    // a value outside the list plays `clip`.
    std::string variantParameter;
    std::vector<AnimationClip> variants;
    std::vector<AnimatorStateTransition> transitions;

    void VisitFields(FieldVisitor& v);

    int variantIndex = -1;  // resolved parameter index
};

// A state machine authored as a data asset (content/resources/Animators/<name>.json):
// parameters, states with their clips, the default state, and transitions from a state or
// from any state. References to unknown states or parameters are logged and dropped when
// the asset is enabled.
class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;
    // Checked before the current state's own transitions, in authored order.
    std::vector<AnimatorStateTransition> anyStateTransitions;

    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;

    // -1 when unknown.
    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    int defaultStateIndex() const { return defaultIndex_; }
    // Rebuilds the indexes after the fields change (the engine calls it on enable).
    void Resolve();

private:
    void ResolveTransition(AnimatorStateTransition& t, const std::string& where);
    std::unordered_map<std::string, int> parameterIndex_;
    std::unordered_map<std::string, int> stateIndex_;
    int defaultIndex_ = -1;
};

}  // namespace engine
