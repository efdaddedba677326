#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

namespace engine {

// Restart jumps back to the start at each loop; Yoyo plays every other loop backwards.
ENGINE_ENUM(LoopType, int, Restart = 0, Yoyo)

// A tween's id: none, an integer or a text. Kill and query by id match the same kind only.
struct TweenId {
    enum class Kind { None, Number, Text };
    Kind kind = Kind::None;
    int64_t number = 0;
    std::string text;
    bool operator==(const TweenId& o) const {
        return kind == o.kind && (kind == Kind::None || (kind == Kind::Number ? number == o.number : text == o.text));
    }
    static TweenId Of(int64_t n) { return {Kind::Number, n, {}}; }
    static TweenId Of(std::string s) { return {Kind::Text, 0, std::move(s)}; }
};

// The state of one tween (value tween, delayed call or sequence); users hold Tween handles.
// Times are seconds; `position` is the playhead inside the loops, after the delay.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.f;
    float delay = 0.f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    Ease ease = Ease::Unset;
    float overshoot = NAN;
    float period = NAN;
    std::shared_ptr<const AnimationCurve> curve;
    std::function<float(float)> customEase;
    TweenId id;
    Handle target;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool alive = true;
    bool playing = true;
    bool started = false;
    bool delayDone = false;
    bool completed = false;
    bool nested = false;  // owned by a sequence, which moves it
    float delayElapsed = 0.f;
    double position = 0.0;
    int loop = 0;

    // One frame of a top-level tween.
    void Advance(float dt);
    // Moves the playhead, rendering and firing update and loop callbacks on the way.
    void GotoPosition(double pos);
    // Startup (start values) and OnStart once; false when the tween ended meanwhile.
    bool EnsureStarted();
    // Jumps to the end, fires OnComplete and (top level) kills the tween.
    void Complete();
    // Ends the tween; OnKill runs unless quiet (quiet: its target is gone).
    void Kill(bool complete = false, bool quiet = false);
    double LoopsDuration() const { return loops < 0 ? INFINITY : static_cast<double>(duration) * loops; }
    bool AtEnd() const { return loops >= 0 && (duration <= 0.f || position >= LoopsDuration()); }
    // Its target (and every nested target) still exists.
    virtual bool TargetsAlive() const { return !target || Object::IsAlive(target); }

    void Fire(const std::function<void()>& cb, const char* what);

protected:
    virtual void Startup() {}
    // Applies the tween at `loopTime` seconds into a loop (already reversed for yoyo) with
    // the eased progress `eased`.
    virtual void Render(float loopTime, float eased) { (void)loopTime; (void)eased; }
    virtual void OnRestartLoop() {}
    virtual void OnKilled() {}

private:
    float EaseAt(float fraction) const;
    void RenderLoop(int loopIndex, float local);
    void Finish();
};

}  // namespace engine
