/*
 * Keeps one timed entry per track and reports when plays end, without posing any skeleton.
 * SetAnimation writes an entry, Update advances them all, and onComplete is raised once the pass
 * over the tracks is finished.
 */
#include "engine/ui/SkeletonAnimation.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(SkeletonAnimation, Behaviour, "SkeletonAnimation");

void SkeletonAnimation::Clip::VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("duration", duration);
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    float duration = 0.f;
    if (!animations.empty()) {
        const Clip* found = nullptr;
        // The search runs to the end of the list, so with duplicate names the last clip wins.
        for (auto& c : animations)
            if (c.name == name) found = &c;
        if (!found) {
            Log::Warning("SkeletonAnimation on '{}': no animation '{}'", gameObject()->name(), name);
            // The track's earlier entry goes on playing and is returned, so a non-null result
            // doesn't prove that `name` started.
            return GetCurrent(track);
        }
        duration = found->duration;
    }
    // Map entries stay in place, so the returned pointer survives changes to other tracks. Playing
    // on this track again overwrites the entry, and clearing it ends the pointer's life.
    TrackEntry& e = tracks_[track];
    e = TrackEntry{track, name, loop, 0.f, duration, 0};
    return &e;
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : &it->second;
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
    const TrackEntry* e = GetCurrent(track);
    return e ? e->animation : std::string();
}

void SkeletonAnimation::ClearTrack(int track) { tracks_.erase(track); }

void SkeletonAnimation::Start() {
    // A track set before Start takes precedence over the starting animation.
    if (!startingAnimation.empty() && tracks_.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Update() {
    float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale;
    // Completions are collected as copies and raised after the loop, so handlers can set or clear
    // tracks without upsetting the iteration.
    std::vector<TrackEntry> completed;
    for (auto& [index, e] : tracks_) {
        e.time += dt;
        // An entry without a duration never completes; if looped, it would also keep the loop
        // below running forever.
        if (e.duration <= 0.f) continue;
        // A non-looped play completes once; a looped one at the end of every loop.
        while (e.time >= e.duration * (e.completions + 1) && (e.loop || e.completions == 0)) {
            ++e.completions;
            // Copied after the increment, so each event carries its own count. The time isn't
            // wrapped: a looped clip of 1 second that jumps to 2.5 yields two events, with
            // completions 1 and 2.
            completed.push_back(e);
        }
    }
    for (auto& e : completed) onComplete.Raise(e);
}

void SkeletonAnimation::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("animations", animations);
    v.Field("startingAnimation", startingAnimation);
    v.Field("startingLoop", startingLoop);
    v.Field("timeScale", timeScale);
    v.Field("unscaledTime", unscaledTime);
}

}  // namespace engine
