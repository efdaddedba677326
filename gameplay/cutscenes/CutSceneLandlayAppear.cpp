/*
 * Swaps the sofa and hides the door at init, then undoes both when the timeline's director stops,
 * working through the shared CutSceneSPManager.
 */
#include "gameplay/cutscenes/CutSceneLandlayAppear.h"

#include "engine/core/TypeRegistry.h"
#include "gameplay/cutscenes/CutSceneSPManager.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneLandlayAppear, CutSceneByTimeLine, "CutSceneLandlayAppear");

void CutSceneLandlayAppear::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Landlady");
    CutSceneByTimeLine::SkipBtn();
}

void CutSceneLandlayAppear::OnInit() {
    CutSceneByTimeLine::OnInit();
    CutSceneSPManager* props = CutSceneSPManager::Instant();
    props->TurnOnSofaCutScene();
    props->SetDoorShown(false);
}

void CutSceneLandlayAppear::OnPlayableDirectorStop(engine::PlayableDirector* director) {
    // Whatever the base runs on the stop still finds the twin sofa in place and the door hidden.
    CutSceneByTimeLine::OnPlayableDirectorStop(director);
    CutSceneSPManager* props = CutSceneSPManager::Instant();
    props->TurnOffSofaCutScene();
    props->SetDoorShown(true);
}
