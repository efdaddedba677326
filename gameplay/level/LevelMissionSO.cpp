/*
 * Finds the mission text for a level in an ordered list of ranges and shows that list to the
 * engine's field visitor.
 */
#include "gameplay/level/LevelMissionSO.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LevelMissionSO, engine::DataAsset, "LevelMissionSO");

void LevelMissionSO::LevelMission::VisitFields(engine::FieldVisitor& v) {
    v.Field("levelStart", levelStart);
    v.Field("levelEnd", levelEnd);
    v.Field("missionText", missionText);
}

std::string LevelMissionSO::GetMissionTextForLevel(int level) const {
    // List order settles overlaps: with 1 to 5 before 5 to 9, level 5 gets the first text.
    for (const auto& m : missions)
        if (m.levelStart <= level && level <= m.levelEnd) return m.missionText;
    return {};
}

void LevelMissionSO::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("missions", missions);
}
