#pragma once
#include "engine/core/Enum.h"
#include "engine/physics/Collider.h"

namespace engine {

ENGINE_ENUM(CollisionFlags, int, None = 0, Sides = 1, Above = 2, Below = 4);
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags f, CollisionFlags bit) { return (static_cast<int>(f) & static_cast<int>(bit)) != 0; }

// An upright kinematic capsule moved by Move(): collide and slide against solid colliders,
// climbing steps up to `stepOffset` and slopes up to `slopeLimit` degrees. It takes part in
// trigger events and pushes dynamic bodies; colliders on its descendants move with it.
// A pose set on its transform by code is where the next Move starts. Like a skin, the capsule
// may sink up to `skinWidth` into what it rests on or leans against.
class CharacterController : public Collider {
public:
    CharacterController();

    // Moves by `motion` (world units), sweeping in substeps no longer than the radius.
    CollisionFlags Move(const Vector3& motion);
    // Ground contact during the last Move.
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last Move over the frame time.
    Vector3 velocity() const { return velocity_; }

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; ShapeChanged(); }
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float s) { stepOffset_ = s; }
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float s) { skinWidth_ = s; }

    ShapeDesc Describe() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend struct PhysicsWorldImpl;
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.f;
    float skinWidth_ = 0.08f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
};

}  // namespace engine
