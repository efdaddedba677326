#pragma once
#include <string>
#include <vector>

#include "engine/animation/TransformTrack.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/events/Delegate.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class GameObject;

ENGINE_ENUM(PlayState, int, Paused = 0, Playing = 1)

// A track of the timeline bound to an object of the director's own template ("#id").
struct TimelineBinding {
    std::string track;
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v);
};

// Plays a TimelineAsset on the objects bound to its tracks. With playOnAwake it plays from 0
// each time its object becomes active. It advances in scaled time once a frame
// (FramePhase::Timeline, after the tweens and before the animators); at the end it applies the
// last instant, stops and raises `stopped` once. Stop() while playing raises `stopped` inside
// the call. Deactivation or destruction ends a play without `stopped`. When a play ends, the
// activation tracks' objects get back the active state they had before it.
class PlayableDirector : public Behaviour {
public:
    Ref<TimelineAsset> playableAsset;
    bool playOnAwake = true;
    std::vector<TimelineBinding> bindings;
    Delegate<void(PlayableDirector*)> stopped;

    double time() const { return time_; }
    double duration() const;
    PlayState state() const { return state_; }
    // From 0; a play already running starts over.
    void Play();
    void Stop();
    // The object bound to a track name, or null.
    GameObject* GetBinding(const std::string& track) const;

    // One step of `dt` seconds; the engine calls it once a frame while playing.
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct Bound {
        const TimelineTrack* track;
        Ref<GameObject> target;
        TransformTrackBinding transforms;
        bool activeBefore = false;
    };
    void Bind();
    void Evaluate(double from, double to, bool first);
    // Puts the activation objects back and leaves the play; the caller raises `stopped` or not.
    void EndPlay();

    PlayState state_ = PlayState::Paused;
    double time_ = 0.0;
    std::vector<Bound> bound_;
    uint64_t playId_ = 0;  // changes on every Play and end, so a handler's Play is noticed
};

}  // namespace engine
