/*
 * Adds three things around the base timeline scene: an event sent on skip, the door hidden at init
 * and shown again at the end, and a move of the cat at init.
 */
#include "gameplay/cutscenes/CutSceneHouseFire.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/cutscenes/CutSceneSPManager.h"
#include "gameplay/level/LevelManager.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneHouseFire, CutSceneByTimeLine, "CutSceneHouseFire");

void CutSceneHouseFire::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_HouseFire");
    CutSceneByTimeLine::SkipBtn();
}

void CutSceneHouseFire::OnInit() {
    CutSceneByTimeLine::OnInit();
    CutSceneSPManager::Instant()->SetDoorShown(false);
    // Without a LevelManager only the teleport is lost; the door is hidden already and init
    // completes.
    if (LevelManager* levels = LevelManager::TryGetInstance()) levels->TeleToCurrentCP(true);
    else engine::Log::Warning("CutSceneHouseFire: no LevelManager; the cat stays where it is");
}

void CutSceneHouseFire::CutSceneEndHandle() {
    // The base's end step runs while the door is still hidden.
    CutSceneByTimeLine::CutSceneEndHandle();
    CutSceneSPManager::Instant()->SetDoorShown(true);
}

void CutSceneHouseFire::VisitFields(engine::FieldVisitor& v) {
    CutSceneByTimeLine::VisitFields(v);
    v.Field("cutSceneSkin", cutSceneSkin);
}
