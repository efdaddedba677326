#pragma once
#include "engine/tween/TweenControl.h"

namespace engine {

// A handle to a value tween or delayed call made by Tweens (see Tweens.h). Cheap to copy.
class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : TweenControl(std::move(core)) {}
};

}  // namespace engine
