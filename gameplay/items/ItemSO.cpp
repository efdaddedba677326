/*
 * Keeps the item table in two forms: levelConfig, the list of rows that is visited as a field, and
 * levelConfigDict, the look-up that GetConfig searches. BuildConfigDictionary derives the second
 * from the first and has to run again after the rows change, because LoadDataFromCSV refills only
 * the list.
 */
#include "gameplay/items/ItemSO.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/CsvTable.h"

ENGINE_REGISTER_TYPE(ItemSO, engine::DataAsset, "ItemSO");

void ItemSO::ItemPerLevel::VisitFields(engine::FieldVisitor& v) {
    v.Field("Level", Level);
    v.Field("itemTier", itemTier);
    v.Field("Health", Health);
    v.Field("Exp", Exp);
}

void ItemSO::BuildConfigDictionary() {
    levelConfigDict.clear();
    // try_emplace leaves an existing key alone, so a later row with the same level and tier is
    // dropped.
    for (const ItemPerLevel& row : levelConfig) levelConfigDict.try_emplace({row.Level, row.itemTier}, row);
}

std::optional<ItemSO::ItemPerLevel> ItemSO::GetConfig(int level, ItemTier itemTier) const {
    auto it = levelConfigDict.find({level, itemTier});
    if (it == levelConfigDict.end()) return std::nullopt;
    return it->second;
}

void ItemSO::LoadDataFromCSV() {
    if (filePath.empty()) {
        engine::Log::Warning("File path is not set.");
        return;
    }
    std::string error;
    auto lines = CsvTable::ReadAllLines(CsvTable::ResolvePath(filePath), error);
    if (!lines) {
        engine::Log::Error("Error reading CSV file: " + error);
        return;
    }
    // Cleared only once the file has been read, so the early returns above keep the old rows.
    levelConfig.clear();
    static const ItemTier tiers[] = {ItemTier::Type_1, ItemTier::Type_2, ItemTier::Type_3};
    for (size_t i = 1; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        const auto fields = CsvTable::Split(line);
        if (fields.size() < 7) {
            engine::Log::Error("Invalid data at line {0}: {1}", i + 1, line);
            continue;
        }
        int level = 0;
        if (!CsvTable::ParseInt(fields[0], level)) {
            engine::Log::Error("Invalid level value at line {0}: {1}", i + 1, fields[0]);
            continue;
        }
        for (size_t t = 0; t < 3; ++t) {
            // Each tier takes two neighbouring fields after the level: t = 0 reads 1 and 2, t = 2
            // reads 5 and 6, hence the minimum of seven.
            std::string_view h = fields[1 + 2 * t], e = fields[2 + 2 * t];
            int health = 0, exp = 0;
            if (CsvTable::ParseInt(h, health) && CsvTable::ParseInt(e, exp)) {
                levelConfig.push_back({level, tiers[t], health, exp});
            } else {
                engine::Log::Error("Invalid data for tier {0} at level {1}: Health = {2}, Exp = {3}",
                                   engine::EnumName(tiers[t]), level, h, e);
            }
        }
    }
}

void ItemSO::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("levelConfig", levelConfig);
    v.Field("vfx_Break", vfx_Break);
    v.Field("filePath", filePath);
}
