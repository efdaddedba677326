#pragma once
#include "engine/events/IntEventChannelSO.h"
#include "gameplay/zones/DestroyZone.h"

// A zone wrecked at the level event with exactly `level`: the mark saved first, then its cut
// scene, or the destruction at once without one. Each time that level comes again, again.
class DestroyZoneByLevel : public DestroyZone {
public:
    engine::Ref<engine::IntEventChannelSO> OnLevelUp;
    int level = 0;

    void OnLevelUpHandle(int obj);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
