#pragma once
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "gameplay/data/SkillType.h"

// One skill of SkillData: its pictures and its stored charges.
struct SkillDetail {
    int id = 0;
    SkillType skillType = SkillType::Grenade;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Sprite> disableIcon;
    engine::Ref<engine::Sprite> iconBtn;
    int amount = 0;

    // "SkillAmount_" + the skill's member name.
    std::string Key() const;
    // Stores the charges and saves the store explicitly.
    void Save() const;
    // Reads the stored charges (0 when absent).
    void Load();

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("skillType", skillType);
        v.Field("icon", icon);
        v.Field("disableIcon", disableIcon);
        v.Field("iconBtn", iconBtn);
        v.Field("amount", amount);
    }
};
