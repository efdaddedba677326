#include "gameplay/level/LevelManager.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LevelManager, engine::Behaviour, "LevelManager");

void LevelManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("gameDataSO", gameDataSO);
    v.Field("OnLevelUpEvent", OnLevelUpEvent);
    v.Field("SetUpNewLevel", SetUpNewLevel);
    v.Field("RelatedPopups", RelatedPopups);
    v.Field("DespawnAllObject", DespawnAllObject);
    v.Field("OnInitEvent", OnInitEvent);
    v.Field("env", env);
}
