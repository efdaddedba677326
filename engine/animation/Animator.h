#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/TransformTrack.h"
#include "engine/core/Component.h"

namespace engine {

// Plays an AnimatorController on its object. Once a frame (FramePhase::Animation, scaled
// time) it advances the current clip, calls the clip's events by name on every component of
// its object, takes at most one transition and poses the clip's tracks. Activated, it starts
// over in the default state with default parameters; deactivated, it stops.
class Animator : public Behaviour {
public:
    Ref<AnimatorController> controller;

    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    // 0 for an unknown parameter.
    int GetInteger(const std::string& name) const;

    // Empty when nothing plays.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const;
    // Seconds in the current state over its clip's length (1 and more once a clip has ended;
    // the whole part counts loops). 1 for a clip of length 0.
    float normalizedTime() const;
    // Seconds into the current clip (wrapped for a looping clip).
    float clipTime() const { return clipTime_; }
    bool isPlaying() const { return state_ >= 0; }

    // One step of `dt` seconds; the engine calls it once a frame.
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    const AnimatorController* Controller() const;
    const AnimationClip& Clip() const;
    void Restart();
    void Enter(int state);
    // False when an event stopped, restarted or moved the machine.
    bool Advance(float dt);
    bool FireEvents(const AnimationClip& clip, float from, float to, bool includeEnd);
    void FireEvent(const AnimationEvent& e);
    bool TryTransition();
    bool Holds(const AnimatorStateTransition& t) const;
    int Parameter(const std::string& name, bool warn) const;

    mutable std::vector<int> values_;  // filled on first use when asked before activation
    int state_ = -1;
    int variant_ = -1;  // -1: the state's own clip
    float clipTime_ = 0.f;
    float stateTime_ = 0.f;
    uint64_t generation_ = 0;  // changes on every state entry and stop
    TransformTrackBinding binding_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
