#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "gameplay/items/ItemTier.h"

namespace engine {
class FieldVisitor;
}

// The item table: health and experience per (required level, tier), and the break effect of
// items that play one.
class ItemSO : public engine::DataAsset {
public:
    struct ItemPerLevel {
        int Level = 0;
        ItemTier itemTier = ItemTier::Type_1;
        int Health = 0;
        int Exp = 0;
        void VisitFields(engine::FieldVisitor& v);
    };

    std::vector<ItemPerLevel> levelConfig;
    engine::Ref<engine::GameObject> vfx_Break;
    std::map<std::pair<int, ItemTier>, ItemPerLevel> levelConfigDict;
    std::string filePath;  // the comma-separated source, under the content folder

    // A fresh look-up from levelConfig; the first row of a key wins.
    void BuildConfigDictionary();
    // The row of that key in the look-up, or none.
    std::optional<ItemPerLevel> GetConfig(int level, ItemTier itemTier) const;
    // Authoring: replaces levelConfig by the rows of filePath (Level, H1, E1, H2, E2, H3, E3).
    // A bad tier pair adds nothing for that tier; a bad line adds nothing; an unreadable file
    // changes nothing.
    void LoadDataFromCSV();

    void VisitFields(engine::FieldVisitor& v) override;
};
