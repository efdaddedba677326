#pragma once
#include "engine/events/IntEventChannelSO.h"
#include "gameplay/zones/ObjectInZone.h"

// An object group that hears a level event while enabled.
class ObjectInZoneByLevel : public ObjectInZone {
public:
    engine::Ref<engine::IntEventChannelSO> OnLevelUp;
    int level = 0;

    virtual void OnLevelUpHandle(int obj) {}

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Heard(int obj) { OnLevelUpHandle(obj); }
};
