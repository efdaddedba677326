#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/items/DestructionType.h"
#include "gameplay/items/IHit.h"
#include "gameplay/items/ItemTier.h"
#include "gameplay/items/SoundItem.h"

enum class TalkType : int;  // the display's speakers
class ElementStatsUI;
class ExplosionForce;
class HealthBar;
class ItemSO;
class LevelTextRequired;

// A breakable object of the town. Below its required level the cat's hits do nothing but show
// the level it needs; otherwise they take health, and at zero the item dies: it breaks apart
// (or plays its break effect), gives its experience, may start a chat line, takes its related
// items with it, plays its break sound and tells the hub.
class Item : public engine::Behaviour, public IHit {
public:
    int level = 1;
    float _fCurrentHealthValue = 0.f;
    float Health = 0.f;
    int exp = 0;
    ItemTier itemTier = ItemTier::Type_1;
    DestructionType destructionType = DestructionType::Explosive;
    bool isDead = false;
    engine::Ref<engine::GameObject> VfxPrefab;
    engine::Ref<engine::Transform> spawnVFXPosition;  // not read
    SoundItem soundItem = SoundItem::SFX_ObjectsBreak;
    engine::Ref<engine::GameObject> vfx_special;
    std::vector<engine::Ref<Item>> relatedItems;
    engine::Ref<ExplosionForce> explosionForce;
    engine::Ref<engine::BoxCollider> objectCollider;
    engine::Ref<HealthBar> healthBar;
    engine::Ref<LevelTextRequired> levelTextRequired;
    engine::Ref<ElementStatsUI> _elementStatsUI;
    engine::Delegate<void(float, float)> OnCurrentHealthChange;  // current, full
    engine::Delegate<void()> OnItemDie;
    TalkType itemTalkType{};

    float currentHealth() const { return _fCurrentHealthValue; }
    // Stores the value and raises OnCurrentHealthChange(value, Health).
    void SetCurrentHealth(float value);
    int Exp() const { return exp; }
    bool IsDead() const { return isDead; }
    bool IsVFX() const { return destructionType == DestructionType::VFX; }

    int GetLevelRequired() override { return level; }
    void OnHit(float damage) override;
    void SetExplosionPos(engine::Vector3 explosionPos) override;
    // Nothing: the hitters show the required level themselves.
    void ShowLevelRequired() override {}

    // Health and experience from the table row of (level, itemTier), the pieces' held bodies and
    // the trigger collider; a single piece makes the item play its break effect.
    void InitializeItem(ItemSO* itemData, TalkType talkType, bool isExp);
    void OnDie(bool canExplosion);
    void SetData(float health, int exp, TalkType talkType);
    void DisableRb();
    void DespawnHealthbar();

    // One random sound of the family; an unknown family plays nothing and warns.
    static void PlaySound(SoundItem soundItem);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    // The label over the item, or null when it has none (or it went to another item).
    ElementStatsUI* Label() const;
    void ForgetLabel();
};
