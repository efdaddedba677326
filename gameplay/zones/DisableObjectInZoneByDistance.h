#pragma once
#include "engine/async/Routine.h"
#include "engine/core/Transform.h"
#include "gameplay/zones/ObjectInZone.h"

// An object group on while the cat is within disableDistance of distanceReference and off
// beyond it, checked every checkInterval seconds of scaled time while enabled.
class DisableObjectInZoneByDistance : public ObjectInZone {
public:
    engine::Ref<engine::Transform> distanceReference;
    float disableDistance = 10.f;
    bool isChecking = false;

    // The cat's transform, or null.
    engine::Transform* target() const;
    float CheckInterval() const { return checkInterval; }

    void OnEnable() override;
    // The scene's creation is over: a cat made after this group was enabled is found now.
    void Start() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void StartChecking();
    engine::Routine CheckDistance();

    float checkInterval = 1.f;
    engine::RoutineHandle routine_;
};
