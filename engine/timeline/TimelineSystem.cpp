/*
 * Steps the playing directors of an engine from a frame hook and names the first of them in the
 * run summary. Directors enter with Add and leave with Remove, possibly from inside a step, so
 * during one the list only grows or gets null slots, which its readers skip.
 */
#include "engine/timeline/TimelineSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RunSummary.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {

namespace {
// The summary line's `cutscene=`: the object of the first playing director, or none.
const bool kSummaryField = [] {
    RunSummary::AddField("cutscene", [] {
        Engine* e = Engine::TryCurrent();
        TimelineSystem* s = e ? e->FindModule<TimelineSystem>() : nullptr;
        PlayableDirector* d = s ? s->FirstPlaying() : nullptr;
        return d && d->gameObject() ? d->gameObject()->name() : std::string("none");
    });
    return true;
}();
}  // namespace

TimelineSystem::TimelineSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Timeline, [this] { Update(); });
}

// The hook's lambda holds this, so the hook must not outlive the system.
TimelineSystem::~TimelineSystem() { engine_.RemovePhaseHook(hook_); }

void TimelineSystem::Add(PlayableDirector* d) {
    if (d && std::find(directors_.begin(), directors_.end(), d) == directors_.end()) directors_.push_back(d);
}

void TimelineSystem::Remove(PlayableDirector* d) {
    auto it = std::find(directors_.begin(), directors_.end(), d);
    if (it == directors_.end()) return;
    // Erasing here would shift the later directors under the running loop, and one would miss its
    // step.
    if (depth_ > 0) *it = nullptr;
    else directors_.erase(it);
}

PlayableDirector* TimelineSystem::FirstPlaying() const {
    for (PlayableDirector* d : directors_)
        if (d) return d;
    return nullptr;
}

size_t TimelineSystem::PlayingCount() const {
    return static_cast<size_t>(std::count_if(directors_.begin(), directors_.end(), [](PlayableDirector* d) { return d; }));
}

void TimelineSystem::Update() {
    const float dt = engine_.timeState().deltaTime;
    // A count, not a flag: should a step run inside another, only the outermost one compacts the
    // slots.
    ++depth_;
    // By index over the directors present now: a stop handler may start or end others.
    const size_t n = directors_.size();
    for (size_t i = 0; i < n; ++i)
        if (PlayableDirector* d = directors_[i]) d->Tick(dt);
    --depth_;
    if (depth_ == 0) std::erase(directors_, nullptr);
}

}  // namespace engine
