/*
 * Sends the cow's skip event before the base call, because stopping the timeline starts the
 * scene's end.
 */
#include "gameplay/cutscenes/CutSceneCowAppear.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneCowAppear, CutSceneByTimeLine, "CutSceneCowAppear");

void CutSceneCowAppear::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Cow");
    CutSceneByTimeLine::SkipBtn();
}
