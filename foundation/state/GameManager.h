#pragma once
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/events/Delegate.h"
#include "foundation/state/GameState.h"
#include "foundation/core/Singleton.h"

class SkillData;

// Holds the game state and starts the game when the town scene creates it.
class GameManager : public CatUtilities::Singleton<GameManager> {
public:
    GameState gameState = GameState::MainMenu;
    GameState previousState = GameState::MainMenu;
    bool isCreativeBuild = false;
    bool isTest = false;  // the start-up stops after the frame settings
    // The registered type of the heads-up display that the start-up opens.
    static constexpr const char* kGameplayDisplayType = "GamePlayUI";
    engine::Ref<SkillData> skillData;
    // Raised after every real change, with the new state.
    engine::Delegate<void(GameState)> OnGameStateChanged;

    // The start-up sequence (see GameManager.cpp).
    void OnCreated() override;
    // Announces the stored level once, at the end of the first frame.
    void Start() override;

    void ChangeState(GameState newState);
    bool IsState(GameState state) const { return gameState == state; }
    void ReturnPreviousState() { ChangeState(previousState); }
    // Completes when the state is `desiredState`: at once when it already is, otherwise at the
    // change to it. No time-out.
    engine::Task<void> WaitForState(GameState desiredState);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Routine AnnounceLevelAtEndOfFrame();
    void StartBackgroundMusic();
    // Opens the heads-up display through UIManager.
    void OpenGameplayDisplay();
};
