/*
 * Adds up the running camera impulses into one displacement. Add puts each impulse in a history,
 * which is not trimmed here, and in an active list that SignalAt prunes, so asking for a time also
 * changes state.
 */
#include "engine/camera/ImpulseManager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void ImpulseManager::Add(Impulse impulse) {
    history_.push_back(impulse);
    active_.push_back(std::move(impulse));
}

float ImpulseManager::ShapeValue(ImpulseShape shape, float x) {
    if (!(x > 0.f) || x >= 1.f) return 0.f;
    const float pi = Mathf::PI;
    switch (shape) {
        // Climbs linearly to 1 at x = 0.1, then falls as a square: x = 0.55 gives (1 - 0.5) * (1 -
        // 0.5) = 0.25.
        case ImpulseShape::Recoil: return x < 0.1f ? x / 0.1f : (1.f - (x - 0.1f) / 0.9f) * (1.f - (x - 0.1f) / 0.9f);
        case ImpulseShape::Bump: return std::sin(pi * x);
        case ImpulseShape::Explosion: return std::sin(6.f * pi * x) * (1.f - x) * (1.f - x);
        case ImpulseShape::Rumble: return std::sin(14.f * pi * x) * std::sin(pi * x);
    }
    return 0.f;
}

Vector3 ImpulseManager::SignalAt(double now) {
    std::erase_if(active_, [now](const Impulse& i) { return now >= i.startTime + i.duration; });
    Vector3 sum = Vector3::zero();
    for (auto& i : active_) {
        float x = i.duration > 0.f ? static_cast<float>((now - i.startTime) / i.duration) : 1.f;
        sum += i.velocity * ShapeValue(i.shape, x);
    }
    return sum;
}

}  // namespace engine
