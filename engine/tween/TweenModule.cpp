/*
 * Keeps the engine's list of tweens and advances the top-level ones from a frame hook. Tweens that
 * die or become nested stay in the list until the end of the next Update, so the queries filter
 * with Live. Kill and Complete work on a copy of the matches, because the callbacks they run may
 * change the list.
 */
#include "engine/tween/TweenModule.h"

#include <algorithm>

namespace engine {

TweenModule::TweenModule(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Tweens, [this] { Update(); });
}

TweenModule::~TweenModule() {
    engine_.RemovePhaseHook(hook_);
    // No callbacks run here: the world they would touch is already gone.
    for (auto& t : tweens_) t->alive = false;
}

void TweenModule::Add(std::shared_ptr<TweenCore> t) {
    if (t) tweens_.push_back(std::move(t));
}

void TweenModule::Update() {
    const TimeState& time = engine_.timeState();
    const float scaled = time.deltaTime;
    const float unscaled = time.unscaledDeltaTime;
    // By index over the tweens present now: callbacks may add tweens (next frame) or kill any.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The list still owns the tween while its callbacks run, so this pointer holds even if Add
        // moves the list's storage.
        TweenCore* t = tweens_[i].get();
        if (!t->alive || t->nested) continue;
        // Tested here as well as in Advance, which returns early for a paused or delayed tween and
        // would not notice a lost target.
        if (!t->TargetsAlive()) {
            t->Kill(false, true);
            continue;
        }
        t->Advance(t->unscaled ? unscaled : scaled);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !t->alive || t->nested; });
}

std::vector<std::shared_ptr<TweenCore>> TweenModule::Matching(
    const std::function<bool(const TweenCore&)>& match) const {
    std::vector<std::shared_ptr<TweenCore>> out;
    for (auto& t : tweens_)
        if (Live(*t) && match(*t)) out.push_back(t);
    return out;
}

int TweenModule::Kill(const std::function<bool(const TweenCore&)>& match, bool complete) {
    int n = 0;
    for (auto& t : Matching(match)) {
        // An earlier callback may have ended this one. If three match and the first kills the
        // second, the result is 2.
        if (!t->alive) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int TweenModule::Complete(const std::function<bool(const TweenCore&)>& match) {
    int n = 0;
    for (auto& t : Matching(match)) {
        if (!t->alive) continue;
        t->Complete();
        ++n;
    }
    return n;
}

bool TweenModule::Any(const std::function<bool(const TweenCore&)>& match) const {
    for (auto& t : tweens_)
        if (Live(*t) && match(*t)) return true;
    return false;
}

size_t TweenModule::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens_) n += Live(*t) ? 1 : 0;
    return n;
}

}  // namespace engine
