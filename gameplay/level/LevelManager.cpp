#include "gameplay/level/LevelManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/player/Player.h"

ENGINE_REGISTER_TYPE(LevelManager, engine::Behaviour, "LevelManager");

void LevelManager::Start() { OnInit(); }

void LevelManager::OnInit() {
    if (CheckPointManager* checkpoints = CheckPointManager::TryGetInstance()) checkpoints->LoadCurrentCheckPoint();
    else engine::Log::Error("LevelManager: no CheckPointManager; the cat's checkpoint is not loaded");
    if (OnInitEvent) OnInitEvent->RaiseEvent();
    ::Player* cat = player.Get();
    if (!cat) {
        engine::Log::Error("LevelManager '{}': no player; nothing is placed", gameObject()->name());
        return;
    }
    cat->OnInit();
    cat->Revive();
}

void LevelManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("gameDataSO", gameDataSO);
    v.Field("OnLevelUpEvent", OnLevelUpEvent);
    v.Field("SetUpNewLevel", SetUpNewLevel);
    v.Field("RelatedPopups", RelatedPopups);
    v.Field("DespawnAllObject", DespawnAllObject);
    v.Field("OnInitEvent", OnInitEvent);
    v.Field("env", env);
    v.Field("player", player);
}
