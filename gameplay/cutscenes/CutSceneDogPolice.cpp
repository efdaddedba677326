/*
 * Sends the police dog's skip event before the base call, because stopping the timeline starts the
 * scene's end.
 */
#include "gameplay/cutscenes/CutSceneDogPolice.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneDogPolice, CutSceneByTimeLine, "CutSceneDogPolice");

void CutSceneDogPolice::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Dog_Police");
    CutSceneByTimeLine::SkipBtn();
}
