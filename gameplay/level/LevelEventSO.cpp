/*
 * Finds a level's cut scene by scanning the pairs in list order, so they need no sorting and may
 * leave gaps; of two pairs for one level the first wins, even when its cut scene is null.
 */
#include "gameplay/level/LevelEventSO.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LevelEventSO, engine::DataAsset, "LevelEventSO");

void LevelEventSO::LevelCutScenePair::VisitFields(engine::FieldVisitor& v) {
    v.Field("level", level);
    v.Field("cutScene", cutScene);
}

engine::GameObject* LevelEventSO::GetCutSceneForLevel(int level) const {
    for (const auto& p : levelCutScenePairs)
        if (p.level == level) return p.cutScene.Get();
    return nullptr;
}

void LevelEventSO::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("levelCutScenePairs", levelCutScenePairs);
}
