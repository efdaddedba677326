/*
 * Listens to the level event between OnEnable and OnDisable and passes its value on. The channel
 * is given the private Heard, which calls the virtual OnLevelUpHandle, so a subclass overrides the
 * reaction without touching the registration; here that reaction is empty and level is not
 * compared.
 */
#include "gameplay/zones/ObjectInZoneByLevel.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ObjectInZoneByLevel, ObjectInZone, "ObjectInZoneByLevel");

void ObjectInZoneByLevel::OnEnable() {
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get()) channel->OnEventRaised.Add(this, &ObjectInZoneByLevel::Heard);
}

void ObjectInZoneByLevel::OnDisable() {
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get()) channel->OnEventRaised.Remove(this, &ObjectInZoneByLevel::Heard);
}

void ObjectInZoneByLevel::VisitFields(engine::FieldVisitor& v) {
    ObjectInZone::VisitFields(v);
    v.Field("OnLevelUp", OnLevelUp);
    v.Field("level", level);
}
