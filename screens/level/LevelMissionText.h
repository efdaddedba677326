#pragma once
#include "engine/core/Component.h"
#include "engine/events/IntEventChannelSO.h"
#include "gameplay/level/LevelMissionSO.h"

// Keeps the display's mission line on the mission of the cat's level: the stored level at the
// scene start, then every level-up while enabled.
class LevelMissionText : public engine::Behaviour {
public:
    engine::Ref<engine::IntEventChannelSO> OnLevelUp;
    engine::Ref<LevelMissionSO> levelMissionSO;

    // The level's mission text to the display; an empty text leaves the line as it was.
    void CheckTextMissionDuringGame(int level);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
