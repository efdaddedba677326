/*
 * Start looks up the Rigidbody on its own object and SetUp freezes it; ToggleRigidbodyComponent
 * later frees and pushes it. Both act through body_, so they do nothing before Start has found a
 * body.
 */
#include "foundation/world/ToggleRigidbody.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

ENGINE_REGISTER_TYPE(ToggleRigidbody, engine::Behaviour, "ToggleRigidbody");
ENGINE_REGISTER_METHOD(ToggleRigidbody, ToggleRigidbodyComponent);

void ToggleRigidbody::Start() {
    body_ = GetComponent<engine::Rigidbody>();
    rb = body_.Get();
    if (!rb) {
        engine::Log::Error("No Rigidbody component found on " + gameObject()->name());
        return;
    }
    SetUp();
}

void ToggleRigidbody::SetUp() {
    engine::Rigidbody* b = body_.Get();
    if (!b) return;
    b->SetIsKinematic(true);
    b->SetUseGravity(false);
}

void ToggleRigidbody::ToggleRigidbodyComponent(int power) {
    engine::Rigidbody* b = body_.Get();
    if (!b) return;
    // The body must be dynamic before the push, because a kinematic body does not respond to
    // forces.
    b->SetIsKinematic(false);
    b->SetUseGravity(true);
    // With direction Up and power 300 the force is (0, 300, 0); a heavier body gains less speed
    // from it.
    b->AddForce(GetDirectionVector(direction) * static_cast<float>(power), engine::ForceMode::Force);
}

engine::Vector3 ToggleRigidbody::GetDirectionVector(Direction dir) {
    switch (dir) {
        case Direction::Right: return engine::Vector3::right();
        case Direction::Left: return engine::Vector3::left();
        case Direction::Forward: return engine::Vector3::forward();
        case Direction::Back: return engine::Vector3::back();
        case Direction::Up: return engine::Vector3::up();
        case Direction::Down: return engine::Vector3::down();
    }
    // Reached by a number outside the enum; the body is then released without a push.
    return engine::Vector3::zero();
}

void ToggleRigidbody::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("direction", direction);
}
