#pragma once
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"

// Cut scenes by level. A cut scene is held as its template until cut scenes are built.
class LevelEventSO : public engine::DataAsset {
public:
    struct LevelCutScenePair {
        int level = 0;
        engine::Ref<engine::GameObject> cutScene;
        void VisitFields(engine::FieldVisitor& v);
    };
    std::vector<LevelCutScenePair> levelCutScenePairs;

    // The cut scene of the first pair for exactly `level`; null when there is none.
    engine::GameObject* GetCutSceneForLevel(int level) const;

    void VisitFields(engine::FieldVisitor& v) override;
};
