#pragma once
#include <string>
#include <vector>

#include "engine/content/Resources.h"

namespace engine {
class FieldVisitor;
}

// The level table (per level: the experience needed to leave it and the base damage) and the
// coin table (per level: the coins of the level-up reward). Lookups go by row position.
class GameDataSO : public engine::DataAsset {
public:
    struct PlayerDataPerLevel {
        int Level = 0;
        int Exp = 0;
        int Damage = 0;
        void VisitFields(engine::FieldVisitor& v);
    };
    struct CoinDataPerLevel {
        int Level = 0;
        int coinAmount = 0;
        void VisitFields(engine::FieldVisitor& v);
    };

    std::vector<PlayerDataPerLevel> playerDataConfig;
    std::string filePath;  // under the content folder
    std::vector<CoinDataPerLevel> coinDataPerLevels;
    std::string fileCoinPath;

    // Every enable re-reads the level table from its file.
    void OnEnable() override { LoadDataFromCSV(); }

    // The row min(level, n) - 1, clamped to the first row, so levels above the table read the
    // last row and levels of 0 or below the first. 0 with an error when the table is empty.
    int GetExp(int level) const;
    int GetDamage(int level) const;
    int GetCoin(int level) const;

    // Replaces playerDataConfig by the rows of filePath (Level, Exp, Damage). Bad lines are
    // skipped with a warning; an unreadable file, or one with no valid row, keeps the rows.
    void LoadDataFromCSV();
    // The same over fileCoinPath and coinDataPerLevels (Level, coinAmount); an authoring tool.
    void LoadCoinDataFromCSV();

    void VisitFields(engine::FieldVisitor& v) override;
};
