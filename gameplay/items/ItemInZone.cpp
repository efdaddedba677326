/*
 * Collects the items below one object, groups them, sets them up from the shared table and passes
 * their deaths on. LoadItemsInScene rebuilds ItemList, and the later steps and both sums work from
 * that list. When an item raises OnItemDie, CallItemInZoneDie raises the zone's own event, which
 * does not say which item died.
 */
#include "gameplay/items/ItemInZone.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "screens/display/TalkType.h"

ENGINE_REGISTER_TYPE(ItemInZone, engine::Behaviour, "ItemInZone");

void ItemInZone::LoadItemsInScene() {
    ItemList.clear();
    for (Item* item : GetComponentsInChildren<Item>()) ItemList.emplace_back(item);
    GroupItemsByLevelAndTier();
    InitializeItems();
}

void ItemInZone::GroupItemsByLevelAndTier() {
    itemsGroupedByLevelAndTier.clear();
    for (auto& r : ItemList)
        if (Item* item = r.Get()) itemsGroupedByLevelAndTier[item->level][item->itemTier].emplace_back(item);
}

void ItemInZone::InitializeItems() {
    if (ItemList.empty()) return;
    ItemSO* data = DATA.Get();
    // GetConfig searches only the look-up, so it is built before the table is handed to an item.
    if (data) data->BuildConfigDictionary();
    else engine::Log::Error("ItemInZone on '{}': no DATA item table; its items keep their own values", gameObject()->name());
    for (auto& r : ItemList) {
        Item* item = r.Get();
        if (!item) continue;
        item->InitializeItem(data, talkType, hasExp);
        // A second set-up (GameSupport after the zone's own) must not count a death twice.
        item->OnItemDie.Remove(this, &ItemInZone::CallItemInZoneDie);
        item->OnItemDie.Add(this, &ItemInZone::CallItemInZoneDie);
    }
}

void ItemInZone::CallItemInZoneDie() { OnItemInZoneDie.Raise(); }

int ItemInZone::GetSumItem() const { return static_cast<int>(ItemList.size()); }

// Counted anew from the items' own flags, so the result does not depend on how many death events
// were raised or heard.
int ItemInZone::GetSumItemDestroyed() const {
    int dead = 0;
    for (auto& r : ItemList)
        if (const Item* item = r.Get(); item && item->IsDead()) ++dead;
    return dead;
}

void ItemInZone::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("DATA", DATA);
    v.Field("hasExp", hasExp);
    v.Field("talkType", talkType);
}
