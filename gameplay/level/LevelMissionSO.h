#pragma once
#include <string>
#include <vector>

#include "engine/content/Resources.h"

namespace engine {
class FieldVisitor;
}

// Mission texts by level range.
class LevelMissionSO : public engine::DataAsset {
public:
    struct LevelMission {
        int levelStart = 0;
        int levelEnd = 0;  // inclusive
        std::string missionText;
        void VisitFields(engine::FieldVisitor& v);
    };
    std::vector<LevelMission> missions;

    // The text of the first mission whose range holds `level`; empty when none does.
    std::string GetMissionTextForLevel(int level) const;

    void VisitFields(engine::FieldVisitor& v) override;
};
