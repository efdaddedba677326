#pragma once
#include "engine/events/IntEventChannelSO.h"
#include "gameplay/items/ItemInZone.h"
#include "gameplay/zones/DestroyZone.h"

// A zone wrecked when 80 % of its items (in whole numbers, truncated) are broken: the mark is
// saved then, and the cut scene waits for the next set-up of a new level.
class DestroyZoneByPercentageOfDestroyedItems : public DestroyZone {
public:
    static constexpr int kThresholdPercent = 80;

    int percentage = kThresholdPercent;  // not read: the threshold is fixed
    engine::Ref<ItemInZone> itemInZone;
    int conditionItem = 0;  // items still to break
    engine::Ref<engine::IntEventChannelSO> SetUpNewLevel;

    // (items x 80) / 100 in integers.
    static int Threshold(int items) { return items * kThresholdPercent / 100; }
    void CheckItemCount();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnSetUpNewLevel(int) { InitCutScene(); }
    engine::Connection itemListener_;
};
