#pragma once
#include "engine/events/IntEventChannelSO.h"
#include "engine/ui/Image.h"
#include "foundation/ui/ButtonBase.h"
#include "gameplay/data/SkillData.h"

class GM_SoData;

// Steps shared by the popups that grant skill charges (the chest and the timed gift).
namespace skill_rewards {

struct Draw {
    SkillDetail* free = nullptr;
    SkillDetail* ads = nullptr;  // always another skill than the free one; null when there is none
};

// The free skill (any skill) and the ad skill (another one). The free icon shows the free
// skill when both exist; the ad button is shown only when there is an ad skill to grant.
Draw DrawSkills(SkillData* skillData, engine::Image* rewardFree, ButtonBase* randomBtn);
// The popup's opening steps beside the base open: the MREC by its switch, the sound and the draw.
Draw OpenWithDraw(bool mrecOn, engine::RectTransform* panel, SkillData* skillData, engine::Image* rewardFree,
                  ButtonBase* randomBtn);
// `amount` charges of the detail (by its id) on `skillData`; false with nothing granted when
// either is missing.
bool AddCharges(SkillData* skillData, const SkillDetail* detail, int amount);
// Raises the skill-update event, when there is one.
void Announce(engine::IntEventChannelSO* event, int skillIndex);
// The hub's shop services (the GM part, else the singleton); null with an error when none.
GM_SoData* SoData(const char* who);
// One charge of `type` on the hub's skill table, announced.
void GrantSkillType(SkillType type, engine::IntEventChannelSO* event, const char* who);

}  // namespace skill_rewards
