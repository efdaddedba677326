#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of nested tweens and callbacks. Nested tweens start (take their start values)
// when the playhead first reaches them; callbacks fire when it passes their time forwards.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  // empty for a callback
        std::function<void()> callback;
        bool done = false;  // tween: its OnComplete ran; callback: fired
        double Span() const;
    };

    SequenceCore() { ease = Ease::Linear; }

    // False (logged) when the tween cannot be nested: already running, nested or ended.
    bool Insert(double at, const std::shared_ptr<TweenCore>& t);
    void InsertCallback(double at, std::function<void()> fn);
    void Append(const std::shared_ptr<TweenCore>& t) { Insert(duration, t); }
    void Join(const std::shared_ptr<TweenCore>& t);
    void AppendInterval(float seconds);
    // Shifts everything later by `seconds`.
    void PrependInterval(float seconds);
    void Prepend(const std::shared_ptr<TweenCore>& t);
    bool Locked() const { return started; }

    bool TargetsAlive() const override;

protected:
    void Startup() override;
    void Render(float loopTime, float eased) override;
    void OnRestartLoop() override;
    void OnKilled() override;

private:
    void Recompute();
    void Move(Item& item, double seqTime, bool forward);
    std::vector<Item> items_;
    std::vector<size_t> order_;  // items by start time, ties in insertion order
    double lastTime_ = 0.0;
    double lastStart_ = 0.0;
    double intervalEnd_ = 0.0;  // intervals count towards the length without items
};

}  // namespace engine
