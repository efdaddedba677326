/*
 * Logs a skip event of its own before the base skip runs; the rest comes from the base timeline
 * scene.
 */
#include "gameplay/cutscenes/CutSceneZone3Destroyed.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneZone3Destroyed, CutSceneByTimeLine, "CutSceneZone3Destroyed");

void CutSceneZone3Destroyed::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Zone_3_Destroyed");
    CutSceneByTimeLine::SkipBtn();
}
