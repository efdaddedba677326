/*
 * Gathers stateless float and int helpers for interpolation, wrapping, angles, smoothing and
 * rounding. The angle functions build on Repeat through DeltaAngle, and conversions to int go
 * through ToInt, which handles values an int cannot hold. SmoothDamp keeps its state in the
 * caller's velocity variable, so each smoothed value needs one of its own.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers in the engine's conventions: angles in degrees, clamped interpolation by default.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    // The smallest positive float; tiny tolerances are built from it.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    // With a NaN in either argument the comparison is false and b is returned; Max behaves the
    // same way.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // 1 for zero and positive values.
    static constexpr float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }

    // NaN fails both comparisons and comes back unchanged.
    static constexpr float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
    static constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        // Works for a descending range as well: a = 10, b = 0, value = 2.5 gives 0.75.
        return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The curve 3t^2 - 2t^3 is flat at both ends: t = 0.25 becomes 0.15625.
        t = -2.f * t * t * t + 3.f * t * t;
        return to * t + from * (1.f - t);
    }

    static float MoveTowards(float current, float target, float maxDelta) {
        // Returns target itself once within reach, so repeated calls settle on it exactly. A
        // negative maxDelta moves away from the target.
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    // t wrapped into [0, length); 0 when length is not positive instead of a NaN.
    static float Repeat(float t, float length) {
        if (!(length > 0.f)) return 0.f;
        // floor rounds down for negative t too, so Repeat(-30, 360) is 330. The clamp catches
        // results that rounding pushes just outside the range.
        return Clamp(t - std::floor(t / length) * length, 0.f, length);
    }
    // Goes 0 -> length -> 0 as t grows.
    static float PingPong(float t, float length) {
        // One cycle is twice the length: PingPong(7, 5) gives 5 - |7 - 5| = 3.
        t = Repeat(t, length * 2.f);
        return length - Abs(t - length);
    }

    // Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes
        // -20.
        float delta = Repeat(target - current, 360.f);
        if (delta > 180.f) delta -= 360.f;
        return delta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        // Within reach the target is returned as given; otherwise the result is not wrapped, so
        // 350 towards 10 by 15 gives 365.
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    // Critically damped approach to target; velocity carries the state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = 1.f / 60.f) {
        // A paused frame leaves both the value and the velocity as they are.
        if (!(deltaTime > 0.f)) return current;
        // The lower limit keeps the division below finite when smoothTime is zero or negative.
        smoothTime = Max(0.0001f, smoothTime);
        float omega = 2.f / smoothTime;
        float x = omega * deltaTime;
        float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
        // Limiting the distance limits the speed: with maxSpeed 10 and smoothTime 0.5, at most 5
        // units of the gap drive the motion.
        float maxChange = maxSpeed * smoothTime;
        float change = Clamp(current - target, -maxChange, maxChange);
        float goal = target;
        float shifted = current - change;
        float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * decay;
        float output = shifted + (change + temp) * decay;
        // Never pass the goal.
        if ((goal - current > 0.f) == (output > goal)) {
            output = goal;
            // Without this the next call would start with speed that carries it past the goal.
            velocity = 0.f;
        }
        return output;
    }

    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value, about 0.001 at 1000. The tiny fixed part lets
        // two zeros pass the strict comparison.
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.f);
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
    static float Round(float f) {
        float r = std::round(f);
        // Rounding half the value and doubling it can only give an even number: 2.5 halves to
        // 1.25, rounds to 1 and returns 2.
        if (Abs(f - std::trunc(f)) == 0.5f) r = 2.f * std::round(f * 0.5f);
        return r;
    }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
    static int RoundToInt(float f) { return ToInt(Round(f)); }

    // v - 1 flips the lowest set bit and those below it, so the result is zero only if that was
    // the sole bit: 8 & 7 is 0, 6 & 5 is 4.
    static bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

private:
    // Saturates instead of the undefined float-to-int overflow; NaN becomes 0.
    static int ToInt(float f) {
        if (std::isnan(f)) return 0;
        // The limit is 2^31 because the largest int has no exact float; the next float below it
        // still fits.
        if (f >= 2147483648.f) return std::numeric_limits<int>::max();
        if (f <= -2147483648.f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
};

}  // namespace engine
