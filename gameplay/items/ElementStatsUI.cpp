/*
 * Shows one item's health or required level and follows it on the screen. FirstSetup binds the
 * label to an item, and Item::OnHit then subscribes it to that item's health and death events.
 * Recycle drops those subscriptions and the item, leaving the label free for another. The
 * cat-level subscription instead spans Start to OnDestroy, across reuses, so its handler has to
 * check for an item.
 */
#include "gameplay/items/ElementStatsUI.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "gameplay/items/Item.h"

ENGINE_REGISTER_TYPE(ElementStatsUI, RecycleObject, "ElementStatsUI");

void ElementStatsUI::Start() {
    RecycleObject::Start();
    GM* gm = GM::TryGetInstance();
    if (GM_Action* action = gm ? gm->action.Get() : nullptr)
        action->OnCatLevelChange.Add(this, &ElementStatsUI::OnCatLevelChange);
}

void ElementStatsUI::OnDestroy() {
    // The hub may already be gone at teardown; then there is nothing to unsubscribe from.
    GM* gm = GM::TryGetInstance();
    if (GM_Action* action = gm ? gm->action.Get() : nullptr)
        action->OnCatLevelChange.Remove(this, &ElementStatsUI::OnCatLevelChange);
}

void ElementStatsUI::OnSpawn() { RecycleObject::OnSpawn(); }

void ElementStatsUI::Recycle() {
    // The base Recycle may end this object, so a reference is checked before any member is touched
    // again.
    engine::Ref<ElementStatsUI> self(this);
    RecycleObject::Recycle();
    if (!self) return;
    if (Item* followed = item.Get()) {
        // Without these removals the old item would go on driving a label that now belongs to
        // another.
        followed->OnItemDie.Remove(this, &ElementStatsUI::OnItemDie);
        followed->OnCurrentHealthChange.Remove(this, &ElementStatsUI::OnItemHealthChange);
    }
    item = nullptr;
}

void ElementStatsUI::FirstSetup(Item* target) {
    item = target;
    if (_tmpLevel && target) _tmpLevel->SetText("Level" + std::to_string(target->GetLevelRequired()));
    RefreshObjStatus();
}

void ElementStatsUI::RefreshObjStatus() {
    Item* followed = item.Get();
    if (!followed) return;
    UserData* data = UserData::Ins();
    // Missing user data counts as level 1. For an item of level 5, a cat at 3 sees the level group
    // and a cat at 5 the health group.
    const bool below = (data ? data->level : 1) < followed->GetLevelRequired();
    if (_objGroupLevel) _objGroupLevel->SetActive(below);
    if (_objGroupHeath) _objGroupHeath->SetActive(!below);
}

void ElementStatsUI::OnItemHealthChange(float value, float maxValue) {
    RefreshObjStatus();
    // A full health of 0 or less (an item without a table row) shows an empty red bar.
    const float fill = maxValue > 0.f ? value / maxValue : 0.f;
    engine::Image* image = _imgHeath.Get();
    if (!image) return;
    image->SetFillAmount(fill);
    // Both limits are inclusive: 60 of 100 is green, 45 of 100 yellow, 29 of 100 red. The killing
    // hit can bring a negative value, which is red too.
    if (fill >= 0.6f) image->SetSprite(_spriteGreen.Get());
    else if (fill >= 0.3f) image->SetSprite(_spriteYellow.Get());
    else image->SetSprite(_spriteRed.Get());
}

// Runs inside the item's own OnItemDie raise, and Recycle removes this handler from that same
// event.
void ElementStatsUI::OnItemDie() { Recycle(); }

void ElementStatsUI::OnCatLevelChange(int, int) {
    if (item) RefreshObjStatus();
}

void ElementStatsUI::LateUpdate() {
    // Without an item or a main camera the label stays where it was.
    Item* followed = item.Get();
    engine::Camera* cam = followed ? engine::Camera::main() : nullptr;
    if (!cam) return;
    transform()->SetPosition(cam->WorldToScreenPoint(followed->transform()->position()));
}

void ElementStatsUI::VisitFields(engine::FieldVisitor& v) {
    RecycleObject::VisitFields(v);
    v.Field("_spriteGreen", _spriteGreen);
    v.Field("_spriteYellow", _spriteYellow);
    v.Field("_spriteRed", _spriteRed);
    v.Field("_objGroupLevel", _objGroupLevel);
    v.Field("_tmpLevel", _tmpLevel);
    v.Field("_objGroupHeath", _objGroupHeath);
    v.Field("_imgHeath", _imgHeath);
    v.Field("item", item);
}
