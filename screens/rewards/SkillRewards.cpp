/*
 * Holds the draw, grant and announce steps that the reward popups share, as free functions without
 * state of their own. A popup opens with OpenWithDraw, keeps the returned pair, and later passes
 * one of the two skills to AddCharges and its id to Announce. GrantSkillType does the grant and
 * the announcement in one call, on the skill table found through SoData.
 */
#include "screens/rewards/SkillRewards.h"

#include "engine/core/Log.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/hub/GM.h"
#include "screens/ads/AdsManager.h"
#include "screens/shop/GM_SoData.h"

namespace skill_rewards {

Draw DrawSkills(SkillData* skillData, engine::Image* rewardFree, ButtonBase* randomBtn) {
    Draw d;
    if (skillData) {
        d.free = skillData->GetRandomUnownedSkill();
        // The second draw leaves out the result of the first, so the order of these two lines
        // matters.
        d.ads = skillData->GetRandomUnownedSkillExcept(d.free);
    }
    if (d.free && d.ads && rewardFree) rewardFree->SetSprite(d.free->icon.Get());
    // Without a second skill there is nothing for the ad to grant: no ad button.
    if (randomBtn) randomBtn->SetActive(d.ads != nullptr);
    return d;
}

Draw OpenWithDraw(bool mrecOn, engine::RectTransform* panel, SkillData* skillData, engine::Image* rewardFree,
                  ButtonBase* randomBtn) {
    AdsManager::Instant()->ShowMrecsAds(mrecOn, panel);
    GameSFXManager::PlaySFXByType(SFXType::SFX_Popup, 1.f, false);
    return DrawSkills(skillData, rewardFree, randomBtn);
}

bool AddCharges(SkillData* skillData, const SkillDetail* detail, int amount) {
    // Callers rely on this result to read the detail's id afterwards without a null check of their
    // own.
    if (!skillData || !detail) return false;
    skillData->AddSkillAmount(amount, detail->id);
    return true;
}

void Announce(engine::IntEventChannelSO* event, int skillIndex) {
    if (event) event->RaiseEvent(skillIndex);
}

GM_SoData* SoData(const char* who) {
    GM* gm = GM::TryGetInstance();
    GM_SoData* so = gm && gm->soData ? gm->soData.Get() : GM_SoData::TryGetInstance();
    if (!so) engine::Log::Error("{}: no GM_SoData in the scene; the grant is skipped", who);
    return so;
}

void GrantSkillType(SkillType type, engine::IntEventChannelSO* event, const char* who) {
    GM_SoData* so = SoData(who);
    // SoData has already logged the error.
    if (!so) return;
    if (!so->skillDataSO) {
        engine::Log::Error("{}: GM_SoData has no skill table (skillDataSO); the grant is skipped", who);
        return;
    }
    so->skillDataSO->AddSkillAmount(type, 1);
    // The event carries the enum's value here, while the gift popup passes a SkillDetail's id.
    Announce(event, static_cast<int>(type));
}

}  // namespace skill_rewards
