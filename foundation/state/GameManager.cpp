/*
 * Starts the game and holds its state. OnCreated applies the frame settings, loads the skills and
 * then the player data, starts the music, enters GamePlay and opens the display; with isTest it
 * stops after the frame settings. Start announces the stored level through the hub once the first
 * frame ends. ChangeState raises OnGameStateChanged on a real change, and WaitForState completes
 * from that same event. Static initialisation also registers four fields for the headless run's
 * summary, which are read when the summary asks for them.
 */
#include "foundation/state/GameManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/UserData.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/data/SkillData.h"

// Runs first within a load, so the player data is loaded before other managers read it.
ENGINE_REGISTER_TYPE_ORDER(GameManager, engine::Behaviour, "GameManager", -1000);

namespace {

// Fields of the headless run's summary line; they read the current engine without creating anything.
const bool kSummaryFields = [] {
    auto userData = []() -> UserData* {
        // Without a current engine the player data is not asked for at all, and the field reads
        // "none".
        return engine::Engine::TryCurrent() ? UserData::Ins() : nullptr;
    };
    engine::RunSummary::AddField("state", [] {
        GameManager* gm = GameManager::TryGetInstance();
        return gm ? engine::EnumName(gm->gameState) : std::string("none");
    });
    engine::RunSummary::AddField("level", [userData] {
        UserData* d = GameManager::TryGetInstance() ? userData() : nullptr;
        // "none" keeps missing player data apart from a stored value of 0.
        return d ? std::to_string(d->level) : std::string("none");
    });
    engine::RunSummary::AddField("xp", [userData] {
        UserData* d = GameManager::TryGetInstance() ? userData() : nullptr;
        return d ? std::to_string(d->exp) : std::string("none");
    });
    engine::RunSummary::AddField("coins", [userData] {
        UserData* d = GameManager::TryGetInstance() ? userData() : nullptr;
        return d ? std::to_string(d->money) : std::string("none");
    });
    return true;
}();

}  // namespace

void GameManager::OnCreated() {
    // 1. Register, or lose a duplicate's object.
    Singleton::OnCreated();

    // 2. The creative build's values, written before the load reads them back.
    if (isCreativeBuild) {
        // Missing player data is passed over here; the check after the isTest exit reports it.
        if (UserData* data = UserData::Ins()) {
            data->SetBoolData(UserData::Key_RemoveAds, data->isCreative, true);
            data->SetIntData(UserData::Key_Money, data->money, 9999);
        }
        if (SkillData* skills = skillData.Get()) skills->HackFullSkill();
        else engine::Log::Error("GameManager on '{}': no SkillData to fill", gameObject()->name());
    }

    // 3. Frame settings.
    engine::Application::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);

    // 4.
    if (isTest) return;

    // Without the player data nothing else can start; a headless run ends with an error.
    if (!UserData::Ins()) {
        engine::Log::Error("GameManager: the player data asset \"UserData\" is missing; the game cannot start");
        // The return skips the remaining steps, so there is no music or display and gameState does
        // not move to GamePlay while the quit is pending.
        engine::Engine::Current().RequestQuit(1);
        return;
    }

    // 5.
    if (!isCreativeBuild) {
        // A creative build skips this load because step 2 has already filled its skills.
        if (SkillData* skills = skillData.Get()) skills->LoadAllSkills();
        else engine::Log::Error("GameManager on '{}': no SkillData to load", gameObject()->name());
    }

    // 6. The only load of the player data.
    UserData::Ins()->OnInitData();

    // 7.
    StartBackgroundMusic();

    // 8.
    ChangeState(GameState::GamePlay);

    // 9.
    OpenGameplayDisplay();

    // 10.
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameManager::StartBackgroundMusic() { GameSFXManager::PlayMusicByType(MusicType::BG); }

void GameManager::OpenGameplayDisplay() {
    // By registered name: the display lives in the screens layer, above this one.
    try {
        // A failure to open is logged and goes no further, so OnCreated still reaches step 10 and
        // keeps this object across scene loads.
        UIManager::Instant()->OpenUI_Immediately(kGameplayDisplayType);
    } catch (const std::exception& e) {
        engine::Log::Error("GameManager: the gameplay display could not be opened: {}", e.what());
    }
}

void GameManager::Start() { StartCoroutine(AnnounceLevelAtEndOfFrame()); }

engine::Routine GameManager::AnnounceLevelAtEndOfFrame() {
    // Waiting for the end of the frame lets objects that subscribe during it hear the
    // announcement.
    co_await engine::WaitForEndOfFrame();
    UserData* data = UserData::Ins();
    if (!data) co_return;
    GM* hub = GM::TryGetInstance();
    GM_Action* action = hub ? hub->action.Get() : nullptr;
    if (!action) {
        engine::Log::Warning("GameManager: no GM hub with an action part to announce level {}", data->level);
        co_return;
    }
    if (action->OnCatLevelChange.HasHandlers()) action->OnCatLevelChange.Raise(data->level, data->level);
}

void GameManager::ChangeState(GameState newState) {
    // Both fields are set before the event, so handlers already read the new state. A repeated
    // state leaves previousState alone. After MainMenu to GamePlay, ReturnPreviousState goes to
    // MainMenu and stores GamePlay as previous, so a second call returns to GamePlay.
    if (newState != gameState) {
        previousState = gameState;
        gameState = newState;
        if (OnGameStateChanged.HasHandlers()) OnGameStateChanged.Raise(newState);
    }
    if (newState == GameState::GamePlay) engine::Log::Info("GameState.GamePlay");
}

engine::Task<void> GameManager::WaitForState(GameState desiredState) {
    if (gameState == desiredState) co_return;
    engine::TaskCompletionSource<void> source;
    // The handler must be able to disconnect itself, but its connection exists only after Add
    // returns. The shared holder is therefore created first, captured by the handler and filled by
    // the assignment.
    auto handler = std::make_shared<engine::Connection>();
    *handler = OnGameStateChanged.Add([source, handler, desiredState](GameState state) mutable {
        if (state != desiredState) return;
        // Disconnecting before the result is set means that a state change made by the resumed
        // waiter does not reach this handler again.
        handler->Disconnect();
        source.TrySetResult();
    });
    co_await source.task();
}

void GameManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("isCreativeBuild", isCreativeBuild);
    v.Field("isTest", isTest);
    v.Field("skillData", skillData);
}
