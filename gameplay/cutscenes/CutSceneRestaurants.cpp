/*
 * Adds a skip event and a teleport of the cat at init to the base timeline scene, and leaves the
 * ending to the base.
 */
#include "gameplay/cutscenes/CutSceneRestaurants.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/level/LevelManager.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneRestaurants, CutSceneByTimeLine, "CutSceneRestaurants");

void CutSceneRestaurants::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Chef");
    CutSceneByTimeLine::SkipBtn();
}

void CutSceneRestaurants::OnInit() {
    CutSceneByTimeLine::OnInit();
    // Without a LevelManager only the teleport is lost; init still completes.
    if (LevelManager* levels = LevelManager::TryGetInstance()) levels->TeleToCurrentCP(true);
    else engine::Log::Warning("CutSceneRestaurants: no LevelManager; the cat stays where it is");
}
