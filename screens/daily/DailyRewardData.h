#pragma once
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"

// One day of the daily calendar: its label, picture and coins.
struct DailyRewardData {
    std::string day;
    engine::Ref<engine::Sprite> icon;
    int amount = 0;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("day", day);
        v.Field("icon", icon);
        v.Field("amount", amount);
    }
};
