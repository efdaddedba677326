/*
 * Answers lookups of experience, damage and coins per level from two row tables, and refills those
 * tables from CSV files. The Level column is stored but not compared in a lookup, so the order of
 * the lines in the file decides which level a row serves. An import builds a whole new vector
 * first and replaces the table only when at least one line was valid. Both tables share RowFor for
 * the position and ImportRows for the reading.
 */
#include "gameplay/level/GameDataSO.h"

#include <algorithm>
#include <optional>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/CsvTable.h"

ENGINE_REGISTER_TYPE(GameDataSO, engine::DataAsset, "GameDataSO");

namespace {

// Index of the row for `level` in a table of n > 0 rows.
size_t RowFor(int level, size_t n) {
    // With 10 rows, level 3 gives row 2, level 25 gives row 9, and level 0 gives -1, which the
    // clamp raises to 0. The 64-bit type keeps the subtraction from overflowing at the smallest
    // int. With n of 0 the clamp's upper bound would fall below its lower one, so callers check
    // for an empty table first.
    const long long row = std::min<long long>(level, static_cast<long long>(n)) - 1;
    return static_cast<size_t>(std::clamp<long long>(row, 0, static_cast<long long>(n) - 1));
}

// Reads `authoredPath` into rows of `fieldCount` whole numbers made by `make`. Returns nullopt
// (rows to be kept) when the file cannot be read or holds no valid row.
template <class Row, class Make>
std::optional<std::vector<Row>> ImportRows(const std::string& authoredPath, size_t fieldCount, Make make) {
    if (authoredPath.empty()) {
        engine::Log::Warning("File path is not set.");
        return std::nullopt;
    }
    const auto file = CsvTable::ResolvePath(authoredPath);
    std::string error;
    auto lines = CsvTable::ReadAllLines(file, error);
    if (!lines) {
        engine::Log::Error("Error reading CSV file: " + error);
        return std::nullopt;
    }
    std::vector<Row> rows;
    // Starts at 1 because the first line is taken as the heading; it is skipped without a check,
    // so a row placed there is lost.
    for (size_t i = 1; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        auto values = CsvTable::LeadingInts(line, fieldCount);
        if (!values) {
            engine::Log::Warning("Invalid data at line {0}: {1}", i + 1, line);
            continue;
        }
        rows.push_back(make(*values));
    }
    if (rows.empty()) {
        // An empty table would leave every lookup without a row.
        engine::Log::Warning("No valid row in {}; the stored rows are kept", file.string());
        return std::nullopt;
    }
    return rows;
}

}  // namespace

void GameDataSO::PlayerDataPerLevel::VisitFields(engine::FieldVisitor& v) {
    v.Field("Level", Level);
    v.Field("Exp", Exp);
    v.Field("Damage", Damage);
}

void GameDataSO::CoinDataPerLevel::VisitFields(engine::FieldVisitor& v) {
    v.Field("Level", Level);
    v.Field("coinAmount", coinAmount);
}

int GameDataSO::GetExp(int level) const {
    if (playerDataConfig.empty()) {
        engine::Log::Error("GameDataSO '{}': the level table has no rows", name());
        return 0;
    }
    return playerDataConfig[RowFor(level, playerDataConfig.size())].Exp;
}

int GameDataSO::GetDamage(int level) const {
    if (playerDataConfig.empty()) {
        engine::Log::Error("GameDataSO '{}': the level table has no rows", name());
        return 0;
    }
    return playerDataConfig[RowFor(level, playerDataConfig.size())].Damage;
}

int GameDataSO::GetCoin(int level) const {
    if (coinDataPerLevels.empty()) {
        engine::Log::Error("GameDataSO '{}': the coin table has no rows", name());
        return 0;
    }
    return coinDataPerLevels[RowFor(level, coinDataPerLevels.size())].coinAmount;
}

void GameDataSO::LoadDataFromCSV() {
    auto rows = ImportRows<PlayerDataPerLevel>(filePath, 3, [](const std::vector<int>& f) {
        // The indexes rely on the field count of 3 passed above, and the values fill the struct in
        // its order of declaration, so the struct, the count and the file's columns must change
        // together.
        return PlayerDataPerLevel{f[0], f[1], f[2]};
    });
    if (rows) playerDataConfig = std::move(*rows);
}

// OnEnable does not call this, so enabling the asset leaves the coin rows as they are.
void GameDataSO::LoadCoinDataFromCSV() {
    auto rows = ImportRows<CoinDataPerLevel>(fileCoinPath, 2, [](const std::vector<int>& f) {
        return CoinDataPerLevel{f[0], f[1]};
    });
    if (rows) coinDataPerLevels = std::move(*rows);
}

void GameDataSO::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("playerDataConfig", playerDataConfig);
    v.Field("filePath", filePath);
    v.Field("coinDataPerLevels", coinDataPerLevels);
    v.Field("fileCoinPath", fileCoinPath);
}
