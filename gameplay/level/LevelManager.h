#pragma once
#include <deque>
#include <string>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/events/VoidEventChannelSO.h"
#include "foundation/core/Singleton.h"
#include "gameplay/level/GameDataSO.h"

class LevelRewardShow;
class Player;

// The town's conductor of the run (a scene singleton, not kept across loads). It holds the level
// table, the cat and the shared level event assets that the rest of the play reaches through it,
// places the cat when the town starts and runs the level-up sequence on every level-up, the loss
// sequence when the cat is caught, the teleports, and the switch of the town off and on around
// the Halloween world.
//
// Level-ups are queued: one raised while a sequence runs (a kill can raise several at once)
// waits, and the sequences run one at a time in level order, so each keeps every step and
// payment and the shared popup and level-up cat serve one sequence at a time. A sequence that
// throws is logged and ends; the state stays where it left it and the next queued one runs.
//
// One loss at a time: a LoseGame while a loss runs (a car and a bot catching the cat in the same
// frames) is ignored until the loss's reposition has ended or, in the Halloween world, until the
// revive's reposition or the return to the town.
class LevelManager : public CatUtilities::Singleton<LevelManager> {
public:
    engine::Ref<::GameDataSO> gameDataSO;
    engine::Ref<::Player> player;                              // the cat
    engine::Ref<LevelRewardShow> levelRewardShow;              // the reward choice at reward levels
    engine::Ref<engine::IntEventChannelSO> OnLevelUpEvent;    // raised by ExperienceManager with the new level
    engine::Ref<engine::IntEventChannelSO> SetUpNewLevel;     // raised after the level-up popups
    engine::Ref<engine::IntEventChannelSO> RelatedPopups;     // raised last in a level-up
    engine::Ref<engine::VoidEventChannelSO> DespawnAllObject;  // raised when the town is switched off
    engine::Ref<engine::VoidEventChannelSO> OnInitEvent;       // raised when the cat is placed
    engine::Ref<engine::GameObject> env;                       // the root of the town's environment

    ::GameDataSO* GameDataSO() const { return gameDataSO.Get(); }
    ::Player* Player() const { return player.Get(); }

    // The stored checkpoint, OnInitEvent, then the cat initialised and put at the checkpoint.
    void OnInit();

    // Queues the level-up sequence of `level` and starts the queue when it is idle. The
    // sequence, in order:
    //   1. level end of level - 1 and level start of level, world 0;
    //   2. state LevelUp;
    //   3. ShowLevelUpPopup;
    //   4. VisualLevelUp;
    //   5. LevelRewardShow::CheckShowPopup;
    //   6. state GamePlay;
    //   7. SetUpNewLevel raised with the level;
    //   8. a wait for GamePlay (a listener of 7 may have started a cut scene);
    //   9. RelatedPopups raised with the level.
    void OnLevelUp(int level);
    // Opens LevelUpPopup at once with the level's coins and completes when it has closed.
    engine::Task<void> ShowLevelUpPopup(int level);
    // The level-up sound and shine; the cat hidden and turned to the main camera (pitch 0); the
    // level-up cat spawned at its pose; the level's coins through the display's effect; 3 s;
    // then the shine off, the level-up cat given back and the cat shown and initialised.
    engine::Task<void> VisualLevelUp(int level);

    // The loss: state LoseGame, the cat's die state, 3000 ms, OnPlayerDie; in the Normal (or None)
    // mode then the fade to black, 1000 ms and IERepositionPlayerAfterLoss. In the Halloween mode
    // it ends after OnPlayerDie and the game stays in LoseGame until the revive offer answers.
    void LoseGame();
    bool IsLossRunning() const { return lossRunning_; }
    // The Halloween revive: the cat is put back at the current (Halloween) checkpoint.
    void OnPlayerClickRevive();
    void RepositionPlayerAfterLoss();
    // Hide the cat, end of frame; the cat at the current checkpoint, end of frame; the cat shown
    // and initialised, state GamePlay, OnReviveDone. Ends a running loss.
    engine::Routine IERepositionPlayerAfterLoss();
    void TeleToCurrentCP(bool isTele);
    // Hide the cat, end of frame; the cat at the current checkpoint when isTele, end of frame; the
    // cat shown, OnReviveDone. No state change and no initialisation of the cat.
    engine::Routine IETeleToCurrentCP(bool isTele);
    void Tele(engine::Vector3 pos);
    // As IETeleToCurrentCP, but the cat is moved to `pos` and keeps its rotation.
    engine::Routine IETeleToCurrentCPV3(engine::Vector3 pos);
    void OnDespawnAll();
    // The display closed at once, DespawnAllObject, the town's environment off.
    void TurnOffBaseScreen();
    // The return to the town from the side world `sceneName`:
    //   1. the previous (town) checkpoint current again and saved;  2. music BG;  3. mode Normal;
    //   4. the display closed at once;  5. the cat hidden;  6. the environment on;
    //   7. the scene unloaded, awaited;  8. OnInit;  9. 1000 ms;  10. "BaseScene" active;
    //   11. IERepositionPlayerAfterLoss;  12. the display opened at once.
    // Bound to the manager's object; it also ends a loss left waiting in the Halloween world.
    engine::Task<void> TurnOnBaseScreenFrom(std::string sceneName);

    // Level-ups queued and not started yet (the running one is not counted).
    size_t QueuedLevelUps() const { return queuedLevels_.size(); }
    bool IsLevelUpRunning() const { return levelUpRunning_; }

    // OnInit, then the shop opened and closed at once, so it has done its opening work, then
    // OnPlayerClickRevive subscribed to the hub's action event.
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Runs the queued sequences one after another until the queue is empty.
    engine::Task<void> RunQueuedLevelUps();
    engine::Task<void> LevelUpSequence(int level);
    void WarmUpShop();
    // The level's coins from the table; 0, logged, without a table.
    int CoinsOf(int level) const;

    engine::Task<void> LoseSequence();

    std::deque<int> queuedLevels_;  // ascending
    bool levelUpRunning_ = false;
    bool lossRunning_ = false;
    bool reviveSubscribed_ = false;
};
