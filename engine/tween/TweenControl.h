#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// The settings and controls shared by Tween and Sequence handles; every setter returns the
// handle for chaining. A handle outliving its tween does nothing.
template <class Self>
class TweenControl {
public:
    // A shape from the standard set; `overshoot` is the Back overshoot, Elastic amplitude or
    // Flash count, `period` the Elastic period.
    Self& SetEase(Ease e, float overshoot = NAN, float period = NAN) {
        return With([&](TweenCore& c) {
            c.ease = e;
            c.overshoot = overshoot;
            c.period = period;
            c.curve.reset();
            c.customEase = nullptr;
        });
    }
    // An animation curve over progress 0..1.
    Self& SetEase(const AnimationCurve& curve) {
        return With([&](TweenCore& c) {
            c.curve = std::make_shared<const AnimationCurve>(curve);
            c.customEase = nullptr;
        });
    }
    Self& SetEase(std::function<float(float)> fn) {
        return With([&](TweenCore& c) {
            c.curve.reset();
            c.customEase = std::move(fn);
        });
    }
    // Seconds before it starts (and takes its start values).
    Self& SetDelay(float seconds) {
        return With([&](TweenCore& c) { c.delay = seconds > 0.f ? seconds : 0.f; });
    }
    // Plays `loops` times (-1: forever).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return With([&](TweenCore& c) {
            c.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            c.loopType = type;
        });
    }
    // true: unscaled time, independent of the time scale; false (default): scaled time.
    Self& SetUpdate(bool unscaledTime) {
        return With([&](TweenCore& c) { c.unscaled = unscaledTime; });
    }
    Self& SetId(std::string_view id) {
        return With([&](TweenCore& c) { c.id = TweenId::Of(std::string(id)); });
    }
    template <std::integral I>
    Self& SetId(I id) {
        return With([&](TweenCore& c) { c.id = TweenId::Of(static_cast<int64_t>(id)); });
    }
    // The object it belongs to: Kill(target) finds it, and it ends quietly once that object is destroyed.
    Self& SetTarget(const Object* target) {
        return With([&](TweenCore& c) { c.target = target ? target->handle() : Handle{}; });
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        return With([&](TweenCore& c) { c.relative = relative; });
    }
    Self& OnStart(std::function<void()> fn) { return With([&](TweenCore& c) { c.onStart = std::move(fn); }); }
    // After every frame's update of the value.
    Self& OnUpdate(std::function<void()> fn) { return With([&](TweenCore& c) { c.onUpdate = std::move(fn); }); }
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> fn) {
        return With([&](TweenCore& c) { c.onStepComplete = std::move(fn); });
    }
    Self& OnComplete(std::function<void()> fn) { return With([&](TweenCore& c) { c.onComplete = std::move(fn); }); }
    // When it is killed or completes; not when its target's destruction ends it.
    Self& OnKill(std::function<void()> fn) { return With([&](TweenCore& c) { c.onKill = std::move(fn); }); }

    // Ends it; with `complete`, it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false) const {
        if (auto c = core_.lock()) c->Kill(complete);
    }
    // Jumps to the end, runs OnComplete and ends it.
    void Complete() const {
        if (auto c = core_.lock()) c->Complete();
    }
    void Pause() const {
        if (auto c = core_.lock()) c->playing = false;
    }
    void Play() const {
        if (auto c = core_.lock()) c->playing = true;
    }

    bool IsActive() const {
        auto c = core_.lock();
        return c && c->alive && c->TargetsAlive();
    }
    bool IsPlaying() const {
        auto c = core_.lock();
        return c && c->alive && c->playing;
    }
    bool IsComplete() const {
        auto c = core_.lock();
        return c && c->completed;
    }
    // One loop, in seconds, without the delay.
    float Duration() const {
        auto c = core_.lock();
        return c ? c->duration : 0.f;
    }
    // Seconds played inside the loops, without the delay.
    float Elapsed() const {
        auto c = core_.lock();
        return c ? static_cast<float>(c->position) : 0.f;
    }
    explicit operator bool() const { return IsActive(); }

    const std::shared_ptr<TweenCore> core() const { return core_.lock(); }

protected:
    TweenControl() = default;
    explicit TweenControl(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}
    template <class F>
    Self& With(F&& f) {
        if (auto c = core_.lock()) f(*c);
        return static_cast<Self&>(*this);
    }
    std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
