/*
 * Turns a matching level event into the base class's destruction sequence. The listener is added
 * in Awake and removed in OnDestroy, so disabling the component does not take it off the channel.
 */
#include "gameplay/zones/DestroyZoneByLevel.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DestroyZoneByLevel, DestroyZone, "DestroyZoneByLevel");

void DestroyZoneByLevel::Awake() {
    DestroyZone::Awake();
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get())
        channel->OnEventRaised.Add(this, &DestroyZoneByLevel::OnLevelUpHandle);
}

void DestroyZoneByLevel::OnDestroy() {
    DestroyZone::OnDestroy();
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get())
        channel->OnEventRaised.Remove(this, &DestroyZoneByLevel::OnLevelUpHandle);
}

void DestroyZoneByLevel::OnLevelUpHandle(int obj) {
    // Equality, not a minimum: with level 5, an event carrying 6 is ignored even if 5 was never
    // raised.
    if (obj != level) return;
    SetZoneDestroy();
    if (destroyCutScene) InitCutScene();
    else DestroyedZone();
}

void DestroyZoneByLevel::VisitFields(engine::FieldVisitor& v) {
    DestroyZone::VisitFields(v);
    v.Field("OnLevelUp", OnLevelUp);
    v.Field("level", level);
}
