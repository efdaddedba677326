/*
 * Runs the chest popup from the pack kind to the payout. Setup stores the kind and picks the
 * content group, and Open draws the free and the ad skill, which the claims later read. The free
 * button adds one charge of the free draw; the ad button goes through a rewarded ad to GrantPack,
 * which pays by the stored kind. Both claims end in Close, which also hides the MREC and has the
 * chest closed.
 */
#include "screens/rewards/ChestRewardPopup.h"

#include <stdexcept>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/chests/ChestManager.h"
#include "screens/RewardedAd.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/rewards/SkillRewards.h"
#include "screens/rewards/SurpritePackReward.h"
#include "screens/shop/GM_SoData.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(ChestRewardPopup, UICanvas, "ChestRewardPopup");

namespace {

constexpr const char* kWho = "ChestRewardPopup";

void Send(const char* event) { QUAV::FireBaseBridge::Instant()->LogEventWithOneParam(event); }

}  // namespace

// Walks the running sums 50, 80 and 100 and returns the first step that r lies below. For r = 65,
// 65 < 50 fails and 65 < 80 holds, so the result is 2. The final return only catches an r of 100
// or more.
int ChestRewardPopup::NormalPackAmount(int r) {
    static constexpr int kWeights[] = {50, 30, 20};
    int sum = 0;
    for (int i = 0; i < 3; ++i) {
        sum += kWeights[i];
        if (r < sum) return i + 1;
    }
    return 3;
}

void ChestRewardPopup::Setup(EPackType ePackType) {
    _ePackType = ePackType;
    // Every group is hidden first, so nothing stays visible from a chest of another kind.
    for (auto& c : _arrChestContent)
        if (c.objContent) c.objContent->SetActive(false);
    // Stops at the first group of the kind that has an object; a second entry for the same kind
    // stays hidden. The group is activated before its surprise component sets itself up.
    for (auto& c : _arrChestContent) {
        if (c.packType != ePackType || !c.objContent) continue;
        c.objContent->SetActive(true);
        if (ePackType == EPackType::SurprisePack)
            if (auto* surprise = c.objContent->GetComponent<SurpritePackReward>()) surprise->Setup();
        break;
    }
}

// The two draws are kept in fields so that a later claim pays the skills drawn for this opening.
// They are plain pointers that this class never frees.
void ChestRewardPopup::Open() {
    UICanvas::Open();
    const auto draw = skill_rewards::OpenWithDraw(FirebaseKeys::mrec_on_off_chest_off_reward().BooleanValue(), panel.Get(),
                                                  skillData.Get(), reward_free.Get(), randomBtn.Get());
    skillDetail_free = draw.free;
    skillDetail_Ads = draw.ads;
}

void ChestRewardPopup::Close(float delayTime) {
    UICanvas::Close(delayTime);
    // An absent manager is skipped, so the popup can close without ads or a chest manager.
    if (AdsManager* ads = AdsManager::TryGetInstance()) ads->CloseMrecAds();
    if (ChestManager* chests = ChestManager::TryGetInstance()) chests->CloseChest();
}

void ChestRewardPopup::OnGetItBtn() {
    AdsManager::Instant()->ShowInterAds();
    // The skill's id is read and announced only after AddCharges reports success, so a failed add
    // sends no update.
    if (skill_rewards::AddCharges(skillData.Get(), skillDetail_free, 1))
        skill_rewards::Announce(UpdateSkillInterfaceEvent.Get(), skillDetail_free->id);
    Close(kCloseDelay);
}

void ChestRewardPopup::OnRandomBtnBtn() {
    // No ad skill, no ad: the button is hidden then, and a stray click grants nothing.
    if (!skillDetail_Ads) return;
    // The last entry hands the request the same condition as a predicate, so it can be tested
    // again after the click.
    RewardedAd::Show(this, {kPlacement, [this] { OnAdSuccess(); }, true, [this] { return skillDetail_Ads != nullptr; }});
}

// The grant runs after the close and still needs _ePackType and skillDetail_Ads, so closing must
// not clear them.
void ChestRewardPopup::OnAdSuccess() {
    Close(0.f);
    GrantPack(_ePackType);
}

void ChestRewardPopup::GrantPack(EPackType kind) {
    engine::IntEventChannelSO* event = UpdateSkillInterfaceEvent.Get();
    // Shared payout of the packs with a set list: one charge for each listed skill, then a single
    // announcement with the given number. The analytics event goes out first, so it is sent even
    // when the skill table is missing and nothing is added.
    auto fixed = [&](const char* analytics, std::initializer_list<SkillType> skills, int raised) {
        Send(analytics);
        GM_SoData* so = skill_rewards::SoData(kWho);
        SkillData* table = so ? so->skillDataSO.Get() : nullptr;
        if (!table) return;
        for (SkillType s : skills) table->AddSkillAmount(s, 1);
        skill_rewards::Announce(event, raised);
    };
    // The switch has no default, which lets a compiler warn about an enumerator left out; a value
    // outside the enumeration drops through to the throw at the end.
    switch (kind) {
        // These two kinds pay nothing here and send no event.
        case EPackType::StarterPack:
        case EPackType::CatPack: return;
        case EPackType::SurprisePack: {
            Send("gold_chest_surprise_pack");
            // The contents were set up on the component in Setup, so the claim has to reach that
            // same object. The break ends the loop after one claim, so a second group of the kind
            // is not claimed too.
            for (auto& c : _arrChestContent)
                if (c.packType == kind && c.objContent)
                    if (auto* surprise = c.objContent->GetComponent<SurpritePackReward>()) {
                        surprise->Claim();
                        break;
                    }
            return;
        }
        case EPackType::PremiumPack: fixed("gold_chest_premium_skill_pack", {SkillType::Grenade, SkillType::Laze}, 2); return;
        case EPackType::SpecialSkillPack:
            fixed("gold_chest_special_skill_pack", {SkillType::Fire, SkillType::Bug, SkillType::Tornado}, 3);
            return;
        case EPackType::NormalPack: {
            Send("silver_chest_normal_pack");
            // The draw runs from 0 to 99. An 85, for example, gives three charges of the ad skill
            // drawn in Open.
            const int amount = NormalPackAmount(engine::Random::Range(0, 100));
            if (skill_rewards::AddCharges(skillData.Get(), skillDetail_Ads, amount))
                skill_rewards::Announce(event, skillDetail_Ads->id);
            return;
        }
        case EPackType::MegaSkillPack:
            fixed("gold_chest_mega_skill_pack", {SkillType::Black_hole, SkillType::Tornado, SkillType::Bug}, 1);
            return;
    }
    throw std::out_of_range("ePackType: " + std::to_string(static_cast<int>(kind)) + " is not a pack kind");
}

// Paired with OnDisable: listeners added at each enable are removed at each disable, so one click
// does not run a handler twice after a reopening.
void ChestRewardPopup::OnEnable() {
    if (getItBtn) getItBtn->AddListener(this, &ChestRewardPopup::OnGetItBtn, false);
    if (randomBtn) randomBtn->AddListener(this, &ChestRewardPopup::OnRandomBtnBtn, false);
}

void ChestRewardPopup::OnDisable() {
    if (getItBtn) getItBtn->onClick.RemoveListener(this, &ChestRewardPopup::OnGetItBtn);
    if (randomBtn) randomBtn->onClick.RemoveListener(this, &ChestRewardPopup::OnRandomBtnBtn);
}

// The two skill draws are not visited, because Open replaces them each time.
void ChestRewardPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("skillData", skillData);
    v.Field("getItBtn", getItBtn);
    v.Field("randomBtn", randomBtn);
    v.Field("reward_free", reward_free);
    v.Field("_arrChestContent", _arrChestContent);
    v.Field("_ePackType", _ePackType);
    v.Field("UpdateSkillInterfaceEvent", UpdateSkillInterfaceEvent);
}
