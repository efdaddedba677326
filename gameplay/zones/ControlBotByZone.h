#pragma once
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/MoveZone.h"
#include "gameplay/cutscenes/CutScene.h"
#include "gameplay/cutscenes/CutSceneHost.h"

// Hunters that come after the spawner's cut scene has been played once (a CutSceneTrigger asks
// for it): at its end, and at every later start. The key "Done_CutScene_" + its object's name
// is stored when the scene starts.
class ControlBotByZone : public engine::Behaviour {
public:
    static constexpr const char* kKeyPrefix = "Done_CutScene_";

    struct ZoneBotSettings {
        engine::Ref<AggressionBot> zoneBot;
        engine::Ref<engine::Transform> spawnPoint;
        engine::Ref<::MoveZone> botMoveZone;
        void VisitFields(engine::FieldVisitor& v);
    };

    engine::Ref<CutScene> cutScenePref;
    engine::Ref<engine::Transform> cutSceneParent;
    std::vector<ZoneBotSettings> zoneBotSettings;
    std::vector<engine::Ref<AggressionBot>> activeBots;
    engine::Ref<AggressionBot> newBot;  // the last one made

    std::string Key() const { return kKeyPrefix + gameObject()->name(); }
    // Once: the key stored, then the cut scene; the bots come at its end.
    void InitCutScene();
    virtual void OnCutSceneEndHandle();
    // One bot per setting.
    virtual void NewBot();
    void DestroyAllBot();

    CutScene* currentCutScene() const { return host_.Current(); }

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    CutSceneHost host_;
};
