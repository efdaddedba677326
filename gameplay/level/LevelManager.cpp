/*
 * Runs the town's long sequences: level-ups, losses, teleports and the return from a side world.
 * Level-ups arrive through OnLevelUpEvent, wait in queuedLevels_ and are awaited one by one. A
 * loss passes from LoseSequence into the reposition routine, which the revive and the return use
 * as well and which clears lossRunning_ at its end. Since sequences span many frames, the cat, the
 * display and the level-up cat are held as references and checked again after a wait.
 */
#include "gameplay/level/LevelManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/async/Waits.h"
#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/core/Constants.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/pools/SimplePool.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/character/LevelUpSkin.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/player/Player.h"
#include "screens/ads/FirebaseLevelLogger.h"
#include "screens/display/GamePlayUI.h"
#include "screens/level/LevelRewardShow.h"
#include "screens/level/LevelUpPopup.h"
#include "screens/shop/UIShop.h"
#include "screens/system/LoadingSceneDipToBlack.h"

ENGINE_REGISTER_TYPE(LevelManager, engine::Behaviour, "LevelManager");

namespace {

GameManager& Game() {
    GameManager* gm = GameManager::TryGetInstance();
    // Throwing ends the calling sequence in its catch block: a level-up gives way to the next
    // queued one, and a loss clears its flag.
    if (!gm) throw std::runtime_error("LevelManager: no GameManager for the level-up's game state");
    return *gm;
}

GM_Action* Actions() {
    GM* gm = GM::TryGetInstance();
    return gm ? gm->action.Get() : nullptr;
}

EGameplayMode CurrentMode() {
    GM* gm = GM::TryGetInstance();
    GM_GameplayMode* mode = gm ? gm->gameplayMode.Get() : nullptr;
    // Without a hub or mode the answer is None, which LoseSequence treats like Normal, so the cat
    // is still put back.
    return mode ? mode->eGameplayMode() : EGameplayMode::None;
}

void SetMode(EGameplayMode value) {
    GM* gm = GM::TryGetInstance();
    if (GM_GameplayMode* mode = gm ? gm->gameplayMode.Get() : nullptr) mode->SeteGameplayMode(value);
    else engine::Log::Error("LevelManager: no gameplay mode on the hub; the mode stays");
}

void RaiseReviveDone() {
    GM_Action* action = Actions();
    if (action && action->OnReviveDone.HasHandlers()) action->OnReviveDone.Raise();
}

}  // namespace

void LevelManager::Start() {
    OnInit();
    WarmUpShop();
    if (GM_Action* action = Actions()) {
        action->OnPlayerClickRevive.Add(this, &LevelManager::OnPlayerClickRevive);
        // Remembers that the handler was really added, so OnDestroy removes only what Start
        // subscribed.
        reviveSubscribed_ = true;
    } else {
        engine::Log::Warning("LevelManager '{}': no hub actions; a revive does not reach the cat", gameObject()->name());
    }
}

void LevelManager::OnDestroy() {
    if (!reviveSubscribed_) return;
    if (GM_Action* action = Actions()) action->OnPlayerClickRevive.Remove(this, &LevelManager::OnPlayerClickRevive);
    reviveSubscribed_ = false;
}

void LevelManager::OnInit() {
    // The checkpoint has to be loaded before Revive below, which places the cat at the current
    // one.
    if (CheckPointManager* checkpoints = CheckPointManager::TryGetInstance()) checkpoints->LoadCurrentCheckPoint();
    else engine::Log::Error("LevelManager: no CheckPointManager; the cat's checkpoint is not loaded");
    // Raised before the player check, so listeners hear it even when there is no cat to place.
    if (OnInitEvent) OnInitEvent->RaiseEvent();
    ::Player* cat = player.Get();
    if (!cat) {
        engine::Log::Error("LevelManager '{}': no player; nothing is placed", gameObject()->name());
        return;
    }
    cat->OnInit();
    cat->Revive();
}

void LevelManager::WarmUpShop() {
    UIManager* ui = UIManager::Instant();
    // A shop that throws is only logged, so Start still gets to subscribe the revive.
    try {
        ui->OpenUI_Immediately<UIShop>();
    } catch (const std::exception& e) {
        engine::Log::Error("LevelManager: the shop could not be opened at the town's start: {}", e.what());
        return;
    }
    ui->CloseUI_Directly<UIShop>();
}

void LevelManager::OnEnable() {
    // The handler is present only between enable and disable, so a level-up raised while this
    // component is disabled is not queued.
    if (OnLevelUpEvent) OnLevelUpEvent->OnEventRaised.Add(this, &LevelManager::OnLevelUp);
    else engine::Log::Warning("LevelManager '{}': no OnLevelUpEvent; level-ups run no sequence", gameObject()->name());
}

void LevelManager::OnDisable() {
    if (OnLevelUpEvent) OnLevelUpEvent->OnEventRaised.Remove(this, &LevelManager::OnLevelUp);
}

void LevelManager::OnLevelUp(int level) {
    // Inserting at the upper bound keeps the queue ascending: 5 put into 4, 6 gives 4, 5, 6. An
    // equal level goes behind the one already there and both run. The running level has left the
    // queue, so a lower one that arrives late runs after it.
    queuedLevels_.insert(std::upper_bound(queuedLevels_.begin(), queuedLevels_.end(), level), level);
    // The loop of the active run checks the queue again after each sequence, so it picks up the
    // new level without a second run.
    if (levelUpRunning_) return;
    RunQueuedLevelUps().Forget();
}

engine::Task<void> LevelManager::RunQueuedLevelUps() {
    // Ties the run to this manager, so it does not go on after the manager is gone.
    co_await engine::BindTask(this);
    // Cleared however the run ends, also when the task ends quietly with an object it awaits.
    struct RunningFlag {
        // A reference rather than a plain pointer, because this destructor can run after the
        // manager is destroyed; Get then gives null and the flag is left alone.
        engine::Ref<LevelManager> owner;
        ~RunningFlag() {
            if (LevelManager* m = owner.Get()) m->levelUpRunning_ = false;
        }
    } running{engine::Ref<LevelManager>(this)};
    levelUpRunning_ = true;
    while (!queuedLevels_.empty()) {
        const int level = queuedLevels_.front();
        // Taken out before the sequence runs, so a level that throws is not tried again and
        // QueuedLevelUps does not count the running one.
        queuedLevels_.pop_front();
        // Caught inside the loop, so one failed level does not drop the levels queued behind it.
        try {
            co_await LevelUpSequence(level);
        } catch (const std::exception& e) {
            engine::Log::Error("LevelManager: the level-up to level {} stopped: {}", level, e.what());
        } catch (...) {
            engine::Log::Error("LevelManager: the level-up to level {} stopped on an unknown exception", level);
        }
    }
}

engine::Task<void> LevelManager::LevelUpSequence(int level) {
    // Reaching level 5 logs the end of 4 and the start of 5. Both are logged before Game(), which
    // can throw, so they go out even when the sequence stops there.
    FirebaseLevelLogger::LogLevelEnd(level - 1, CatUtilities::Constants::NormalWorldID);
    FirebaseLevelLogger::LogLevelStart(level, CatUtilities::Constants::NormalWorldID);
    Game().ChangeState(GameState::LevelUp);
    co_await ShowLevelUpPopup(level);
    co_await VisualLevelUp(level);
    if (LevelRewardShow* rewards = levelRewardShow.Get()) co_await rewards->CheckShowPopup(level);
    else engine::Log::Warning("LevelManager '{}': no levelRewardShow; level {} offers no reward choice",
                              gameObject()->name(), level);
    Game().ChangeState(GameState::GamePlay);
    if (SetUpNewLevel) SetUpNewLevel->RaiseEvent(level);
    co_await Game().WaitForState(GameState::GamePlay);
    if (RelatedPopups) RelatedPopups->RaiseEvent(level);
}

int LevelManager::CoinsOf(int level) const {
    if (const ::GameDataSO* table = gameDataSO.Get()) return table->GetCoin(level);
    engine::Log::Error("LevelManager '{}': no gameDataSO; level {} pays no coins", gameObject()->name(), level);
    return 0;
}

engine::Task<void> LevelManager::ShowLevelUpPopup(int level) {
    UIManager* ui = UIManager::Instant();
    // The popup only shows the amount; VisualLevelUp looks up the same coins again and hands them
    // to the display's effect.
    ui->OpenUI_Immediately<LevelUpPopup>()->SetMoneyText(CoinsOf(level));
    co_await ui->WaitForScreenToClose<LevelUpPopup>();
}

engine::Task<void> LevelManager::VisualLevelUp(int level) {
    ::Player* cat = player.Get();
    // Thrown before the shine is on or anything is hidden, so this step leaves nothing to undo.
    if (!cat) throw std::runtime_error("LevelManager '" + gameObject()->name() + "': no player for the visual level-up");
    engine::Ref<GamePlayUI> display(UIManager::Instant()->GetUI<GamePlayUI>());

    GameSFXManager::PlaySFXByType(SFXType::SFX_LevelUp, 1.f, false);
    display->SetShine(true);
    cat->gameObject()->SetActive(false);
    engine::Transform* tf = cat->transform();
    if (engine::Camera* cam = engine::Camera::main()) {
        tf->LookAt(cam->transform()->position());
        // LookAt also tilts the cat up or down towards the camera. Clearing the pitch keeps it
        // upright: angles of 20, 135, 0 become 0, 135, 0. The level-up cat spawned below takes
        // over this rotation.
        const engine::Vector3 e = tf->eulerAngles();
        tf->SetEulerAngles({0.f, e.y, e.z});
    }
    engine::Ref<LevelUpSkin> levelUpCat(
        SimplePool::Spawn<LevelUpSkin>(PoolType::LevelUp_Cat, tf->position(), tf->rotation()));
    if (LevelUpSkin* shown = levelUpCat.Get()) shown->OnInit();
    // Not awaited, so the money effect plays during the 3000 ms below instead of adding to them.
    display->ApplyEffectMoney(CoinsOf(level)).Forget();

    co_await engine::Delay(3000);

    // The display may have gone meanwhile (a run's end); what is left is still put back.
    if (GamePlayUI* still = display.Get()) still->SetShine(false);
    if (LevelUpSkin* shown = levelUpCat.Get()) SimplePool::Despawn(shown);
    if (::Player* back = player.Get()) {
        back->gameObject()->SetActive(true);
        back->OnInit();
    }
}

void LevelManager::LoseGame() {
    if (lossRunning_) {
        engine::Log::Info("LevelManager: a loss is already running; this one is ignored");
        return;
    }
    // Set before the task starts, so a second LoseGame in the same frame already finds it.
    lossRunning_ = true;
    LoseSequence().Forget();
}

engine::Task<void> LevelManager::LoseSequence() {
    co_await engine::BindTask(this);
    try {
        Game().ChangeState(GameState::LoseGame);
        ::Player* cat = player.Get();
        if (!cat) throw std::runtime_error("LevelManager '" + gameObject()->name() + "': no player to lose");
        cat->OnDie();
        co_await engine::Delay(3000);
        GM_Action* action = Actions();
        if (action && action->OnPlayerDie.HasHandlers()) action->OnPlayerDie.Raise();
        // Read after the 3000 ms and after the OnPlayerDie handlers, so a mode changed by then
        // decides which way the loss goes.
        const EGameplayMode mode = CurrentMode();
        if (mode != EGameplayMode::Normal && mode != EGameplayMode::None) co_return;  // the revive offer answers
        UIManager::Instant()->OpenUI_Immediately<LoadingSceneDipToBlack>();
        co_await engine::Delay(1000);
        // The flag stays set when this task ends; the routine clears it once the cat is back. A
        // loss in the Normal mode therefore lasts 3000 + 1000 ms and two ends of frame.
        StartCoroutine(IERepositionPlayerAfterLoss());
    } catch (const std::exception& e) {
        // The reposition that normally clears the flag was not reached; left set, it would make
        // LoseGame ignore later losses.
        lossRunning_ = false;
        engine::Log::Error("LevelManager: the loss stopped: {}", e.what());
    }
}

void LevelManager::OnPlayerClickRevive() { StartCoroutine(IERepositionPlayerAfterLoss()); }

void LevelManager::RepositionPlayerAfterLoss() { StartCoroutine(IERepositionPlayerAfterLoss()); }

engine::Routine LevelManager::IERepositionPlayerAfterLoss() {
    // The routine keeps its own reference, so it works on the same cat throughout even if the
    // player field changes, and each step after a wait checks that the cat still exists.
    engine::Ref<::Player> cat = player;
    if (cat) cat->gameObject()->SetActive(false);
    co_await engine::WaitForEndOfFrame();
    if (cat) cat->Revive();
    co_await engine::WaitForEndOfFrame();
    if (cat) {
        cat->gameObject()->SetActive(true);
        cat->OnInit();
    } else {
        engine::Log::Error("LevelManager '{}': no player to put back", gameObject()->name());
    }
    if (GameManager* gm = GameManager::TryGetInstance()) gm->ChangeState(GameState::GamePlay);
    RaiseReviveDone();
    // Cleared last, so during a loss a LoseGame raised from the state change or from an
    // OnReviveDone handler is still ignored.
    lossRunning_ = false;
}

void LevelManager::TeleToCurrentCP(bool isTele) { StartCoroutine(IETeleToCurrentCP(isTele)); }

engine::Routine LevelManager::IETeleToCurrentCP(bool isTele) {
    engine::Ref<::Player> cat = player;
    if (cat) cat->gameObject()->SetActive(false);
    co_await engine::WaitForEndOfFrame();
    // With isTele false the cat is only hidden and shown again where it stood, and OnReviveDone is
    // raised all the same.
    if (cat && isTele) cat->Revive();
    co_await engine::WaitForEndOfFrame();
    if (cat) cat->gameObject()->SetActive(true);
    // lossRunning_ is left alone here, so a teleport does not end a running loss.
    RaiseReviveDone();
}

void LevelManager::Tele(engine::Vector3 pos) { StartCoroutine(IETeleToCurrentCPV3(pos)); }

// The position is taken by value because the routine uses it after a wait, when the caller's
// variable may be gone.
engine::Routine LevelManager::IETeleToCurrentCPV3(engine::Vector3 pos) {
    engine::Ref<::Player> cat = player;
    if (cat) cat->gameObject()->SetActive(false);
    co_await engine::WaitForEndOfFrame();
    if (cat) cat->transform()->SetPosition(pos);
    co_await engine::WaitForEndOfFrame();
    if (cat) cat->gameObject()->SetActive(true);
    RaiseReviveDone();
}

void LevelManager::OnDespawnAll() {
    if (DespawnAllObject) DespawnAllObject->RaiseEvent();
}

void LevelManager::TurnOffBaseScreen() {
    UIManager::Instant()->CloseUI_Directly<GamePlayUI>();
    OnDespawnAll();
    if (engine::GameObject* town = env.Get()) town->SetActive(false);
    else engine::Log::Warning("LevelManager '{}': no env to switch off", gameObject()->name());
}

// The name is taken by value so that it lives in the task; the caller forgets the task and returns
// while the name is still needed for the unload.
engine::Task<void> LevelManager::TurnOnBaseScreenFrom(std::string sceneName) {
    // Bound to the manager and not to ComeHome, which belongs to the world that is unloaded below.
    co_await engine::BindTask(this);
    // The way back answers a loss left waiting in the side world.
    lossRunning_ = false;
    // Has to come before OnInit, which loads the stored checkpoint: this step makes the town's one
    // current and saves it.
    if (CheckPointManager* checkpoints = CheckPointManager::TryGetInstance()) checkpoints->ResetPreviousCheckPoint();
    else engine::Log::Error("LevelManager: no CheckPointManager; the town checkpoint is not restored");
    GameSFXManager::PlayMusicByType(MusicType::BG);
    SetMode(EGameplayMode::Normal);
    // TurnOffBaseScreen closed the display on the way out, but HalloweenEvent opened it again in
    // the side world.
    UIManager::Instant()->CloseUI_Directly<GamePlayUI>();
    if (::Player* cat = player.Get()) cat->gameObject()->SetActive(false);
    if (engine::GameObject* town = env.Get()) town->SetActive(true);
    else engine::Log::Warning("LevelManager '{}': no env to switch on", gameObject()->name());
    // Awaited so that OnInit and the reposition start only after the side world is gone. A scene
    // that is not loaded is just logged, and the return to the town goes on.
    if (engine::SceneManager::GetSceneByName(sceneName)) co_await engine::SceneManager::UnloadSceneAsync(sceneName);
    else engine::Log::Warning("LevelManager: the scene '{}' to leave is not loaded", sceneName);
    OnInit();
    co_await engine::Delay(1000);
    if (engine::Scene* base = engine::SceneManager::GetSceneByName("BaseScene")) engine::SceneManager::SetActiveScene(base);
    else engine::Log::Error("LevelManager: no scene \"BaseScene\" to make active");
    // Shows the cat hidden above and sets the state to GamePlay, but only after two ends of frame;
    // the display opens without waiting for it.
    StartCoroutine(IERepositionPlayerAfterLoss());
    UIManager::Instant()->OpenUI_Immediately<GamePlayUI>();
}

// The level-up queue and the three running flags are run-time state and are not listed here.
void LevelManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("gameDataSO", gameDataSO);
    v.Field("player", player);
    v.Field("levelRewardShow", levelRewardShow);
    v.Field("OnLevelUpEvent", OnLevelUpEvent);
    v.Field("SetUpNewLevel", SetUpNewLevel);
    v.Field("RelatedPopups", RelatedPopups);
    v.Field("DespawnAllObject", DespawnAllObject);
    v.Field("OnInitEvent", OnInitEvent);
    v.Field("env", env);
}
