/*
 * Moves the game into a cut scene and back: Play switches state, cameras and UI and creates the
 * scene, and End reverses this. Play never calls End itself, so the caller's end work has to lead
 * there for game play to return.
 */
#include "gameplay/cutscenes/CutSceneHost.h"

#include <utility>

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/camera/CameraSingleton.h"
#include "screens/display/GamePlayUI.h"

namespace {

void SetState(GameState state) {
    if (GameManager* gm = GameManager::TryGetInstance()) gm->ChangeState(state);
    else engine::Log::Error("CutSceneHost: no GameManager to set the state {}", engine::EnumName(state));
}

CameraSingleton* Cameras() {
    CameraSingleton* cameras = CameraSingleton::TryGetInstance();
    if (!cameras) engine::Log::Warning("CutSceneHost: no CameraSingleton; the cameras stay as they are");
    return cameras;
}

}  // namespace

bool CutSceneHost::Play(engine::Behaviour* owner, const std::string& who, CutScene* pref, engine::Transform* parent,
                        Work onEnd) {
    if (!pref) {
        engine::Log::Error("{}: no cut scene template; its end work runs at once", who);
        // False means onEnd was not called and nothing was switched, so the caller must run its
        // end work itself.
        return false;
    }
    SetState(GameState::CutScene);
    if (CameraSingleton* cameras = Cameras()) cameras->RemoveFreeLookCamera();
    UIManager::Instant()->CloseUI_Directly<GamePlayUI>();
    CutScene* scene = engine::GameObject::Instantiate(pref, parent);
    current_ = scene;
    if (!scene) {
        engine::Log::Error("{}: its cut scene could not be made; it ends at once", who);
        // The state is already CutScene here, so the end work must still run to lead out of it.
        if (onEnd) onEnd();
        return true;
    }
    scene->OnInit();
    // The handler captures this host, which must outlive the connection.
    endConnection_ = scene->CutSceneEnd.AddOwned(owner, [this, onEnd = std::move(onEnd)] {
        // Disconnected first, so a repeated CutSceneEnd cannot run the work twice.
        endConnection_.Disconnect();
        if (onEnd) onEnd();
    });
    return true;
}

void CutSceneHost::End(const Work& beforeDisplay, const Work& afterGamePlay) {
    endConnection_.Disconnect();
    if (CutScene* scene = current_.Get()) engine::Object::Destroy(scene->gameObject());
    current_ = nullptr;
    // Runs with the scene let go but the game UI still closed and the state not yet GamePlay;
    // afterGamePlay runs once both are back.
    if (beforeDisplay) beforeDisplay();
    UIManager::Instant()->OpenUI_Immediately<GamePlayUI>();
    if (CameraSingleton* cameras = Cameras()) cameras->SetCameraFreeLook();
    SetState(GameState::GamePlay);
    if (afterGamePlay) afterGamePlay();
}
