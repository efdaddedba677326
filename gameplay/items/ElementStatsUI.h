#pragma once
#include "engine/content/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/pools/RecycleObject.h"

class Item;

// The label over a hit item, on the screen at the item's point: its health, or the level it
// needs while the cat is below it. Taken from the hub's recycle pool.
class ElementStatsUI : public RecycleObject {
public:
    engine::Ref<engine::Sprite> _spriteGreen;
    engine::Ref<engine::Sprite> _spriteYellow;
    engine::Ref<engine::Sprite> _spriteRed;
    engine::Ref<engine::GameObject> _objGroupLevel;
    engine::Ref<engine::Text> _tmpLevel;
    engine::Ref<engine::GameObject> _objGroupHeath;
    engine::Ref<engine::Image> _imgHeath;
    engine::Ref<Item> item;

    void Start() override;
    void OnSpawn() override;
    void Recycle() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void FirstSetup(Item* target);
    // The level group while the cat is below the item's level, else the health group.
    void RefreshObjStatus();
    // Fill value / maxValue (0 when the full health is 0 or less), green from 0.6, yellow from 0.3.
    void OnItemHealthChange(float value, float maxValue);
    void OnItemDie();
    void OnCatLevelChange(int from, int to);

    void VisitFields(engine::FieldVisitor& v) override;
};
