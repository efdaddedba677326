/*
 * Checks how the item table is filled from a CSV file and how a row is found by level and tier.
 * The import tests write a file into a content folder, load it and compare the resulting rows and
 * the logged warnings as plain text. The look-up test shows that GetConfig answers from an index,
 * which has to be built again after levelConfig changes.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "gameplay/items/ItemSO.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Turns each row into text such as "1 Type_1 30/5", so a failed comparison prints readable rows.
std::vector<std::string> Rows(const ItemSO& d) {
    std::vector<std::string> out;
    for (auto& r : d.levelConfig)
        out.push_back(std::to_string(r.Level) + " " + EnumName(r.itemTier) + " " + std::to_string(r.Health) + "/" +
                      std::to_string(r.Exp));
    return out;
}

// Lines below Warning are left out, so ordinary log output of the import doesn't count as a
// complaint.
std::vector<std::string> Messages(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& l : log.Lines())
        if (l.level >= LogLevel::Warning) out.push_back(l.text);
    return out;
}

class ItemSOTest : public testing_support::ContentFolderTest {
protected:
    // The placeholder row 9 Type_3 1/1 tells two outcomes apart: a file that was read replaces it,
    // even when it holds just a header, while a failed read leaves it in place. Clearing the log
    // here limits the messages to those of the import that follows.
    ItemSO* Table(const std::string& path) {
        auto* d = DataAsset::CreateInstance<ItemSO>();
        d->levelConfig = {{9, ItemTier::Type_3, 1, 1}};
        d->filePath = path;
        log().Clear();
        return d;
    }
    std::string Path(const std::string& rel) { return (contentDir() / rel).string(); }
};

TEST_F(ItemSOTest, TheImportReadsThreeTierPairsPerLineAndNamesEachBadOne) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file
        std::vector<std::string> rows;
        std::vector<std::string> messages;
    };
    const std::string header = "Level,H1,E1,H2,E2,H3,E3\n";
    const std::vector<std::string> stored{"9 Type_3 1/1"};
    // A short line or a bad level loses the whole line, whereas a bad tier pair loses only that
    // tier: in "4,30,x,60,8,,12" the middle pair survives as 4 Type_2 60/8. The cases also cover
    // both kinds of line ending, spaces around a level and an eighth field, which is ignored.
    const std::vector<Case> cases = {
        {"good lines", header + "1,30,5,60,8,90,12\r\n2,40,6,80,9,120,15\n",
         {"1 Type_1 30/5", "1 Type_2 60/8", "1 Type_3 90/12", "2 Type_1 40/6", "2 Type_2 80/9", "2 Type_3 120/15"},
         {}},
        {"fewer than 7 fields", header + "1,30,5,60,8,90\n2,40,6,80,9,120,15,extra\n",
         {"2 Type_1 40/6", "2 Type_2 80/9", "2 Type_3 120/15"}, {"Invalid data at line 2: 1,30,5,60,8,90"}},
        {"bad level", header + "one,30,5,60,8,90,12\n 3 ,1,2,3,4,5,6\n",
         {"3 Type_1 1/2", "3 Type_2 3/4", "3 Type_3 5/6"}, {"Invalid level value at line 2: one"}},
        {"bad tier pair", header + "4,30,x,60,8,,12\n",
         {"4 Type_2 60/8"},
         {"Invalid data for tier Type_1 at level 4: Health = 30, Exp = x",
          "Invalid data for tier Type_3 at level 4: Health = , Exp = 12"}},
        {"header only", header, {}, {}},
        {"missing file", std::nullopt, stored, {"Error reading CSV file: file not found: " + Path("tables/items.csv")}},
    };
    for (const Case& c : cases) {
        // The file of the previous case is removed first; otherwise the missing-file case would
        // read the header-only file.
        std::filesystem::remove(contentDir() / "tables/items.csv");
        if (c.file) WriteContent("tables/items.csv", *c.file);
        ItemSO* d = Table("tables/items.csv");
        d->LoadDataFromCSV();
        EXPECT_EQ(Rows(*d), c.rows) << c.name;
        EXPECT_EQ(Messages(log()), c.messages) << c.name;
    }
    ItemSO* d = Table("");
    d->LoadDataFromCSV();
    EXPECT_EQ(Rows(*d), stored);
    EXPECT_EQ(Messages(log()), std::vector<std::string>{"File path is not set."});
    // Messages also lets levels above Warning through, so the exact level is checked separately.
    EXPECT_EQ(log().Lines().back().level, LogLevel::Warning);
}

TEST_F(ItemSOTest, TheFirstRowOfAKeyWinsAndUnknownKeysGiveNone) {
    auto* d = DataAsset::CreateInstance<ItemSO>();
    d->levelConfig = {{1, ItemTier::Type_1, 30, 5}, {1, ItemTier::Type_2, 60, 8}, {1, ItemTier::Type_1, 999, 999}};
    EXPECT_FALSE(d->GetConfig(1, ItemTier::Type_1)) << "nothing before the look-up is built";
    d->BuildConfigDictionary();
    ASSERT_TRUE(d->GetConfig(1, ItemTier::Type_1));
    // The later 999/999 row has the same key and must not replace this one.
    EXPECT_EQ(d->GetConfig(1, ItemTier::Type_1)->Health, 30);
    EXPECT_EQ(d->GetConfig(1, ItemTier::Type_2)->Exp, 8);
    EXPECT_FALSE(d->GetConfig(1, ItemTier::Type_3));
    EXPECT_FALSE(d->GetConfig(2, ItemTier::Type_1));
    // Level 1 is gone from the rows, so finding it after the rebuild would mean that old index
    // entries had survived.
    d->levelConfig = {{2, ItemTier::Type_1, 5, 5}};
    d->BuildConfigDictionary();
    EXPECT_FALSE(d->GetConfig(1, ItemTier::Type_1)) << "a rebuild starts afresh";
    EXPECT_TRUE(d->GetConfig(2, ItemTier::Type_1));
}

}  // namespace
