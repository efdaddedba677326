#pragma once
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/events/IntEventChannelSO.h"
#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/MoveZone.h"
#include "gameplay/cutscenes/CutScene.h"
#include "gameplay/cutscenes/CutSceneHost.h"

// Keeps, per row, a group of hunters between levelStart (included) and levelEnd (not): at the
// start of the scene the rows holding the level make their bots at once; the first time a row's
// start level is set up its cut scene plays (its key botName stored then) and the bots come at
// its end; the level event at levelEnd removes the level-controlled bots ending there.
class ControlBotByLevel : public engine::Behaviour {
public:
    struct ZoneBotSettings {
        std::string botName;  // the key: this row's cut scene was shown
        engine::Ref<AggressionBot> zoneBot;
        std::vector<engine::Ref<engine::Transform>> spawnPoint;
        engine::Ref<::MoveZone> botMoveZone;
        engine::Ref<CutScene> cutScenePref;
        engine::Ref<engine::Transform> cutSceneParent;
        int levelStart = 0;
        int levelEnd = 0;
        void VisitFields(engine::FieldVisitor& v);
    };

    engine::Ref<engine::IntEventChannelSO> SetupBotEvent;
    engine::Ref<engine::IntEventChannelSO> OnLevelUp;
    std::vector<ZoneBotSettings> zoneBotSettings;
    std::vector<engine::Ref<AggressionBot>> activeBots;

    // The bots of every row holding the cat's level, without cut scenes.
    void ActiveBot();
    void OnSetupBotEventHandle(int obj);
    void OnLevelUpHandle(int obj);
    // One bot of row `index` per spawn point, each a child of the spawner at the point, in Sit.
    void NewBot(int index);
    void InitCutScene(int index);
    void OnCutSceneEndHandle(int index);

    CutScene* currentCutScene() const { return host_.Current(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    CutSceneHost host_;
};
