/*
 * Logs a skip event of its own before the base skip runs; the rest comes from the base timeline
 * scene.
 */
#include "gameplay/cutscenes/CutSceneZone4Destroyed.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneZone4Destroyed, CutSceneByTimeLine, "CutSceneZone4Destroyed");

void CutSceneZone4Destroyed::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Zone_4_Destroyed");
    CutSceneByTimeLine::SkipBtn();
}
