#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/daily/DailyRewardData.h"

// One cell of the daily calendar.
class E_Rewards : public engine::Behaviour {
public:
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Sprite> bgSprite;  // the neutral background
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;  // the amount
    engine::Ref<engine::Text> day;   // the label
    engine::Ref<engine::GameObject> tickObject;

    void UpdateRewards(const DailyRewardData& data);
    void SetStateClaimed(engine::Sprite* image, const std::string& label);
    void SetState(engine::Sprite* image, const std::string& label);
    void SetText(const std::string& label);
    // Background back to the neutral picture in white; the tick stays as it was.
    void ResetSprite();

    void VisitFields(engine::FieldVisitor& v) override;
};
