#pragma once
#include "engine/core/GameObject.h"
#include "engine/events/EventList.h"
#include "engine/events/IntEventChannelSO.h"
#include "gameplay/zones/ZoneData.h"

// A part of the town that shows one of its three models: empty below levelActive, full of
// items from it, destroyed once wrecked (remembered across runs). The level event at exactly
// levelActive makes the full model again, also when it is already full.
class Zone : public engine::Behaviour {
public:
    engine::Ref<ZoneData> zoneData;
    int levelActive = 0;
    engine::Ref<engine::IntEventChannelSO> OnLevelUp;
    engine::EventList<> OnZoneDestroyed;  // raised when the destroyed model is made

    void OnLevelUpHandle(int obj);
    void CreateZoneNoItem();
    void CreateZoneFullItem();
    virtual void CreateZoneDestroyed();

    // The model shown now, or null.
    engine::GameObject* CurrentZone() const { return currentZone.Get(); }
    // The type of the model shown now; -1 for none.
    int CurrentType() const { return currentType_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Create(ZoneType type);

    engine::Ref<engine::GameObject> currentZone;
    int currentType_ = -1;
};
