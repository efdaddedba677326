#pragma once
#include "engine/core/Component.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/ui/Image.h"
#include "gameplay/data/SkillType.h"
#include "screens/shop/ShopItemData.h"

// The surprise pack's contents in the chest popup: a skin, a hat and a skill charge drawn at
// setup. A skin or hat slot with nothing left to win holds a skill charge instead and shows
// that skill's icon.
class SurpritePackReward : public engine::Behaviour {
public:
    engine::Ref<engine::Image> _imgSkin, _imgHat, _imgItem;
    const SkinItemData* _skin = nullptr;
    const HatItemData* _hat = nullptr;
    SkillType _skillType = SkillType::Grenade;   // the extra skill
    SkillType _skillType2 = SkillType::Grenade;  // in the skin's place when no skin is left
    SkillType _skillType3 = SkillType::Grenade;  // in the hat's place when no hat is left
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEvent;

    void Setup();
    // Always three grants: the skin or a charge, the hat or a charge, and the extra charge.
    void Claim();
    // One of the six skills, uniformly.
    static SkillType GetRandomSkillType();

    void VisitFields(engine::FieldVisitor& v) override;
};
