#pragma once
#include <algorithm>
#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// Defaults the action system applies where a binding sets nothing of its own.
//
// Sticks use a radial dead zone: a deflection below `stickDeadzoneMin` reads as zero, one above
// `stickDeadzoneMax` as full, and the range between is rescaled to 0..1 keeping the direction.
// A single stick axis ("leftStick/x") gets the same treatment per axis.
// Buttons press at `defaultButtonPressPoint` and release once the actuation falls to
// `defaultButtonPressPoint * buttonReleaseThreshold`, so a control hovering around the press
// point does not chatter.
struct InputSettings {
    float stickDeadzoneMin = 0.125f;
    float stickDeadzoneMax = 0.925f;
    float defaultButtonPressPoint = 0.5f;
    float buttonReleaseThreshold = 0.75f;

    float releasePoint() const { return defaultButtonPressPoint * buttonReleaseThreshold; }

    Vector2 ProcessStick(const Vector2& v) const {
        float m = std::sqrt(v.x * v.x + v.y * v.y);
        float scaled = Rescale(m);
        if (scaled <= 0.f) return {0.f, 0.f};
        return {v.x / m * scaled, v.y / m * scaled};
    }
    float ProcessAxis(float v) const {
        float r = Rescale(std::fabs(v));
        return r > 0.f ? std::copysign(r, v) : 0.f;
    }

private:
    float Rescale(float m) const {
        if (m < stickDeadzoneMin) return 0.f;
        if (m >= stickDeadzoneMax || stickDeadzoneMax <= stickDeadzoneMin) return 1.f;
        return std::clamp((m - stickDeadzoneMin) / (stickDeadzoneMax - stickDeadzoneMin), 0.f, 1.f);
    }
};

}  // namespace engine
