/*
 * Carries a breakable item from setup through hits to its death. InitializeItem prepares the
 * pieces and reads health and experience from the table; OnHit shows a label, takes the damage and
 * calls OnDie once health is used up. OnDie breaks the item, pays experience, may start a chat
 * line, takes related items along and schedules the cleanup. The label learns of all this through
 * OnCurrentHealthChange and OnItemDie. Once isDead is set, further hits and deaths are ignored.
 */
#include "gameplay/items/Item.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_Flow.h"
#include "foundation/pools/LazyPooling.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/items/ConversationManager.h"
#include "gameplay/items/ElementStatsUI.h"
#include "gameplay/items/ExplosionForce.h"
#include "gameplay/items/HealthBar.h"
#include "gameplay/items/ItemSO.h"
#include "gameplay/items/LevelTextRequired.h"
#include "gameplay/level/ExperienceManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/display/TalkType.h"

ENGINE_REGISTER_TYPE(Item, engine::Behaviour, "Item");
// OnDie schedules these two methods through Invoke by their names, so a rename has to change the
// strings there as well.
ENGINE_REGISTER_METHOD(Item, DisableRb);
ENGINE_REGISTER_METHOD(Item, DespawnHealthbar);

namespace {

int CatLevel() {
    UserData* data = UserData::Ins();
    return data ? data->level : 1;
}

// Levels up to 5 give the owner, 6 to 10 the dog, 11 to 14 the cow, and from 15 on the item's own
// speaker is used.
TalkType SpeakerFor(int catLevel, TalkType itemSpeaker) {
    if (catLevel < 6) return TalkType::Owner;
    if (catLevel <= 10) return TalkType::Dog;
    if (catLevel <= 14) return TalkType::Cow;
    return itemSpeaker;
}

}  // namespace

// Tells the listeners but does not call OnDie, even at 0; only OnHit turns lost health into death.
void Item::SetCurrentHealth(float value) {
    _fCurrentHealthValue = value;
    OnCurrentHealthChange.Raise(value, Health);
}

ElementStatsUI* Item::Label() const {
    ElementStatsUI* label = _elementStatsUI.Get();
    // A label recycled and handed to another item is no longer ours.
    return label && label->item.Get() == this ? label : nullptr;
}

// Drops the reference only; the label and its subscriptions are left as they are.
void Item::ForgetLabel() { _elementStatsUI = nullptr; }

void Item::OnHit(float damage) {
    if (isDead) return;
    engine::Log::Info("Item -> OnHit");
    // A label still showing this item is kept, so its handlers are not added a second time.
    if (!Label()) {
        ForgetLabel();
        GM* gm = GM::TryGetInstance();
        GM_Flow* flow = gm ? gm->flow.Get() : nullptr;
        ElementStatsUI* label = flow ? flow->AddElementStatsUI(this) : nullptr;
        if (label) {
            _elementStatsUI = label;
            // Sets the label's item, which Label() compares with this one; without it the next hit
            // would take the label for a stranger's and ask for another.
            label->FirstSetup(this);
            // The label removes both handlers itself when it is recycled.
            OnCurrentHealthChange.Add(label, &ElementStatsUI::OnItemHealthChange);
            OnItemDie.Add(label, &ElementStatsUI::OnItemDie);
        } else {
            engine::Log::Warning("Item '{}': no label from the hub's GM_Flow", gameObject()->name());
        }
    }
    // The instance id gives each item its own timer, so a hit on one does not cancel the label
    // timeout of another.
    const std::string tag = std::to_string(GetInstanceID()) + "ElementStatsUI";
    // Each hit restarts the three seconds: after hits at 0 s and 2 s the label goes at 5 s.
    engine::Tweens::Kill(tag);
    // The call outlives this method and perhaps the item, so it captures a reference it can test
    // instead of a bare pointer.
    engine::Ref<Item> self(this);
    engine::Tweens::DelayedCall(3.f, [self] {
        Item* item = self.Get();
        if (!item) return;
        if (ElementStatsUI* label = item->Label()) label->Recycle();
        item->ForgetLabel();
    })
        .SetId(tag)
        .SetTarget(this);

    // Comes after the label work, so a cat at level 3 hitting a level 5 item sees the level it
    // needs but does no damage.
    if (CatLevel() < level) return;
    _fCurrentHealthValue -= damage;
    // Raised before the death check and not clamped: 10 health less 15 damage reports -5.
    OnCurrentHealthChange.Raise(_fCurrentHealthValue, Health);
    if (_fCurrentHealthValue <= 0.f) OnDie(true);
}

void Item::SetExplosionPos(engine::Vector3 explosionPos) {
    if (ExplosionForce* force = explosionForce.Get()) force->SetExplosionPos(explosionPos);
}

void Item::InitializeItem(ItemSO* itemData, TalkType talkType, bool isExp) {
    gameObject()->SetIsStatic(false);
    objectCollider = GetComponent<engine::BoxCollider>();
    ExplosionForce* force = GetComponent<ExplosionForce>();
    if (!force) force = gameObject()->AddComponent<ExplosionForce>();
    explosionForce = force;
    // Has to run before the piece count is tested below, because it fills that list.
    force->AddRigidbodiesToChildren();
    // A trigger detects overlaps without blocking, so the box takes hits while the pieces keep
    // their own colliders for physics.
    if (engine::BoxCollider* box = objectCollider.Get()) box->SetIsTrigger(true);
    else engine::Log::Warning("Item '{}': no box collider of its own to be hit through", gameObject()->name());

    auto row = itemData ? itemData->GetConfig(level, itemTier) : std::nullopt;
    if (row) {
        Health = static_cast<float>(row->Health);
        _fCurrentHealthValue = Health;
        // With isExp false the item breaks as usual but pays nothing.
        exp = isExp ? row->Exp : 0;
        OnCurrentHealthChange.Raise(Health, Health);
        itemTalkType = talkType;
    } else {
        // Without a row, health, experience and speaker keep the values they already had.
        engine::Log::Warning("No matching configuration found for level: {0} and itemTier: {1}", level,
                             engine::EnumName(itemTier));
    }
    // A single piece has no others to fly apart from, so it uses the break effect whatever was set
    // before. An item with no pieces keeps its type.
    if (force->rigidbodies.size() == 1) destructionType = DestructionType::VFX;
    // Replaces any prefab set earlier; without item data it becomes null, and OnDie then only
    // warns.
    if (IsVFX()) VfxPrefab = itemData ? itemData->vfx_Break.Get() : nullptr;
}

// With canExplosion false an item of the explosive kind keeps its pieces held; the remaining steps
// still run. Related items always die with it true, and they are walked through a copy, so a
// change to the list during their deaths cannot upset the loop.
void Item::OnDie(bool canExplosion) {
    if (isDead) return;
    engine::Ref<Item> self(this);
    OnItemDie.Raise();
    // A listener may have destroyed this item during the raise, and no member may be touched then.
    if (!self) return;
    ForgetLabel();
    // Takes the hit box away while the broken pieces stay in the scene.
    if (engine::BoxCollider* box = objectCollider.Get()) box->SetEnabled(false);

    ExplosionForce* force = explosionForce.Get();
    if (IsVFX()) {
        engine::GameObject* effect = nullptr;
        PelmarLib::LazyPooling* pool = PelmarLib::LazyPooling::Instant();
        if (VfxPrefab && pool)
            effect = pool->GetGameObj(VfxPrefab.Get(), transform()->position(), engine::Quaternion::identity(),
                                      engine::Vector3::zero(), false);
        // A missing prefab or pool costs only the effect; the rest of the death goes on.
        if (effect) effect->SetActive(true);
        else engine::Log::Warning("Item '{}': no break effect to play", gameObject()->name());
        const engine::Vector3 old = transform()->localScale();
        transform()->SetLocalScale({old.x, 0.02f, old.y});
        // Releases the pieces without a push, so they simply drop.
        if (force) force->ActiveRb();
    } else if (canExplosion && force) {
        force->Explosion();
    }

    ExperienceManager::Instant()->AddExperience(exp);
    isDead = true;
    if (healthBar) Invoke("DespawnHealthbar", 0.3f);

    ConversationManager* talk = ConversationManager::Instant();
    // The chance is drawn only once the gap has passed. A failed draw leaves canTalk set, so the
    // next death can try again.
    if (talk->CanTalk() && talk->GetChance()) {
        UIManager* ui = UIManager::TryGetInstance();
        if (GamePlayUI* display = ui ? ui->GetUI<GamePlayUI>() : nullptr)
            display->SetHumanChat(talk->GetRandomChatFromList(), 3, SpeakerFor(CatLevel(), itemTalkType)).Forget();
        // The gap restarts after a successful draw even when there was no display to show the
        // line.
        talk->canTalk = false;
        talk->lastTalkTime = 0.f;
    }

    if (LevelTextRequired* text = levelTextRequired.Get()) text->OnDespawn();
    if (engine::GameObject* special = vfx_special.Get()) special->SetActive(true);
    // Each related item is marked dead before it reaches its own list, so a cycle ends.
    for (auto& related : std::vector<engine::Ref<Item>>(relatedItems))
        if (Item* other = related.Get(); other && !other->isDead) other->OnDie(true);
    // Gives the pieces five seconds to come to rest before their bodies are removed.
    Invoke("DisableRb", 5.f);
    PlaySound(soundItem);
    GM* gm = GM::TryGetInstance();
    GM_Action* action = gm ? gm->action.Get() : nullptr;
    // Related items have raised theirs by this point: if A takes B along, listeners hear of B
    // before A.
    if (action && action->OnPlayerDestroyMapItem.HasHandlers()) action->OnPlayerDestroyMapItem.Raise(this);
}

// Sets the values directly, without a table lookup. Pieces and isDead are untouched, so a dead
// item stays dead.
void Item::SetData(float health, int expValue, TalkType talkType) {
    exp = expValue;
    _fCurrentHealthValue = health;
    Health = health;
    OnCurrentHealthChange.Raise(health, health);
    itemTalkType = talkType;
}

void Item::DisableRb() {
    if (ExplosionForce* force = explosionForce.Get()) force->DisableAllRb();
}

void Item::DespawnHealthbar() {
    if (HealthBar* bar = healthBar.Get()) bar->OnDespawn();
}

void Item::PlaySound(SoundItem soundItem) {
    // There is no default case: each known value returns after playing one clip picked from its
    // list, and any other value falls through to the warning.
    switch (soundItem) {
        case SoundItem::SFX_ObjectsBreak:
            GameSFXManager::PlayRandomAudioClip(
                {SFXType::SFX_ObjectsBreak1, SFXType::SFX_ObjectsBreak2, SFXType::SFX_ObjectsBreak3});
            return;
        case SoundItem::SFX_WoodBreak:
            GameSFXManager::PlayRandomAudioClip({SFXType::SFX_WoodBreak1, SFXType::SFX_WoodBreak2});
            return;
        case SoundItem::SFX_GlassBreak:
            GameSFXManager::PlayRandomAudioClip(
                {SFXType::SFX_GlassBreak1, SFXType::SFX_GlassBreak2, SFXType::SFX_GlassBreak3});
            return;
        case SoundItem::SFX_ConcreteBreak:
            GameSFXManager::PlayRandomAudioClip(
                {SFXType::SFX_ConcreteBreak1, SFXType::SFX_ConcreteBreak2, SFXType::SFX_ConcreteBreak3});
            return;
        case SoundItem::SFX_MetalBreak:
            GameSFXManager::PlayRandomAudioClip({SFXType::SFX_MetalBreak1});
            return;
    }
    engine::Log::Warning("SoundItem not recognized");
}

// The current label is not among the fields, as it is tied to recent hits and fetched again when
// needed.
void Item::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("level", level);
    v.Field("_fCurrentHealthValue", _fCurrentHealthValue);
    v.Field("Health", Health);
    v.Field("exp", exp);
    v.Field("itemTier", itemTier);
    v.Field("destructionType", destructionType);
    v.Field("isDead", isDead);
    v.Field("VfxPrefab", VfxPrefab);
    v.Field("spawnVFXPosition", spawnVFXPosition);
    v.Field("soundItem", soundItem);
    v.Field("vfx_special", vfx_special);
    v.Field("relatedItems", relatedItems);
    v.Field("explosionForce", explosionForce);
    v.Field("objectCollider", objectCollider);
    v.Field("healthBar", healthBar);
    v.Field("levelTextRequired", levelTextRequired);
    v.Field("itemTalkType", itemTalkType);
}
