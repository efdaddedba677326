#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "gameplay/bots/MoveZone.h"

// The root of one navigation area: its mesh surface and the rectangle its cats walk in.
class NavMeshController : public engine::Behaviour {
public:
    engine::Ref<::MoveZone> moveZone;

    // A random point of the move zone on the mesh; the zero vector without a zone (logged).
    engine::Vector3 GetRandomPoint();
    ::MoveZone* GetMoveZone() const { return moveZone.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
};
