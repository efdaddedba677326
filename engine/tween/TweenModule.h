#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Every running tween of one engine, advanced once a frame at FramePhase::Tweens.
class TweenModule : public EngineModule {
public:
    explicit TweenModule(Engine& engine);
    ~TweenModule() override;

    // Takes a new top-level tween; it first moves in this frame's tween step (or the next
    // frame's when added during the step).
    void Add(std::shared_ptr<TweenCore> t);
    void Update();

    // Kills the live top-level tweens that match; returns how many.
    int Kill(const std::function<bool(const TweenCore&)>& match, bool complete);
    int Complete(const std::function<bool(const TweenCore&)>& match);
    bool Any(const std::function<bool(const TweenCore&)>& match) const;
    // Live top-level tweens (sequences count once).
    size_t ActiveCount() const;

    Ease defaultEase = Ease::OutQuad;

private:
    std::vector<std::shared_ptr<TweenCore>> Matching(const std::function<bool(const TweenCore&)>& match) const;
    static bool Live(const TweenCore& t) { return t.alive && !t.nested && t.TargetsAlive(); }
    Engine& engine_;
    int hook_ = 0;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
