#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"

namespace engine {

// Stands in for a skeletal-animation player: named animations with durations, played on
// tracks; a complete event at the end of each play (each loop when looped).
class SkeletonAnimation : public Behaviour {
public:
    struct Clip {
        std::string name;
        float duration = 1.f;
        void VisitFields(FieldVisitor& v);
    };
    struct TrackEntry {
        int trackIndex = 0;
        std::string animation;
        bool loop = false;
        float time = 0.f;
        float duration = 0.f;
        int completions = 0;
    };

    std::vector<Clip> animations;  // empty: any name plays, without an end
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1.f;
    bool unscaledTime = false;
    Delegate<void(const TrackEntry&)> onComplete;

    // Plays `name` on the track from its start; an unknown name logs and changes nothing.
    const TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    const TrackEntry* GetCurrent(int track) const;
    // The animation playing on the track, or empty.
    std::string CurrentAnimation(int track = 0) const;
    void ClearTrack(int track);
    void ClearTracks() { tracks_.clear(); }

    void Start() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::map<int, TrackEntry> tracks_;
};

}  // namespace engine
