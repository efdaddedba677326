/*
 * Plays nested tweens and callbacks along one time line. Building calls store items, and Recompute
 * derives the length and the play order; once the sequence has started they add nothing. Each
 * Render turns eased progress into a playhead time and has Move bring the items to it, in start
 * order forwards and in reverse order backwards. Handlers run inside Move may end the sequence, so
 * the loops test alive before each item.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

double SequenceCore::Item::Span() const {
    if (!tween) return 0.0;
    return static_cast<double>(tween->delay) + tween->LoopsDuration();
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& t) {
    if (Locked()) {
        Log::Error("Tween sequence: cannot add to a sequence that has started");
        return false;
    }
    // A tween nested twice would be driven from two places, and a sequence added to itself would
    // own itself.
    if (!t || t.get() == this || !t->alive || t->started || t->nested) {
        Log::Error("Tween sequence: only a fresh tween can be added to a sequence");
        return false;
    }
    if (t->loops < 0) {
        Log::Warning("Tween sequence: a nested tween cannot loop forever; it plays once");
        t->loops = 1;
    }
    t->nested = true;
    Item item;
    item.start = std::max(0.0, at);
    item.tween = t;
    items_.push_back(std::move(item));
    // Kept for Join, which passes it back to Insert, so several joined tweens share one start. A
    // negative time counts as 0.
    lastStart_ = std::max(0.0, at);
    Recompute();
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (Locked()) {
        Log::Error("Tween sequence: cannot add to a sequence that has started");
        return;
    }
    Item item;
    item.start = std::max(0.0, at);
    item.callback = std::move(fn);
    items_.push_back(std::move(item));
    lastStart_ = std::max(0.0, at);
    Recompute();
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& t) {
    double at = lastStart_;
    Insert(at, t);
}

void SequenceCore::AppendInterval(float seconds) {
    if (Locked() || seconds <= 0.f) return;
    lastStart_ = duration;
    // At length 0.5, an interval of 0.25 makes it 0.75 with no item there; a Join that follows
    // starts at 0.5, where the interval begins.
    intervalEnd_ = static_cast<double>(duration) + seconds;
    Recompute();
}

void SequenceCore::PrependInterval(float seconds) {
    if (Locked() || seconds <= 0.f) return;
    for (auto& i : items_) i.start += seconds;
    lastStart_ += seconds;
    intervalEnd_ = std::max(intervalEnd_ + seconds, static_cast<double>(seconds));
    Recompute();
}

void SequenceCore::Prepend(const std::shared_ptr<TweenCore>& t) {
    if (Locked() || !t) return;
    // Insert cuts an endless tween to one loop, so just one is counted here.
    double span = static_cast<double>(t->delay) + (t->loops < 0 ? t->duration : t->LoopsDuration());
    for (auto& i : items_) i.start += span;
    intervalEnd_ += span;
    Insert(0.0, t);
}

void SequenceCore::Recompute() {
    double end = intervalEnd_;
    for (auto& i : items_) end = std::max(end, i.start + i.Span());
    duration = static_cast<float>(end);
    // order_ holds indices, so items_ keeps its insertion order: starts 0.5, 0, 0.5 give 1, 0, 2.
    order_.resize(items_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return items_[a].start < items_[b].start; });
}

// A nested tween that was killed no longer counts, but a living one whose target is gone makes the
// whole sequence report false.
bool SequenceCore::TargetsAlive() const {
    if (target && !Object::IsAlive(target)) return false;
    for (auto& i : items_)
        if (i.tween && i.tween->alive && !i.tween->TargetsAlive()) return false;
    return true;
}

void SequenceCore::Startup() {
    lastTime_ = 0.0;
}

void SequenceCore::Move(Item& item, double seqTime, bool forward) {
    double local = seqTime - item.start;
    if (!item.tween) {
        // Fires once per forward pass; a playhead back before its time rearms it. done is set
        // before the call, so moving the sequence further on from inside it does not fire it
        // twice.
        if (forward && !item.done && local >= 0.0) {
            item.done = true;
            Fire(item.callback, "tween sequence callback");
        } else if (local < 0.0) {
            item.done = false;
        }
        return;
    }
    TweenCore& t = *item.tween;
    if (!t.alive) return;
    double sinceStart = local - t.delay;
    if (!t.started && sinceStart < 0.0) return;
    auto completeOnce = [&] {
        item.done = true;
        t.completed = true;
        Fire(t.onStepComplete, "tween OnStepComplete");
        if (t.alive) Fire(t.onComplete, "tween OnComplete");
    };
    if (t.duration <= 0.f) {
        // Instant nested tweens apply their end once each time the playhead passes them.
        if (sinceStart >= 0.0 && !item.done) {
            if (!t.EnsureStarted()) return;
            t.GotoPosition(0.0);
            if (t.alive) completeOnce();
        } else if (sinceStart < 0.0) {
            item.done = false;
            t.completed = false;
        }
        return;
    }
    double total = t.LoopsDuration();
    // With start 1, delay 0.5 and a LoopsDuration of 2, time 2 gives position 0.5, and times from
    // 3.5 on give 2.
    double pos = std::clamp(sinceStart, 0.0, total);
    if (t.started && pos == t.position) return;  // unchanged: leave later tweens' values alone
    if (!t.EnsureStarted()) return;
    t.GotoPosition(pos);
    if (!t.alive) return;
    if (pos >= total) {
        if (!item.done) completeOnce();
    } else {
        item.done = false;
        t.completed = false;
    }
}

void SequenceCore::Render(float, float eased) {
    // Some eases leave the range 0 to 1: 1.1 on a length of 2 would be 2.2 and is held at 2.
    double seqTime = std::clamp(static_cast<double>(eased) * duration, 0.0, static_cast<double>(duration));
    bool forward = seqTime >= lastTime_;
    lastTime_ = seqTime;
    if (forward) {
        for (size_t k = 0; k < order_.size() && alive; ++k) Move(items_[order_[k]], seqTime, true);
    } else {
        for (size_t k = order_.size(); k-- > 0 && alive;) Move(items_[order_[k]], seqTime, false);
    }
}

void SequenceCore::OnRestartLoop() {
    // Back to the start in reverse order, so the earliest tweens' start values win.
    for (size_t k = order_.size(); k-- > 0 && alive;) {
        Item& item = items_[order_[k]];
        item.done = false;
        if (item.tween && item.tween->alive && item.tween->started && item.tween->duration > 0.f) {
            item.tween->GotoPosition(0.0);
            item.tween->completed = false;
        }
    }
    // Without this the next Render could see a smaller time, run backwards and skip the callbacks.
    lastTime_ = 0.0;
}

// Clears the flags alone and calls no Kill on the nested tweens, so their own OnKill handlers do
// not run from here.
void SequenceCore::OnKilled() {
    for (auto& i : items_)
        if (i.tween) i.tween->alive = false;
}

}  // namespace engine
