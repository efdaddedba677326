/*
 * Drives one tween from its delay to its end. Advance uses up the delay, starts the tween once,
 * moves the playhead with GotoPosition and calls Finish at the end. GotoPosition splits a position
 * into a loop and a time inside it; RenderLoop makes that an eased fraction for the virtual
 * Render. Callbacks may kill the tween, so alive is tested again before work goes on.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

void TweenCore::Fire(const std::function<void()>& cb, const char* what) {
    if (!cb) return;
    Guarded(what, cb);
}

float TweenCore::EaseAt(float fraction) const {
    // A curve wins over a custom function, which wins over the named ease.
    if (curve) return curve->Evaluate(fraction);
    if (customEase) {
        try {
            return customEase(fraction);
        } catch (const std::exception& e) {
            Log::Error("Exception in tween easing: {}", e.what());
            // The tween goes on with linear progress for this frame.
            return fraction;
        }
    }
    return Easing::Evaluate(ease, fraction, overshoot, period);
}

void TweenCore::RenderLoop(int loopIndex, float local) {
    if (!TargetsAlive()) {
        Kill(false, true);
        return;
    }
    bool reversed = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    float t = reversed ? duration - local : local;
    // With duration 2, yoyo loop 1 at local 0.5 gives t 1.5 and fraction 0.75. A zero duration
    // counts as the loop's end: 1, or 0 when reversed.
    float fraction = duration > 0.f ? t / duration : (reversed ? 0.f : 1.f);
    try {
        Render(t, EaseAt(fraction));
    } catch (const std::exception& e) {
        Log::Error("Exception in tween update: {}", e.what());
        Kill(false, true);
    } catch (...) {
        Log::Error("Exception in tween update: unknown exception");
        Kill(false, true);
    }
}

bool TweenCore::EnsureStarted() {
    if (started) return alive;
    // Set before Startup and OnStart, so a callback that calls Complete does not start the tween
    // again.
    started = true;
    if (!TargetsAlive()) {
        Kill(false, true);
        return false;
    }
    try {
        Startup();
    } catch (const std::exception& e) {
        Log::Error("Exception in tween start: {}", e.what());
        Kill(false, true);
        return false;
    }
    Fire(onStart, "tween OnStart");
    return alive;
}

void TweenCore::GotoPosition(double pos) {
    if (duration <= 0.f) {
        // Instant: the end state of the last loop.
        int last = loops > 0 ? loops - 1 : 0;
        loop = last;
        position = 0.0;
        RenderLoop(last, 0.f);
        if (alive) Fire(onUpdate, "tween OnUpdate");
        return;
    }
    double total = LoopsDuration();
    pos = std::clamp(pos, 0.0, total);
    int newLoop;
    float local;
    // At the very end the division would give one loop too many, so the last loop is shown at its
    // full length.
    if (pos >= total) {
        newLoop = loops - 1;
        local = duration;
    } else {
        newLoop = static_cast<int>(std::floor(pos / duration));
        local = static_cast<float>(pos - static_cast<double>(newLoop) * duration);
    }
    if (newLoop > loop) {
        // Very short loops under a long frame: skip the loops no one could see.
        if (newLoop - loop > 64) loop = newLoop - 1;
        // Shows the end of each loop passed. With duration 0.5, going from 0.4 to 1.1 ends loops 0
        // and 1, then shows loop 2 at 0.1. Finish reports the last loop's step.
        while (loop < newLoop) {
            RenderLoop(loop, duration);
            if (!alive) return;
            ++loop;
            Fire(onStepComplete, "tween OnStepComplete");
            if (!alive) return;
            if (loopType == LoopType::Restart) OnRestartLoop();
        }
    } else if (newLoop < loop) {
        loop = newLoop;
        if (loopType == LoopType::Restart) OnRestartLoop();
    }
    position = pos;
    RenderLoop(loop, local);
    if (!alive) return;
    Fire(onUpdate, "tween OnUpdate");
}

void TweenCore::Advance(float dt) {
    if (!alive || !playing) return;
    if (!delayDone) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // Time beyond the delay counts: delay 0.5 reached at 0.53 moves the tween by 0.03.
        dt = delayElapsed - delay;
        delayDone = true;
    }
    if (!EnsureStarted()) return;
    GotoPosition(position + dt);
    if (alive && AtEnd()) Finish();
}

void TweenCore::Finish() {
    // Set first, so Complete or Kill(true) called from the callbacks below cannot complete the
    // tween twice.
    completed = true;
    Fire(onStepComplete, "tween OnStepComplete");
    if (!alive) return;
    Fire(onComplete, "tween OnComplete");
    if (!nested) Kill();
}

void TweenCore::Complete() {
    if (!alive || nested || completed) return;
    delayDone = true;
    if (!EnsureStarted()) return;
    if (loops < 0) {
        // Forever: the end of the loop it is in.
        RenderLoop(loop, duration);
        if (alive) Fire(onUpdate, "tween OnUpdate");
    } else {
        GotoPosition(LoopsDuration());
    }
    if (alive) Finish();
}

void TweenCore::Kill(bool complete, bool quiet) {
    if (!alive) return;
    if (complete && !quiet && !completed) {
        Complete();
        if (!alive) return;
    }
    // Cleared before the callbacks, so a Kill from inside them returns at once.
    alive = false;
    OnKilled();
    if (!quiet) Fire(onKill, "tween OnKill");
}

}  // namespace engine
