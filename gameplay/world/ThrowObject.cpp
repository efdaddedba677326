/*
 * Computes a launch speed from the offset between two points and a fixed angle, then pushes a new
 * copy of Bullet with it. Fire calls CalV each time, so moved points count at the next shot. V,
 * Angle_Rad and the sign of Config carry the result from one to the other.
 */
#include "gameplay/world/ThrowObject.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

ENGINE_REGISTER_TYPE(ThrowObject, engine::Behaviour, "ThrowObject");

bool ThrowObject::CalV() {
    engine::Transform* start = StartPoint.Get();
    engine::Transform* end = EndPoint.Get();
    if (!start || !end) {
        engine::Log::Error("ThrowObject on {}: StartPoint or EndPoint is not set", gameObject()->name());
        return false;
    }
    const float dx = end->position().x - start->position().x;
    const float dy = end->position().y - start->position().y;
    // The factor is pi / 180: 45 degrees become about 0.785 radians. The sign of Angle is dropped,
    // as the direction comes from dx.
    float theta = static_cast<float>(std::abs(Angle)) * 0.017453292f;
    if (dx < 0.f) theta = -theta;
    // Only the sign carries the side, and the size is kept: 0.1 becomes -0.1 for a throw to the
    // left.
    Config = dx < 0.f ? -std::abs(Config) : std::abs(Config);
    Angle_Rad = theta;
    const float c = std::cos(theta);
    // From the projectile equation, v^2 = g * dx^2 / (2 * cos^2 * (dx * tan - dy)). For dx 4, dy 0
    // and 45 degrees the denominator is 4, so v = sqrt(160 / 4), about 6.32.
    const float denominator = (dx * std::tan(theta) - dy) * 2.f * c * c;
    // NAN stands for a zero denominator, so the check below handles it together with an overflow.
    // On that failure V keeps its previous value.
    const float speed = denominator == 0.f ? NAN : std::sqrt(std::abs(10.f * dx * dx / denominator));
    if (!std::isfinite(speed)) {
        engine::Log::Error("ThrowObject on {}: no throw at {} degrees reaches the end point (dx {}, dy {})",
                           gameObject()->name(), Angle, dx, dy);
        return false;
    }
    V = speed;
    return true;
}

engine::GameObject* ThrowObject::Fire() {
    // Must come first: it fills the values used below and makes sure StartPoint is set before it
    // is dereferenced.
    if (!CalV()) return nullptr;
    engine::GameObject* bullet = Bullet.Get();
    if (!bullet) {
        engine::Log::Error("ThrowObject on {}: Bullet is not set", gameObject()->name());
        return nullptr;
    }
    engine::GameObject* copy =
        engine::GameObject::Instantiate(bullet, StartPoint->position(), engine::Quaternion::identity());
    // A leftward throw has a negative angle: the sign of dx turns its force back to the left and up.
    const float side = Config < 0.f ? -1.f : 1.f;
    if (auto* body = copy->GetComponent<engine::Rigidbody2D>())
        body->AddForce(engine::Vector2(side * 50.f * V * std::cos(Angle_Rad), side * 50.f * V * std::sin(Angle_Rad)));
    else
        engine::Log::Warning("ThrowObject on {}: the fired {} has no Rigidbody2D", gameObject()->name(), copy->name());
    // A copy without a body is still returned; it just gets no push.
    return copy;
}

void ThrowObject::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("StartPoint", StartPoint);
    v.Field("EndPoint", EndPoint);
    v.Field("Angle", Angle);
    v.Field("Trajectory_num", Trajectory_num);
    v.Field("V", V);
    v.Field("Config", Config);
    v.Field("Angle_Rad", Angle_Rad);
    v.Field("Bullet", Bullet);
}
