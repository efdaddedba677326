/*
 * Sends the clown's skip event before the base call, because stopping the timeline starts the
 * scene's end.
 */
#include "gameplay/cutscenes/CutSceneClown.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneClown, CutSceneByTimeLine, "CutSceneClown");

void CutSceneClown::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Clown");
    CutSceneByTimeLine::SkipBtn();
}
