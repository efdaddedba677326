#pragma once
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "gameplay/items/Item.h"
#include "gameplay/items/ItemSO.h"

// The items of one zone: set up from the item table when the zone is created, grouped by level
// and tier, and each death reported once through OnItemInZoneDie.
class ItemInZone : public engine::Behaviour {
public:
    engine::Ref<ItemSO> DATA;
    std::vector<engine::Ref<Item>> ItemList;
    bool hasExp = true;
    TalkType talkType{};
    engine::Delegate<void()> OnItemInZoneDie;
    std::map<int, std::map<ItemTier, std::vector<engine::Ref<Item>>>> itemsGroupedByLevelAndTier;  // not read

    void Awake() override { LoadItemsInScene(); }

    // Every Item under this object in hierarchy order, grouped, then set up.
    void LoadItemsInScene();
    void GroupItemsByLevelAndTier();
    // Sets up every item from DATA and listens to its death once, however often it runs.
    void InitializeItems();
    void CallItemInZoneDie();
    int GetSumItem() const;
    int GetSumItemDestroyed() const;

    void VisitFields(engine::FieldVisitor& v) override;
};
