#include "gameplay/level/LevelManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/core/Constants.h"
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

ENGINE_REGISTER_TYPE(LevelManager, engine::Behaviour, "LevelManager");

namespace {

GameManager& Game() {
    GameManager* gm = GameManager::TryGetInstance();
    if (!gm) throw std::runtime_error("LevelManager: no GameManager for the level-up's game state");
    return *gm;
}

}  // namespace

void LevelManager::Start() {
    OnInit();
    WarmUpShop();
}

void LevelManager::OnInit() {
    if (CheckPointManager* checkpoints = CheckPointManager::TryGetInstance()) checkpoints->LoadCurrentCheckPoint();
    else engine::Log::Error("LevelManager: no CheckPointManager; the cat's checkpoint is not loaded");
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
    try {
        ui->OpenUI_Immediately<UIShop>();
    } catch (const std::exception& e) {
        engine::Log::Error("LevelManager: the shop could not be opened at the town's start: {}", e.what());
        return;
    }
    ui->CloseUI_Directly<UIShop>();
}

void LevelManager::OnEnable() {
    if (OnLevelUpEvent) OnLevelUpEvent->OnEventRaised.Add(this, &LevelManager::OnLevelUp);
    else engine::Log::Warning("LevelManager '{}': no OnLevelUpEvent; level-ups run no sequence", gameObject()->name());
}

void LevelManager::OnDisable() {
    if (OnLevelUpEvent) OnLevelUpEvent->OnEventRaised.Remove(this, &LevelManager::OnLevelUp);
}

void LevelManager::OnLevelUp(int level) {
    queuedLevels_.insert(std::upper_bound(queuedLevels_.begin(), queuedLevels_.end(), level), level);
    if (levelUpRunning_) return;
    RunQueuedLevelUps().Forget();
}

engine::Task<void> LevelManager::RunQueuedLevelUps() {
    co_await engine::BindTask(this);
    // Cleared however the run ends, also when the task ends quietly with an object it awaits.
    struct RunningFlag {
        engine::Ref<LevelManager> owner;
        ~RunningFlag() {
            if (LevelManager* m = owner.Get()) m->levelUpRunning_ = false;
        }
    } running{engine::Ref<LevelManager>(this)};
    levelUpRunning_ = true;
    while (!queuedLevels_.empty()) {
        const int level = queuedLevels_.front();
        queuedLevels_.pop_front();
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
    ui->OpenUI_Immediately<LevelUpPopup>()->SetMoneyText(CoinsOf(level));
    co_await ui->WaitForScreenToClose<LevelUpPopup>();
}

engine::Task<void> LevelManager::VisualLevelUp(int level) {
    ::Player* cat = player.Get();
    if (!cat) throw std::runtime_error("LevelManager '" + gameObject()->name() + "': no player for the visual level-up");
    engine::Ref<GamePlayUI> display(UIManager::Instant()->GetUI<GamePlayUI>());

    GameSFXManager::PlaySFXByType(SFXType::SFX_LevelUp, 1.f, false);
    display->SetShine(true);
    cat->gameObject()->SetActive(false);
    engine::Transform* tf = cat->transform();
    if (engine::Camera* cam = engine::Camera::main()) {
        tf->LookAt(cam->transform()->position());
        const engine::Vector3 e = tf->eulerAngles();
        tf->SetEulerAngles({0.f, e.y, e.z});
    }
    engine::Ref<LevelUpSkin> levelUpCat(
        SimplePool::Spawn<LevelUpSkin>(PoolType::LevelUp_Cat, tf->position(), tf->rotation()));
    if (LevelUpSkin* shown = levelUpCat.Get()) shown->OnInit();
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
