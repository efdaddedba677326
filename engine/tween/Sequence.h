#pragma once
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenControl.h"

namespace engine {

class SequenceCore;

// A handle to a timeline of tweens (Tweens::NewSequence()). Tweens added to it are owned by it:
// they no longer run, or can be killed, on their own. Nothing can be added once it has started.
//
//   Tweens::NewSequence()
//       .Append(Tweens::To(getA, setA, 1.f, 0.5f))   // 0.0 - 0.5
//       .Join(Tweens::Scale(t, Vector3::one(), 0.5f)) // with the previous one
//       .AppendInterval(0.25f)                        // 0.5 - 0.75
//       .AppendCallback([] { ... })                   // at 0.75
//       .Insert(0.1f, other)                          // at 0.1
//       .OnComplete(done);
class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<TweenCore> core) : TweenControl(std::move(core)) {}

    // At the end of the sequence so far.
    Sequence& Append(const Tween& t);
    Sequence& Append(const Sequence& s);
    // At the start time of the last item added.
    Sequence& Join(const Tween& t);
    Sequence& Join(const Sequence& s);
    // At `atSeconds` from the sequence start.
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& Insert(float atSeconds, const Sequence& s);
    // At the start, moving everything else later.
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn) { return InsertCallback(0.f, std::move(fn)); }

    operator Tween() const { return Tween(core_); }

private:
    std::shared_ptr<SequenceCore> Seq() const;
};

}  // namespace engine
