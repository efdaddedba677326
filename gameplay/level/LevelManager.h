#pragma once
#include "engine/core/GameObject.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/events/VoidEventChannelSO.h"
#include "foundation/core/Singleton.h"
#include "gameplay/level/GameDataSO.h"

class Player;

// The town's conductor of the run (a scene singleton, not kept across loads). It holds the level
// table, the cat and the shared level event assets that the rest of the play reaches through it,
// and places the cat when the town starts.
class LevelManager : public CatUtilities::Singleton<LevelManager> {
public:
    engine::Ref<::GameDataSO> gameDataSO;
    engine::Ref<engine::IntEventChannelSO> OnLevelUpEvent;    // raised by ExperienceManager with the new level
    engine::Ref<engine::IntEventChannelSO> SetUpNewLevel;     // raised after the level-up popups
    engine::Ref<engine::IntEventChannelSO> RelatedPopups;     // raised last in a level-up
    engine::Ref<engine::VoidEventChannelSO> DespawnAllObject;  // raised when the town is switched off
    engine::Ref<engine::VoidEventChannelSO> OnInitEvent;       // raised when the cat is placed
    engine::Ref<engine::GameObject> env;                       // the root of the town's environment
    engine::Ref<::Player> player;                              // the cat

    ::GameDataSO* GameDataSO() const { return gameDataSO.Get(); }
    ::Player* Player() const { return player.Get(); }

    // The stored checkpoint, OnInitEvent, then the cat initialised and put at the checkpoint.
    void OnInit();
    void Start() override;

    void VisitFields(engine::FieldVisitor& v) override;
};
