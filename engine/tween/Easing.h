#pragma once
#include "engine/core/Enum.h"

namespace engine {

// Easing shapes. `Unset` takes the tween system's default (OutQuad); Flash variants blink
// between start and end a number of times (the overshoot parameter, default 6) while they go.
ENGINE_ENUM(Ease, int, Unset = 0, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic,
            OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
            InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack,
            InOutBack, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash)

class Easing {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;  // Back
    static constexpr float kDefaultAmplitude = 1.f;       // Elastic
    static constexpr float kDefaultPeriod = 0.3f;         // Elastic
    static constexpr float kDefaultFlashes = 6.f;         // Flash

    // Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 for every shape. `overshoot` is the Back
    // overshoot, the Elastic amplitude or the Flash count; `period` the Elastic period. A NaN
    // parameter takes the shape's default.
    static float Evaluate(Ease ease, float t, float overshoot, float period);
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
