/*
 * Maps a tween's progress to an eased progress with a formula per shape. Evaluate clamps t, turns
 * the optional parameters into the values each family needs and then picks the formula. The bounce
 * and elastic helpers hold only the Out form, which the In and InOut forms mirror, halve and
 * shift; the flash helper takes the value it blinks on ready-made.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of equal steepness that meet at 1. As n is d squared, the first reaches 1 at t =
// 1/d. The second is lowest, at 0.75, at 1.5/d and is back at 1 a distance of 0.5/d away, since
// 0.25 + 0.75 = 1.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float ElasticOut(float t, float a, float p) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float s;
    // s shifts the sine to -1/a at t = 0, which makes the curve start at 0. For an amplitude
    // between 0 and 1, asin(1/a) is undefined, so it is raised to 1, where the shift is p / 4.
    if (a < 1.f) { a = 1.f; s = p / 4.f; }
    else s = p / (2.f * kPi) * std::asin(1.f / a);
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * (2.f * kPi) / p) + 1.f;
}

// Rises along `base` while blinking back towards the start `flashes` times.
float FlashShape(float base, float t, float flashes) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // A whole count ends the last blink exactly at t = 1. With 6, the value is 0 at t = 1/12 and
    // back on base at 1/6.
    float n = std::max(1.f, std::round(flashes));
    float blink = std::fabs(std::sin(kPi * n * t));
    return base * (1.f - blink);
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) { return Evaluate(ease, t, NAN, NAN); }

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    // The circular shapes need this range: InCirc at 1.2 would take the root of -0.44.
    if (t <= 0.f) t = 0.f;
    if (t >= 1.f) t = 1.f;
    const float back = std::isnan(overshoot) ? kDefaultOvershoot : overshoot;
    const float amp = std::isnan(overshoot) ? kDefaultAmplitude : overshoot;
    // A period of 0 or less also takes the default, because ElasticOut divides by it. An overshoot
    // of 0 is used as given and turns InBack into plain t cubed.
    const float per = std::isnan(period) || period <= 0.f ? kDefaultPeriod : period;
    const float flashes = std::isnan(overshoot) ? kDefaultFlashes : overshoot;
    switch (ease) {
        case Ease::Unset:
        case Ease::OutQuad: return -t * (t - 2.f);
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.f);
        case Ease::InQuad: return t * t;
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = t - 1.f; return u * u * u + 1.f; }
        case Ease::InOutCubic: { if (t < 0.5f) return 4.f * t * t * t; float u = 2.f * t - 2.f; return 0.5f * u * u * u + 1.f; }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { float u = t - 1.f; return 1.f - u * u * u * u; }
        case Ease::InOutQuart: { if (t < 0.5f) return 8.f * t * t * t * t; float u = t - 1.f; return 1.f - 8.f * u * u * u * u; }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { float u = t - 1.f; return 1.f + u * u * u * u * u; }
        case Ease::InOutQuint: { if (t < 0.5f) return 16.f * t * t * t * t * t; float u = t - 1.f; return 1.f + 16.f * u * u * u * u * u; }
        // 2^-10 is about 0.001, not 0, so the start is a case of its own.
        case Ease::InExpo: return t == 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo: return t == 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t == 0.f || t == 1.f) return t;
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: { float u = t - 1.f; return std::sqrt(1.f - u * u); }
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
            { float u = 2.f * t - 2.f; return 0.5f * (std::sqrt(1.f - u * u) + 1.f); }
        case Ease::InElastic: return 1.f - ElasticOut(1.f - t, amp, per);
        case Ease::OutElastic: return ElasticOut(t, amp, per);
        case Ease::InOutElastic:
            // Each half runs at double speed and half height, and the two meet at 0.5.
            return t < 0.5f ? 0.5f * (1.f - ElasticOut(1.f - 2.f * t, amp, per))
                            : 0.5f * ElasticOut(2.f * t - 1.f, amp, per) + 0.5f;
        case Ease::InBack: return t * t * ((back + 1.f) * t - back);
        case Ease::OutBack: { float u = t - 1.f; return u * u * ((back + 1.f) * u + back) + 1.f; }
        case Ease::InOutBack: {
            // Halving each part would also halve its overshoot, so the factor grows: 1.70158
            // becomes about 2.595 and the dip stays near 0.1.
            float s = back * 1.525f;
            if (t < 0.5f) { float u = 2.f * t; return 0.5f * (u * u * ((s + 1.f) * u - s)); }
            float u = 2.f * t - 2.f;
            return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
        }
        case Ease::InBounce: return 1.f - BounceOut(1.f - t);
        case Ease::OutBounce: return BounceOut(t);
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1.f - BounceOut(1.f - 2.f * t)) : 0.5f * BounceOut(2.f * t - 1.f) + 0.5f;
        case Ease::Flash: return FlashShape(t, t, flashes);
        case Ease::InFlash: return FlashShape(t * t, t, flashes);
        case Ease::OutFlash: return FlashShape(-t * (t - 2.f), t, flashes);
        case Ease::InOutFlash: return FlashShape(t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t, t, flashes);
    }
    // Reached only by a number that is no Ease value; it moves linearly.
    return t;
}

}  // namespace engine
