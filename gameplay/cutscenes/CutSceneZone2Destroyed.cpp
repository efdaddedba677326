/*
 * Logs a skip event of its own before the base skip runs; the rest comes from the base timeline
 * scene.
 */
#include "gameplay/cutscenes/CutSceneZone2Destroyed.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneZone2Destroyed, CutSceneByTimeLine, "CutSceneZone2Destroyed");

void CutSceneZone2Destroyed::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Zone_2_Destroyed");
    CutSceneByTimeLine::SkipBtn();
}
