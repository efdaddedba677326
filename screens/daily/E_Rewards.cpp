/*
 * Shows one calendar cell in two steps driven from outside: UpdateRewards writes the row's
 * picture, label and amount, then a state method sets the background and may replace the label.
 * Each part is checked before use, so a cell may lack some of them.
 */
#include "screens/daily/E_Rewards.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(E_Rewards, engine::Behaviour, "E_Rewards");

void E_Rewards::UpdateRewards(const DailyRewardData& data) {
    if (icon) icon->SetSprite(data.icon.Get());
    if (day) day->SetText(data.day);
    if (text) text->SetText(std::to_string(data.amount));
}

void E_Rewards::SetStateClaimed(engine::Sprite* image, const std::string& label) {
    SetState(image, label);
    // Has to follow SetState, which hides the tick.
    if (tickObject) tickObject->SetActive(true);
}

void E_Rewards::SetState(engine::Sprite* image, const std::string& label) {
    if (bg) bg->SetSprite(image);
    SetText(label);
    if (tickObject) tickObject->SetActive(false);
}

void E_Rewards::SetText(const std::string& label) {
    if (day) day->SetText(label);
}

void E_Rewards::ResetSprite() {
    if (!bg) return;
    // Undoes the picture that SetState put on the background.
    bg->SetSprite(bgSprite.Get());
    bg->color = engine::Color::white();
}

void E_Rewards::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("bg", bg);
    v.Field("bgSprite", bgSprite);
    v.Field("icon", icon);
    v.Field("text", text);
    v.Field("day", day);
    v.Field("tickObject", tickObject);
}
