/*
 * Sets up play in the Halloween world shortly after its scene starts and logs the visit's start
 * and end. OnInit makes the checkpoint current before it asks LevelManager for the reposition,
 * because that puts the cat at whichever checkpoint is current. A missing checkpoint manager,
 * scene, level manager or camera is logged and the steps after it still run.
 */
#include "gameplay/level/HalloweenEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "foundation/core/Constants.h"
#include "foundation/data/UserData.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/camera/CameraSingleton.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/level/LevelManager.h"
#include "screens/ads/FirebaseLevelLogger.h"
#include "screens/display/GamePlayUI.h"

ENGINE_REGISTER_TYPE(HalloweenEvent, engine::Behaviour, "HalloweenEvent");
// Start hands Invoke the method's name as a string, so that string and this registration must stay
// in step.
ENGINE_REGISTER_METHOD(HalloweenEvent, OnInit);

namespace {

int CatLevel() {
    UserData* data = UserData::Ins();
    return data ? data->level : 0;
}

}  // namespace

void HalloweenEvent::Start() { Invoke("OnInit", 1.f); }

void HalloweenEvent::OnInit() {
    // The false leaves the stored checkpoint alone, so the visit does not replace the town's saved
    // one.
    if (CheckPointManager* checkpoints = CheckPointManager::TryGetInstance())
        checkpoints->SetCurrentCheckPoint(checkPoint.Get(), false);
    else engine::Log::Error("HalloweenEvent: no CheckPointManager; the Halloween checkpoint is not set");
    if (engine::Scene* world = engine::SceneManager::GetSceneByName("Env_Halloween"))
        engine::SceneManager::SetActiveScene(world);
    else engine::Log::Error("HalloweenEvent: no scene \"Env_Halloween\" to make active");
    // Only starts a routine that waits for two ends of frame, so the cat is not in place yet when
    // the display opens and the camera moves.
    if (LevelManager* levels = LevelManager::TryGetInstance()) levels->RepositionPlayerAfterLoss();
    else engine::Log::Error("HalloweenEvent: no LevelManager; the cat is not placed");
    UIManager::Instant()->OpenUI_Immediately<GamePlayUI>();
    if (CameraSingleton* cameras = CameraSingleton::TryGetInstance()) cameras->SetPositionFreeLookCamera(cameraPosition);
    else engine::Log::Warning("HalloweenEvent: no CameraSingleton; the camera stays");
    FirebaseLevelLogger::LogLevelStart(CatLevel(), CatUtilities::Constants::Halloween_WorldID);
}

void HalloweenEvent::OnDestroy() {
    // When the engine itself is shutting down there may be no current engine left, and then no
    // level end is logged.
    if (!engine::Engine::TryCurrent()) return;
    FirebaseLevelLogger::LogLevelEnd(CatLevel(), CatUtilities::Constants::Halloween_WorldID);
}

void HalloweenEvent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("checkPoint", checkPoint);
    v.Field("cameraPosition", cameraPosition);
}
