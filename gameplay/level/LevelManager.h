#pragma once
#include "engine/core/GameObject.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/events/VoidEventChannelSO.h"
#include "foundation/core/Singleton.h"
#include "gameplay/level/GameDataSO.h"

// The town's conductor of the run (a scene singleton, not kept across loads). For now it holds
// the level table and the shared level event assets that the rest of the play reaches through it.
class LevelManager : public CatUtilities::Singleton<LevelManager> {
public:
    engine::Ref<::GameDataSO> gameDataSO;
    engine::Ref<engine::IntEventChannelSO> OnLevelUpEvent;    // raised by ExperienceManager with the new level
    engine::Ref<engine::IntEventChannelSO> SetUpNewLevel;     // raised after the level-up popups
    engine::Ref<engine::IntEventChannelSO> RelatedPopups;     // raised last in a level-up
    engine::Ref<engine::VoidEventChannelSO> DespawnAllObject;  // raised when the town is switched off
    engine::Ref<engine::VoidEventChannelSO> OnInitEvent;       // raised when the cat is placed
    engine::Ref<engine::GameObject> env;                       // the root of the town's environment

    ::GameDataSO* GameDataSO() const { return gameDataSO.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
};
