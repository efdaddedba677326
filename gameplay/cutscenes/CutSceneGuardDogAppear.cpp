/*
 * Wraps the timeline scene with a change of props: OnInit hides the door and turns on the
 * cut-scene sofa, and the end handler undoes both in reverse order.
 */
#include "gameplay/cutscenes/CutSceneGuardDogAppear.h"

#include "engine/core/TypeRegistry.h"
#include "gameplay/cutscenes/CutSceneSPManager.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(CutSceneGuardDogAppear, CutSceneByTimeLine, "CutSceneGuardDogAppear");

void CutSceneGuardDogAppear::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Dog");
    CutSceneByTimeLine::SkipBtn();
}

void CutSceneGuardDogAppear::OnInit() {
    // Even without a timeline the base puts the end off to the next frame, so the props are
    // changed before they are restored.
    CutSceneByTimeLine::OnInit();
    CutSceneSPManager* props = CutSceneSPManager::Instant();
    props->SetDoorShown(false);
    props->TurnOnSofaCutScene();
}

void CutSceneGuardDogAppear::OnPlayableDirectorStop(engine::PlayableDirector* director) {
    CutSceneByTimeLine::OnPlayableDirectorStop(director);
    CutSceneSPManager* props = CutSceneSPManager::Instant();
    props->TurnOffSofaCutScene();
    props->SetDoorShown(true);
}
