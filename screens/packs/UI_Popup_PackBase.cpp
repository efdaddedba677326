/*
 * Carries one pack offer from opening to payout. Setup copies the row that every later step reads,
 * so it has to run before a claim. The claim button asks for a rewarded ad, and its grant callback
 * enters GrantCurrentPack, which pays by kind, stores the claim and then announces it. The starter
 * pack closes at once, while the cat pack keeps the popup open and swaps the claim button for the
 * equip button. OnActivated and OnDeactivated mirror each other over the MREC, the hidden screens
 * and the active-change event.
 */
#include "screens/packs/UI_Popup_PackBase.h"

#include <stdexcept>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_DynamicData.h"
#include "foundation/hub/GM_UI.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/data/SkillType.h"
#include "screens/RewardedAd.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/display/GamePlayUI.h"
#include "screens/packs/UI_Popup_StarterPack.h"
#include "screens/shop/GM_SoData.h"
#include "screens/shop/ItemOwnership.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(UI_Popup_PackBase, BaseGUI_ScaleAnim, "UI_Popup_PackBase");
ENGINE_REGISTER_TYPE(UI_Popup_StarterPack, UI_Popup_PackBase, "UI_Popup_StarterPack");

using CatUtilities::CatSkinType;
using CatUtilities::HatType;

namespace {

// Gives null when there is no GM or its action reference is empty, so callers test the result
// before raising anything.
GM_Action* Actions() {
    GM* gm = GM::TryGetInstance();
    return gm ? gm->action.Get() : nullptr;
}

// A decline followed by the deactivation sends false twice for one opening, so handlers have to
// bear a repeated false.
void RaiseActiveChange(bool shown) {
    GM_Action* action = Actions();
    if (action && action->OnPopupPackBaseActiveChange.HasHandlers()) action->OnPopupPackBaseActiveChange.Raise(shown);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void ShowScreens(bool shown) {
    if (UIManager* screens = UIManager::TryGetInstance()) screens->gameObject()->SetActive(shown);
}

// The cat pack's skins, in the order the equip draw numbers them.
constexpr CatSkinType kCatPackSkins[] = {CatSkinType::Skin_11, CatSkinType::Skin_12, CatSkinType::Skin_14};

}  // namespace

// The listeners are bound at creation and not in OnActivated, so opening the offer again does not
// add them a second time.
void UI_Popup_PackBase::OnCreated() {
    BaseGUI_ScaleAnim::OnCreated();
    if (engine::Button* b = btnClaimByAds.Get()) b->onClick.AddListener(this, &UI_Popup_PackBase::OnClickBtnClaimByAds);
    if (engine::Button* b = btnEquiptRandom.Get()) b->onClick.AddListener(this, &UI_Popup_PackBase::OnClickBtnEquiptRandom);
    if (engine::Button* b = btnNothank.Get()) b->onClick.AddListener(this, &UI_Popup_PackBase::OnClickBtnNothank);
}

void UI_Popup_PackBase::OnActivated() {
    Open();
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_shop_pack_on_off().BooleanValue(), panel.Get());
    RaiseActiveChange(true);
    ShowScreens(false);
    // Undoes what an earlier cat pack claim leaves behind: that path hides the claim button and
    // shows the equip button on this same object.
    SetShown(btnClaimByAds, true);
    SetShown(btnEquiptRandom, false);
    // Each opening hides the decline button and starts its own wait; the disable drops it.
    nothankShow_.Begin(*this, btnNothank ? btnNothank->gameObject() : nullptr, fNothankDelay, true);
}

// Takes back each step of OnActivated. The managers are fetched with TryGetInstance and skipped
// when absent, so a deactivation without them still gets through the remaining steps.
void UI_Popup_PackBase::OnDeactivated() {
    nothankShow_.Cancel();
    if (AdsManager* ads = AdsManager::TryGetInstance()) ads->CloseMrecAds();
    RaiseActiveChange(false);
    ShowScreens(true);
}

// The callback is moved into the base call and is empty afterwards, so nothing below may use it.
// The queue's close does not wait for the scale-out to end.
void UI_Popup_PackBase::Close(std::function<void()> callback) {
    BaseGUI_ScaleAnim::Close(std::move(callback));
    GM* gm = GM::TryGetInstance();
    // The queue is addressed by the base type even when this object is a UI_Popup_StarterPack.
    // Without a GM_UI the base close has still been started, and only the queue is left untold.
    if (GM_UI* ui = gm ? gm->ui.Get() : nullptr) ui->CloseUI<UI_Popup_PackBase>();
    else engine::Log::Error("UI_Popup_PackBase on '{}': no GM_UI to close the offer", gameObject()->name());
}

// Each group is switched on or off by comparing kinds, so a row of kind CatPack shows the CatPack
// groups and hides the rest, whatever an earlier row left visible. A kind with no matching group
// leaves them all hidden.
void UI_Popup_PackBase::Setup(const PackageStaticData& data) {
    currentPackageData = data;
    if (engine::Image* img = imgHeader.Get()) img->SetSprite(data.spriteHeader.Get());
    if (engine::Image* img = imgGlow.Get()) img->SetSprite(data.spriteGlow.Get());
    for (const PackageContent& content : arrPackageContent)
        if (engine::GameObject* go = content.objContent.Get()) go->SetActive(content.ePackType == data.ePackType);
}

void UI_Popup_PackBase::OnClickBtnClaimByAds() {
    // The ad's answer comes later, when this popup may be gone. The callback therefore holds a Ref
    // and gives up when it yields null, instead of using a captured this.
    engine::Ref<UI_Popup_PackBase> self(this);
    RewardedAd::Show(this, {kPlacement, [self] {
                                UI_Popup_PackBase* me = self.Get();
                                if (!me) return;
                                // A kind without a grant throws. Catching it here turns it into a
                                // log entry and keeps the exception out of the code that invoked
                                // the callback.
                                try {
                                    me->GrantCurrentPack();
                                } catch (const std::out_of_range& e) {
                                    engine::Log::Error("UI_Popup_PackBase on '{}': {}", me->gameObject()->name(), e.what());
                                }
                            },
                            /*allowCreative=*/false, {}});
}

// The order is payout, stored claim, event. The kind is copied first, so all three steps speak of
// the same pack even if a payout step leads to another Setup.
void UI_Popup_PackBase::GrantCurrentPack() {
    const EPackType kind = currentPackageData.ePackType;
    switch (kind) {
        case EPackType::StarterPack: OnClickAdsStarterPack(); break;
        case EPackType::CatPack: OnClickAdsCatPack(); break;
        case EPackType::SurprisePack:
        case EPackType::PremiumPack:
        case EPackType::SpecialSkillPack: break;
        // Leaves before the claim is stored or announced. NormalPack, for example, has no case
        // above, so it ends here and stays unclaimed.
        default:
            throw std::out_of_range("ePackType: " + engine::EnumName(kind) + " (" + std::to_string(static_cast<int>(kind)) +
                                    ") has no pack grant");
    }
    // Stored before the event below is raised, so a handler that looks up the claim already finds
    // it set. A missing GM_DynamicData is logged, and the event still goes out.
    GM* gm = GM::TryGetInstance();
    if (GM_DynamicData* dynamicData = gm ? gm->dynamicData.Get() : nullptr) dynamicData->SetPackageClaimed(kind, true);
    else engine::Log::Error("UI_Popup_PackBase: no GM_DynamicData to store the claim of {}", engine::EnumName(kind));
    GM_Action* action = Actions();
    if (action && action->OnClaimBannerPack.HasHandlers()) action->OnClaimBannerPack.Raise(kind);
}

// Close only begins the closing; the grants below run in the same call and still read this
// object's fields. Each grant stands alone, so a missing GM_SoData costs the Fire charge but not
// the skin, hat or money.
void UI_Popup_PackBase::OnClickAdsStarterPack() {
    Close(nullptr);
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("starter_pack");
    if (GM_SoData* soData = GM_SoData::TryGetInstance()) soData->IncreateSkillUseTime(SkillType::Fire, 1);
    else engine::Log::Error("UI_Popup_PackBase: no GM_SoData for the starter pack's Fire charge");
    ItemOwnership::Grant(engine::EnumName(CatSkinType::Skin_12));
    // Forget lets the money task run on its own; the hat and the skill event do not wait for it.
    if (GamePlayUI* display = UIManager::Instant()->GetUI<GamePlayUI>()) display->ApplyEffectMoney(5).Forget();
    ItemOwnership::Grant(engine::EnumName(HatType::HAT_9));
    if (engine::IntEventChannelSO* e = UpdateSkillInterfaceEvent.Get()) e->RaiseEvent(static_cast<int>(SkillType::Fire));
}

// Does not close the popup: the equip button shown here does that. All three skins are granted
// before it appears, so its draw can only land on a skin already granted.
void UI_Popup_PackBase::OnClickAdsCatPack() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("cat_pack");
    for (CatSkinType skin : kCatPackSkins) ItemOwnership::Grant(engine::EnumName(skin));
    SetShown(btnClaimByAds, false);
    SetShown(btnEquiptRandom, true);
    // A wait still pending from the opening must not bring the decline back over the equip.
    nothankShow_.Cancel();
    SetShown(btnNothank, false);
}

void UI_Popup_PackBase::OnClickBtnEquiptRandom() {
    // The upper bound is exclusive, so the index is 0, 1 or 2. The 3 has to match the length of
    // kCatPackSkins: a longer array would leave its new skins undrawn, a shorter one would be read
    // past its end.
    const CatSkinType skin = kCatPackSkins[engine::Random::Range(0, 3)];
    if (GM_SoData* soData = GM_SoData::TryGetInstance()) soData->EquiptSkin(skin);
    else engine::Log::Error("UI_Popup_PackBase: no GM_SoData to equip {}", engine::EnumName(skin));
    Close(nullptr);
}

void UI_Popup_PackBase::OnClickBtnNothank() { RaiseActiveChange(false); }

// currentPackageData is not visited, since Setup supplies it at run time.
void UI_Popup_PackBase::VisitFields(engine::FieldVisitor& v) {
    BaseGUI_ScaleAnim::VisitFields(v);
    v.Field("fNothankDelay", fNothankDelay);
    v.Field("arrPackageContent", arrPackageContent);
    v.Field("imgHeader", imgHeader);
    v.Field("imgGlow", imgGlow);
    v.Field("btnClaimByAds", btnClaimByAds);
    v.Field("btnNothank", btnNothank);
    v.Field("btnEquiptRandom", btnEquiptRandom);
    v.Field("UpdateSkillInterfaceEvent", UpdateSkillInterfaceEvent);
}
