#pragma once
#include <deque>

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
// places the cat when the town starts and runs the level-up sequence on every level-up.
//
// Level-ups are queued: one raised while a sequence runs (a kill can raise several at once)
// waits, and the sequences run one at a time in level order, so each keeps every step and
// payment and the shared popup and level-up cat serve one sequence at a time. A sequence that
// throws is logged and ends; the state stays where it left it and the next queued one runs.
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

    // Level-ups queued and not started yet (the running one is not counted).
    size_t QueuedLevelUps() const { return queuedLevels_.size(); }
    bool IsLevelUpRunning() const { return levelUpRunning_; }

    // OnInit, then the shop opened and closed at once, so it has done its opening work.
    void Start() override;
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

    std::deque<int> queuedLevels_;  // ascending
    bool levelUpRunning_ = false;
};
