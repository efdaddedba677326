/*
 * Holds the tweens that change a value: ValueTween interpolates between two values, and
 * AxisRotateTween turns a rotation about an axis. Both read their start once in Startup and
 * compute each frame from it, not from the last frame, so errors do not add up.
 */
#pragma once
#include <cmath>
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace tween_detail {
// The progress is not clamped, so an ease that overshoots to 1.1 takes 0 to 10 as far as 11.
inline float Interp(float a, float b, float t) { return a + (b - a) * t; }
inline int Interp(int a, int b, float t) {
    // Worked in double so that b - a cannot overflow an int; 0 to 10 at 0.26 gives 2.6, rounded to
    // 3.
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
inline Vector2 Interp(const Vector2& a, const Vector2& b, float t) { return Vector2::LerpUnclamped(a, b, t); }
inline Vector3 Interp(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
inline Color Interp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
inline Quaternion Interp(const Quaternion& a, const Quaternion& b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }

template <class T>
T AddRelative(const T& start, const T& by) { return start + by; }
// Rotations combine by multiplying; this order turns about the start rotation's own axes.
inline Quaternion AddRelative(const Quaternion& start, const Quaternion& by) { return start * by; }
}  // namespace tween_detail

// A value read at start through `getter` and written each frame through `setter`.
template <class T>
class ValueTween final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T start{};
    T end{};

protected:
    void Startup() override {
        start = getter();
        // Until here end holds an offset: start 3 and end 2 give 5. Running this twice would add
        // it twice.
        if (relative) end = tween_detail::AddRelative(start, end);
    }
    void Render(float, float eased) override { setter(tween_detail::Interp(start, end, eased)); }
};

// Turns by `angle` degrees about `axis` (local or world) from the rotation it starts with.
class AxisRotateTween final : public TweenCore {
public:
    std::function<Quaternion()> getter;
    std::function<void(const Quaternion&)> setter;
    Vector3 axis = Vector3::up();
    float angle = 0.f;
    bool localAxis = true;
    Quaternion start = Quaternion::identity();

protected:
    void Startup() override { start = getter(); }
    void Render(float, float eased) override {
        // Scaling the angle keeps full turns: 720 degrees at 0.5 is one whole turn.
        Quaternion turn = Quaternion::AngleAxis(angle * eased, axis);
        setter(localAxis ? start * turn : turn * start);
    }
};

}  // namespace engine
