/*
 * Finds the model template for a zone type and keeps the zone's destroyed mark in the preferences.
 */
#include "gameplay/zones/ZoneData.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"

ENGINE_REGISTER_TYPE(ZoneData, engine::DataAsset, "ZoneData");

// Only the key's presence counts, not its value, so a stored 0 would also read as destroyed.
// Assets with the same zoneName share one mark.
bool ZoneData::IsZoneDestroyed() const { return engine::Prefs::HasKey(zoneName); }

void ZoneData::SetZoneDestroy() const {
    engine::Prefs::SetInt(zoneName, 1);
}

engine::GameObject* ZoneData::GetZone(ZoneType type) const {
    const int index = static_cast<int>(type);
    // The list is filled from the fields and may be shorter than the enum: with two entries,
    // ZoneDestroyed (2) gives null.
    if (index < 0 || index >= static_cast<int>(zones.size())) return nullptr;
    return zones[static_cast<size_t>(index)].Get();
}

void ZoneData::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("zoneName", zoneName);
    v.Field("zones", zones);
}
