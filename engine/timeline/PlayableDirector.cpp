/*
 * Plays a timeline asset on scene objects. Play resolves track names to objects, registers with
 * the TimelineSystem and applies time 0; Tick then moves the clock and has Evaluate apply each
 * track, until the end is reached. Every ending goes through EndPlay, which unregisters and
 * restores switched objects. Applying a track can call back into this director, so playId_ changes
 * at each start and end, and running code compares it to notice that its play is over.
 */
#include "engine/timeline/PlayableDirector.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/timeline/TimelineSystem.h"

namespace engine {

ENGINE_REGISTER_TYPE(PlayableDirector, Behaviour, "PlayableDirector");
ENGINE_REGISTER_METHOD(PlayableDirector, Play);
ENGINE_REGISTER_METHOD(PlayableDirector, Stop);

namespace {
// Null without an engine or the module, so EndPlay still works then.
TimelineSystem* System() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<TimelineSystem>() : nullptr;
}
}  // namespace

void TimelineBinding::VisitFields(FieldVisitor& v) {
    v.Field("track", track);
    v.Field("target", target);
}

double PlayableDirector::duration() const {
    const TimelineAsset* a = playableAsset.Get();
    return a ? static_cast<double>(a->duration) : 0.0;
}

// The first entry with the name wins. Null means either no entry or an entry without a live
// target.
GameObject* PlayableDirector::GetBinding(const std::string& track) const {
    for (const TimelineBinding& b : bindings)
        if (b.track == track) return b.target.Get();
    return nullptr;
}

// Needs a non-null asset, which Play checks. Each Bound points into the asset's track list, so
// that list must stay put during the play.
void PlayableDirector::Bind() {
    bound_.clear();
    const TimelineAsset* asset = playableAsset.Get();
    for (const TimelineTrack& t : asset->tracks) {
        GameObject* target = GetBinding(t.name);
        if (!target) {
            Log::Warning("PlayableDirector '{}': track '{}' of '{}' has no bound object; it is skipped",
                         gameObject()->name(), t.name, asset->name());
            continue;
        }
        // Records the active flag before the first Evaluate can change it; EndPlay puts it back.
        Bound b{&t, Ref<GameObject>(target), {}, target->activeSelf()};
        if (t.kind == TimelineTrackKind::Transform) b.transforms.Bind(*target->transform(), t.transforms);
        bound_.push_back(std::move(b));
    }
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Log::Warning("PlayableDirector '{}': no playableAsset; nothing plays", gameObject()->name());
        return;
    }
    if (!isActiveAndEnabled()) return;
    // A restart first restores the objects; otherwise Bind would record the state the timeline had
    // set as the one to return to. The stopped event is not raised here.
    if (state_ == PlayState::Playing) EndPlay();
    Bind();
    state_ = PlayState::Playing;
    time_ = 0.0;
    ++playId_;
    TimelineSystem::Current().Add(this);
    Evaluate(0.0, 0.0, true);
}

void PlayableDirector::Stop() {
    if (state_ != PlayState::Playing) return;
    EndPlay();
    // Raised after EndPlay, so a handler finds the director reset and may call Play.
    if (stopped.HasHandlers()) stopped.Raise(this);
}

void PlayableDirector::Tick(float dt) {
    if (state_ != PlayState::Playing) return;
    const double from = time_;
    const double end = duration();
    const double to = from + static_cast<double>(dt);
    const uint64_t id = playId_;
    if (to < end) {
        time_ = to;
        Evaluate(from, to, false);
        return;
    }
    // The last step is cut to the end: from 0.9 with dt 0.25 and duration 1.0, 1.15 becomes 1.0,
    // so a key at 1.0 still fires and one at 1.1 does not.
    time_ = end;
    Evaluate(from, end, false);
    if (id != playId_ || state_ != PlayState::Playing) return;  // a key's handler ended or restarted it
    EndPlay();
    if (stopped.HasHandlers()) stopped.Raise(this);
}

void PlayableDirector::Evaluate(double from, double to, bool first) {
    const uint64_t id = playId_;
    const float t = static_cast<float>(to);
    for (size_t i = 0; i < bound_.size(); ++i) {
        Bound& b = bound_[i];
        GameObject* target = b.target.Get();
        if (!target) continue;
        switch (b.track->kind) {
            case TimelineTrackKind::Activation: {
                bool on = false;
                // The object is on when any range contains t, and off for a track without ranges.
                for (const TimelineRange& r : b.track->ranges) on = on || r.Contains(t);
                target->SetActive(on);
                break;
            }
            case TimelineTrackKind::Transform: b.transforms.Sample(t); break;
            case TimelineTrackKind::Animator: {
                Animator* animator = target->GetComponent<Animator>();
                if (!animator) break;
                for (const TimelineAnimatorKey& k : b.track->animatorKeys) {
                    // Steps exclude their start and include their end, so a key at 0.5 fires in
                    // 0.25 to 0.5 and not again in 0.5 to 0.75. The first pass includes its start,
                    // or a key at 0 would never fire.
                    const bool crossed = (first ? k.time >= from : k.time > from) && k.time <= to;
                    if (!crossed) continue;
                    if (!k.trigger.empty()) animator->SetTrigger(k.trigger);
                    if (!k.integer.empty()) animator->SetInteger(k.integer, k.value);
                }
                break;
            }
        }
        if (id != playId_) return;  // what it switched ended or restarted the play
    }
}

void PlayableDirector::EndPlay() {
    // The state changes before any SetActive below, so an OnDisable it causes here does not end
    // the play twice.
    state_ = PlayState::Paused;
    time_ = 0.0;
    ++playId_;
    if (TimelineSystem* s = System()) s->Remove(this);
    // Works on a local list because SetActive can lead to a new Play, which refills bound_.
    std::vector<Bound> ended = std::move(bound_);
    bound_.clear();
    // Only activation is undone; transforms and animator parameters keep their last values.
    for (Bound& b : ended)
        if (b.track->kind == TimelineTrackKind::Activation)
            if (GameObject* target = b.target.Get()) target->SetActive(b.activeBefore);
}

// Runs at each enabling, so re-enabling starts again from 0.
void PlayableDirector::OnEnable() {
    if (playOnAwake && playableAsset) Play();
}

// Ends the play without raising stopped.
void PlayableDirector::OnDisable() {
    if (state_ == PlayState::Playing) EndPlay();
}

void PlayableDirector::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("playableAsset", playableAsset);
    v.Field("playOnAwake", playOnAwake);
    v.Field("bindings", bindings);
}

}  // namespace engine
