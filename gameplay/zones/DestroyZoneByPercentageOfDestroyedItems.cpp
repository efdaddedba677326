/*
 * Counts broken items down to a threshold, then saves the zone as destroyed and leaves the visible
 * destruction for later. Start sets the count and hooks the item event; CheckItemCount brings it
 * to zero and calls SetZoneDestroy, which arms the cut scene flag. The SetUpNewLevel event, heard
 * from Awake on, calls InitCutScene, which goes ahead only once that flag is set.
 */
#include "gameplay/zones/DestroyZoneByPercentageOfDestroyedItems.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DestroyZoneByPercentageOfDestroyedItems, DestroyZone, "DestroyZoneByPercentageOfDestroyedItems");

void DestroyZoneByPercentageOfDestroyedItems::Awake() {
    DestroyZone::Awake();
    if (engine::IntEventChannelSO* channel = SetUpNewLevel.Get())
        channel->OnEventRaised.Add(this, &DestroyZoneByPercentageOfDestroyedItems::OnSetUpNewLevel);
}

void DestroyZoneByPercentageOfDestroyedItems::OnDestroy() {
    DestroyZone::OnDestroy();
    if (engine::IntEventChannelSO* channel = SetUpNewLevel.Get())
        channel->OnEventRaised.Remove(this, &DestroyZoneByPercentageOfDestroyedItems::OnSetUpNewLevel);
    itemListener_.Disconnect();
}

void DestroyZoneByPercentageOfDestroyedItems::Start() {
    ItemInZone* items = itemInZone.Get();
    if (!items) {
        engine::Log::Error("DestroyZoneByPercentageOfDestroyedItems '{}': no itemInZone; it never falls", gameObject()->name());
        return;
    }
    itemListener_ = items->OnItemInZoneDie.Add(this, &DestroyZoneByPercentageOfDestroyedItems::CheckItemCount);
    // With 7 items, 7 * 80 / 100 gives 5, so the fifth break destroys the zone; with 1 item the
    // result is 0 and the first break does it.
    conditionItem = Threshold(items->GetSumItem());
}

void DestroyZoneByPercentageOfDestroyedItems::CheckItemCount() {
    conditionItem -= 1;
    if (conditionItem > 0) return;
    // Disconnected first, so breaks after the threshold do not save the mark and arm the cut scene
    // again.
    itemListener_.Disconnect();
    engine::Log::Info("Zone Destroyed");
    SetZoneDestroy();
}

void DestroyZoneByPercentageOfDestroyedItems::VisitFields(engine::FieldVisitor& v) {
    DestroyZone::VisitFields(v);
    v.Field("percentage", percentage);
    v.Field("itemInZone", itemInZone);
    v.Field("conditionItem", conditionItem);
    v.Field("SetUpNewLevel", SetUpNewLevel);
}
