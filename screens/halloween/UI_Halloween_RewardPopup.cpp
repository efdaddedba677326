/*
 * Plays the win as one timed sequence: a closed chest, its opening, then the exchange of chest for
 * prize, after which a claim button appears. OnActivated resets the scene and schedules OpenChest
 * and Reveal, and Reveal branches on owned, which has to be set before it runs. The steps share
 * one tween id, so a single kill stops the sequence. The claim handlers grant through GM_SoData
 * and close through GM_UI. A static initialiser also adds the popup's progress to the headless run
 * summary.
 */
#include "screens/halloween/UI_Halloween_RewardPopup.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_UI.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/shop/GM_SoData.h"

ENGINE_REGISTER_TYPE(UI_Halloween_RewardPopup, BaseGUI_ScaleAnim, "UI_Halloween_RewardPopup");
ENGINE_REGISTER_METHOD(UI_Halloween_RewardPopup, OnClickBtnClaim);
ENGINE_REGISTER_METHOD(UI_Halloween_RewardPopup, OnClickBtnClaimFish);

namespace {

// Needed beside the template: for a Ref<GameObject> both fit equally and C++ prefers the
// non-template one, which calls SetActive directly. An unassigned reference is skipped in both.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
template <class C>
void Show(const engine::Ref<C>& c, bool on) {
    if (C* comp = c.Get()) comp->gameObject()->SetActive(on);
}
void ScaleTo(const engine::Ref<engine::GameObject>& go, float s) {
    if (engine::GameObject* g = go.Get()) g->transform()->SetLocalScale(engine::Vector3{s, s, s});
}

bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

// The reward popup's step on the headless summary line: "none" (hidden), "chest", "open" (the
// chest's "Open" has played), then "item" or "fish" once that claim button shows.
const bool kSummaryField = [] {
    // The initialiser runs during static initialisation, so the hub is looked up inside the inner
    // function, when the summary asks for the field, and not while static objects are still being
    // built.
    engine::RunSummary::AddField("reward", [] {
        GM* gm = GM::TryGetInstance();
        GM_UI* ui = gm ? gm->ui.Get() : nullptr;
        UI_Halloween_RewardPopup* popup = ui ? ui->GetUI<UI_Halloween_RewardPopup>() : nullptr;
        if (!popup || !popup->gameObject()->activeInHierarchy()) return std::string("none");
        // The claim buttons are tested before the animation, because "Open" can remain the current
        // track after the reveal and would mask the later step.
        if (Shown(popup->_btnClaimItem)) return std::string("item");
        if (Shown(popup->_btnClaimFish)) return std::string("fish");
        engine::SkeletonAnimation* anim = popup->_animCat.Get();
        return std::string(anim && anim->CurrentAnimation(0) == "Open" ? "open" : "chest");
    });
    return true;
}();

void ClosePopup() {
    GM* gm = GM::TryGetInstance();
    if (GM_UI* ui = gm ? gm->ui.Get() : nullptr) ui->CloseUI<UI_Halloween_RewardPopup>();
    else engine::Log::Error("UI_Halloween_RewardPopup: no GM_UI to close the reward popup");
}

GM_SoData* Shop() {
    GM_SoData* shop = GM_SoData::TryGetInstance();
    if (!shop) engine::Log::Error("UI_Halloween_RewardPopup: no GM_SoData to grant the reward");
    return shop;
}

}  // namespace

std::string UI_Halloween_RewardPopup::StepId() const { return fmt::format("UI_Halloween_RewardPopup{0}", GetInstanceID()); }

void UI_Halloween_RewardPopup::OnCreated() {
    BaseGUI_ScaleAnim::OnCreated();
    if (engine::Button* b = _btnClaimItem.Get()) b->onClick.AddListener(this, &UI_Halloween_RewardPopup::OnClickBtnClaim);
    if (engine::Button* b = _btnClaimFish.Get()) b->onClick.AddListener(this, &UI_Halloween_RewardPopup::OnClickBtnClaimFish);
}

void UI_Halloween_RewardPopup::OnActivated() {
    Open();
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_claim_skin_halloween().BooleanValue(), panel.Get());
    // One timeline per showing.
    engine::Tweens::Kill(StepId());
    Show(_objChestGroup, true);
    ScaleTo(_objChestGroup, 1.f);
    // Reveal grows the reward from this zero scale; left at 1 from the last showing, it would have
    // nothing to grow.
    ScaleTo(_objRewardGroup, 0.f);
    Show(_btnClaimItem, false);
    // The chest shows closed again at each showing.
    if (engine::SkeletonAnimation* anim = _animCat.Get()) anim->ClearTracks();
    if (engine::Image* glow = _imgGlow.Get()) {
        glow->gameObject()->SetActive(true);
        glow->color = _colorNormal;
    }
    engine::Ref<UI_Halloween_RewardPopup> self(this);
    // Both delays count from this moment, not from one another, so the chest has 3 - 2 = 1 second
    // for its opening before Reveal shrinks it.
    engine::Tweens::DelayedCall(kOpenChestAt, [self] {
        if (UI_Halloween_RewardPopup* me = self.Get()) me->OpenChest();
    }).SetId(StepId());
    engine::Tweens::DelayedCall(kRevealAt, [self] {
        if (UI_Halloween_RewardPopup* me = self.Get()) me->Reveal();
    }).SetId(StepId());
}

void UI_Halloween_RewardPopup::OnDeactivated() { AdsManager::Instant()->CloseMrecAds(); }

void UI_Halloween_RewardPopup::OpenChest() {
    if (engine::SkeletonAnimation* anim = _animCat.Get()) anim->SetAnimation(0, "Open", false);
    else engine::Log::Warning("UI_Halloween_RewardPopup '{}': no _animCat to open", gameObject()->name());
}

void UI_Halloween_RewardPopup::Reveal() {
    Show(_objChestGroup, true);
    Show(_objRewardGroup, true);
    Show(_btnClaimItem, false);
    Show(_btnClaimFish, false);
    Show(_imgGlow, false);
    Show(_objRewardItemGroup, !owned);
    Show(_objRewardFishGroup, owned);
    // The chest's shrinking and the reward's growth start together; with the default 0.3 and 0.4
    // seconds the chest is gone 0.1 second before the reward is full size.
    if (engine::GameObject* chest = _objChestGroup.Get())
        engine::Tweens::Scale(chest->transform(), engine::Vector3::zero(), _fDurationChestOut).SetUpdate(true).SetId(StepId());
    engine::GameObject* reward = _objRewardGroup.Get();
    if (!reward) {
        engine::Log::Warning("UI_Halloween_RewardPopup '{}': no _objRewardGroup", gameObject()->name());
        // With nothing to animate, no completion would bring up the button, so it shows at once
        // and the popup can still be left.
        Show(owned ? _btnClaimFish : _btnClaimItem, true);
        return;
    }
    engine::Ref<UI_Halloween_RewardPopup> self(this);
    engine::Tweens::Scale(reward->transform(), engine::Vector3::one(), _fDurationItemIn)
        .SetUpdate(true)
        .SetId(StepId())
        .OnComplete([self] {
            // The button waits for the growth to end, about 3 + 0.4 = 3.4 seconds after the
            // showing with the default times.
            if (UI_Halloween_RewardPopup* me = self.Get()) Show(me->owned ? me->_btnClaimFish : me->_btnClaimItem, true);
        });
}

void UI_Halloween_RewardPopup::OnClickBtnClaim() {
    // The popup closes even when no shop is found; Shop has then logged the error.
    if (GM_SoData* shop = Shop()) shop->EquiptSkin(eCatSkinType);
    ClosePopup();
}

void UI_Halloween_RewardPopup::OnClickBtnClaimFish() {
    // Which grant runs is settled by the button Reveal shows; owned is not checked again here.
    if (GM_SoData* shop = Shop()) shop->AddFish(_iFishAmount);
    ClosePopup();
}

void UI_Halloween_RewardPopup::VisitFields(engine::FieldVisitor& v) {
    BaseGUI_ScaleAnim::VisitFields(v);
    v.Field("_colorNormal", _colorNormal);
    v.Field("_fDurationChestOut", _fDurationChestOut);
    v.Field("_fDurationItemIn", _fDurationItemIn);
    v.Field("_iFishAmount", _iFishAmount);
    v.Field("_imgGlow", _imgGlow);
    v.Field("_objChestGroup", _objChestGroup);
    v.Field("_animCat", _animCat);
    v.Field("_objRewardGroup", _objRewardGroup);
    v.Field("_objRewardItemGroup", _objRewardItemGroup);
    v.Field("_objRewardFishGroup", _objRewardFishGroup);
    v.Field("_btnClaimItem", _btnClaimItem);
    v.Field("_btnClaimFish", _btnClaimFish);
    v.Field("eCatSkinType", eCatSkinType);
    v.Field("owned", owned);
}
