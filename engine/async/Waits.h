#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/async/Resumer.h"

namespace engine {

namespace detail {
// Registration with the current engine's scheduler (engine/async/AsyncScheduler).
void ScheduleFrames(int frames, Resumer r);
void ScheduleSeconds(double seconds, bool unscaled, Resumer r);
void ScheduleEndOfFrame(Resumer r);
void ScheduleFixedStep(Resumer r);
void ScheduleCondition(std::function<bool()> pred, bool resumeWhen, Resumer r, std::exception_ptr* error);
}  // namespace detail

// Waits usable with co_await in routines and tasks. Everything resumes at the update step
// (FramePhase::AfterUpdate) of a later frame, except the end-of-frame and physics-step waits.

// Resumes at the next frame's update step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::ScheduleFrames(1, detail::Resumer::For(h)); }
    void await_resume() const noexcept {}
};

// Resumes at the update step `frames` frames later (at least one).
struct WaitFrames {
    explicit WaitFrames(int frames) : frames(frames) {}
    int frames;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::ScheduleFrames(frames, detail::Resumer::For(h)); }
    void await_resume() const noexcept {}
};

// Scaled seconds: holds while the time scale is 0. A wait of 0 resumes next frame.
struct WaitForSeconds {
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::ScheduleSeconds(seconds, false, detail::Resumer::For(h)); }
    void await_resume() const noexcept {}
};

// Unscaled seconds.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::ScheduleSeconds(seconds, true, detail::Resumer::For(h)); }
    void await_resume() const noexcept {}
};

// Resumes at FramePhase::EndOfFrame of this frame (of the next one when awaited there or outside a frame).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::ScheduleEndOfFrame(detail::Resumer::For(h)); }
    void await_resume() const noexcept {}
};

// Resumes at the end of the next physics step (FramePhase::FixedStepEnd).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const { detail::ScheduleFixedStep(detail::Resumer::For(h)); }
    void await_resume() const noexcept {}
};

// Polled once per update step, first at the next frame's; an exception of the predicate
// reaches the awaiting coroutine.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> pred) : pred_(std::move(pred)) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::ScheduleCondition(std::move(pred_), true, detail::Resumer::For(h), &error_);
    }
    void await_resume() const {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::function<bool()> pred_;
    std::exception_ptr error_;
};

// Resumes once the predicate turns false; polled like WaitUntil.
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> pred) : pred_(std::move(pred)) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::ScheduleCondition(std::move(pred_), false, detail::Resumer::For(h), &error_);
    }
    void await_resume() const {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::function<bool()> pred_;
    std::exception_ptr error_;
};

}  // namespace engine
