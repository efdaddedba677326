/*
 * On Awake, refills the zone list from a scene search, discarding what the field held before, and
 * then has each zone load its items.
 */
#include "gameplay/items/GameSupport.h"

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GameSupport, engine::Behaviour, "GameSupport");

void GameSupport::Awake() {
    itemInZones.clear();
    for (ItemInZone* zone : engine::FindObjectsOfType<ItemInZone>()) itemInZones.emplace_back(zone);
    // Loading starts only once the list is complete, and a reference whose zone has gone is
    // skipped.
    for (auto& r : itemInZones)
        if (ItemInZone* zone = r.Get()) zone->LoadItemsInScene();
}

void GameSupport::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("itemInZones", itemInZones);
}
