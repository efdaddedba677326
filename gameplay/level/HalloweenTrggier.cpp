/*
 * Takes the player from the town into the Halloween world when a collider tagged Player enters.
 * The music, loading screen and mode change come first, then the town is switched off and the new
 * scene is loaded. A missing hub part or LevelManager is logged and the load still happens.
 */
#include "gameplay/level/HalloweenTrggier.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/hub/GM_UI.h"
#include "gameplay/level/LevelManager.h"
#include "screens/halloween/UI_Halloween_Loading.h"

ENGINE_REGISTER_TYPE(HalloweenTrggier, engine::Behaviour, "HalloweenTrggier");

void HalloweenTrggier::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    OpenHalloween();
}

void HalloweenTrggier::OpenHalloween() {
    GameSFXManager::PlayMusicByType(MusicType::Halloween);
    GM* gm = GM::TryGetInstance();
    if (GM_UI* ui = gm ? gm->ui.Get() : nullptr) ui->OpenUI<UI_Halloween_Loading>();
    else engine::Log::Error("HalloweenTrggier: no GM_UI; the loading screen is not shown");
    // LevelManager reads this mode when the cat is lost: in Halloween it waits for the revive
    // offer instead of putting the cat back by itself.
    if (GM_GameplayMode* mode = gm ? gm->gameplayMode.Get() : nullptr) mode->SeteGameplayMode(EGameplayMode::Halloween);
    else engine::Log::Error("HalloweenTrggier: no gameplay mode on the hub; the mode stays");
    if (LevelManager* levels = LevelManager::TryGetInstance()) levels->TurnOffBaseScreen();
    else engine::Log::Error("HalloweenTrggier: no LevelManager; the town stays on");
    // Additive loading keeps the town's scene and its LevelManager loaded, which ComeHome needs
    // for the way back.
    engine::SceneManager::LoadScene("Env_Halloween", engine::LoadSceneMode::Additive);
}
