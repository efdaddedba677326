/*
 * Checks the level tables: importing them from CSV text, looking values up by level, and the two
 * assets that map a level to a mission text or a cut scene. The import tests write a small file
 * into the test's content folder, run the import on an asset that already holds rows, and compare
 * rows and log lines. One rule runs through them: the stored rows are replaced only when the file
 * yields at least one valid row. Later fixtures load whole assets, whose files are read during the
 * load, and compare the shipped table with its own files.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "gameplay/level/GameDataSO.h"
#include "gameplay/level/LevelEventSO.h"
#include "gameplay/level/LevelMissionSO.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Row = GameDataSO::PlayerDataPerLevel;

// Flattens the rows into plain vectors, which compare with == and print readably when a check
// fails.
std::vector<std::vector<int>> Rows(const GameDataSO& d) {
    std::vector<std::vector<int>> out;
    for (auto& r : d.playerDataConfig) out.push_back({r.Level, r.Exp, r.Damage});
    return out;
}

// Keeps the log order and filters by level, so a case can demand the exact list of warnings and
// also that no error came with them.
std::vector<std::string> Messages(const LogCapture& log, LogLevel level) {
    std::vector<std::string> out;
    for (auto& l : log.Lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

class GameDataSOTest : public testing_support::ContentFolderTest {
protected:
    // A table asset made in code, holding one stored row.
    GameDataSO* Table(const std::string& path) {
        auto* d = DataAsset::CreateInstance<GameDataSO>();
        d->playerDataConfig = {Row{1, 5, 1}};
        d->filePath = path;
        // The checks compare whole lists of messages, so only lines logged from here on may count.
        log().Clear();
        return d;
    }
    std::string Path(const std::string& rel) { return (contentDir() / rel).string(); }
};

TEST_F(GameDataSOTest, ImportKeepsValidRowsAndNamesEachBadLine) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file
        std::vector<std::vector<int>> rows;
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
    };
    const std::vector<std::vector<int>> stored{{1, 5, 1}};
    const std::vector<Case> cases = {
        {"bad field", "Level,Exp,Damage\n1,10,5\n2,x,6\n3,30,7\n", {{1, 10, 5}, {3, 30, 7}},
         {"Invalid data at line 3: 2,x,6"}, {}},
        {"fewer fields", "Level,Exp,Damage\n1,10\n2,20,6\n\n", {{2, 20, 6}},
         {"Invalid data at line 2: 1,10", "Invalid data at line 4: "}, {}},
        {"crlf", "Level,Exp,Damage\r\n1,10,5\r\n2,20,6\r\n", {{1, 10, 5}, {2, 20, 6}}, {}, {}},
        {"crlf bad line", "Level,Exp,Damage\r\n1,1.5,5\r\n2,20,6", {{2, 20, 6}}, {"Invalid data at line 2: 1,1.5,5"}, {}},
        {"signs, blanks, extra fields", "Level,Exp,Damage\n 1 , +10 ,\t-5 \n2,20,6,extra,7\n",
         {{1, 10, -5}, {2, 20, 6}}, {}, {}},
        {"header only", "Level,Exp,Damage\n", stored,
         {"No valid row in " + Path("tables/case.csv") + "; the stored rows are kept"}, {}},
        {"only bad lines", "Level,Exp,Damage\nx,y,z\n", stored,
         {"Invalid data at line 2: x,y,z", "No valid row in " + Path("tables/case.csv") + "; the stored rows are kept"},
         {}},
        {"empty file", "", stored, {"No valid row in " + Path("tables/case.csv") + "; the stored rows are kept"}, {}},
        {"missing file", std::nullopt, stored, {},
         {"Error reading CSV file: file not found: " + Path("tables/case.csv")}},
    };
    for (const auto& c : cases) {
        // The previous case's file must go first, or the case without a file would import the one
        // left behind.
        std::filesystem::remove(contentDir() / "tables/case.csv");
        if (c.file) WriteContent("tables/case.csv", *c.file);
        GameDataSO* d = Table("tables/case.csv");
        d->LoadDataFromCSV();
        EXPECT_EQ(Rows(*d), c.rows) << c.name;
        EXPECT_EQ(Messages(log(), LogLevel::Warning), c.warnings) << c.name;
        EXPECT_EQ(Messages(log(), LogLevel::Error), c.errors) << c.name;
    }
}

TEST_F(GameDataSOTest, AnEmptyPathKeepsTheRowsWithAWarning) {
    GameDataSO* d = Table("");
    d->LoadDataFromCSV();
    EXPECT_EQ(Rows(*d), (std::vector<std::vector<int>>{{1, 5, 1}}));
    EXPECT_EQ(Messages(log(), LogLevel::Warning), std::vector<std::string>{"File path is not set."});
}

TEST_F(GameDataSOTest, TheCoinTableImportsTwoFieldsTheSameWay) {
    // The row of level 2 has no amount and is dropped with a warning, while the extra 9 after 150
    // is ignored, leaving levels 1 and 3.
    WriteContent("tables/coins.csv", "Level,coinAmount\n1,50\n2\n3,150,9\n");
    auto* d = DataAsset::CreateInstance<GameDataSO>();
    d->coinDataPerLevels = {{1, 1}};
    d->fileCoinPath = "tables/coins.csv";
    log().Clear();
    d->LoadCoinDataFromCSV();
    ASSERT_EQ(d->coinDataPerLevels.size(), 2u);
    EXPECT_EQ(d->coinDataPerLevels[1].Level, 3);
    EXPECT_EQ(d->coinDataPerLevels[1].coinAmount, 150);
    EXPECT_EQ(Messages(log(), LogLevel::Warning), std::vector<std::string>{"Invalid data at line 3: 2"});
    WriteContent("tables/coins.csv", "Level,coinAmount\n");
    d->LoadCoinDataFromCSV();
    EXPECT_EQ(d->coinDataPerLevels.size(), 2u) << "a table with no valid row keeps the rows";
}

TEST_F(GameDataSOTest, LookupsUseTheRowOfTheLevelClampedToTheTable) {
    auto* d = DataAsset::CreateInstance<GameDataSO>();
    d->playerDataConfig = {Row{1, 10, 3}, Row{2, 20, 4}, Row{3, 30, 5}};
    // The coin table is one row shorter than the level table, so level 3 tells the two clamps
    // apart: experience 30 from row 3, but 100 coins from row 2.
    d->coinDataPerLevels = {{1, 50}, {2, 100}};
    struct Case {
        int level, exp, damage, coin;
    };
    // Levels below 1 read the first row and levels past the end the last one. The two extremes of
    // int guard against arithmetic that wraps before the clamp; the smallest is written as a
    // subtraction because 2147483648 does not fit an int.
    for (const Case& c : {Case{1, 10, 3, 50}, Case{2, 20, 4, 100}, Case{3, 30, 5, 100}, Case{5, 30, 5, 100},
                          Case{0, 10, 3, 50}, Case{-4, 10, 3, 50}, Case{2147483647, 30, 5, 100},
                          Case{-2147483647 - 1, 10, 3, 50}}) {
        EXPECT_EQ(d->GetExp(c.level), c.exp) << c.level;
        EXPECT_EQ(d->GetDamage(c.level), c.damage) << c.level;
        EXPECT_EQ(d->GetCoin(c.level), c.coin) << c.level;
    }
    log().Clear();
    auto* empty = DataAsset::CreateInstance<GameDataSO>();
    EXPECT_EQ(empty->GetExp(1), 0);
    EXPECT_EQ(empty->GetCoin(1), 0);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 2);
}

// A content copy: the asset reads its file when it loads.
class GameDataSOLoadTest : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        // The authored row has Exp 7 and the files of the tests never do, so a 7 after loading can
        // only come from the asset itself.
        WriteContent("resources/Table.json",
                     R"({ "type": "GameDataSO", "filePath": "tables/Level.csv",
                          "playerDataConfig": [ { "Level": 1, "Exp": 7, "Damage": 1 } ] })");
    }
};

TEST_F(GameDataSOLoadTest, LoadingTheAssetReadsItsFile) {
    WriteContent("tables/Level.csv", "Level,Exp,Damage\n1,10,2\n2,20,3\n");
    GameDataSO* d = Resources::Load<GameDataSO>("Table");
    ASSERT_TRUE(d);
    EXPECT_EQ(Rows(*d), (std::vector<std::vector<int>>{{1, 10, 2}, {2, 20, 3}}));
}

TEST_F(GameDataSOLoadTest, AHeaderOnlyFileKeepsTheAuthoredRows) {
    WriteContent("tables/Level.csv", "Level,Exp,Damage\r\n");
    GameDataSO* d = Resources::Load<GameDataSO>("Table");
    ASSERT_TRUE(d);
    EXPECT_EQ(Rows(*d), (std::vector<std::vector<int>>{{1, 7, 1}}));
    EXPECT_TRUE(log().Contains("No valid row in " + (contentDir() / "tables/Level.csv").string() +
                               "; the stored rows are kept"));
    EXPECT_EQ(d->GetExp(1), 7);
}

// The shipped table, copied: its authored rows (used where the file is absent) match its file.
class ShippedLevelTableTest : public testing_support::ContentFolderTest {
protected:
    static std::filesystem::path Shipped() { return std::filesystem::path(CAT_TESTS_DIR) / ".." / "content"; }
    void Prepare() override {
        std::filesystem::create_directories(contentDir() / "resources");
        // Only the asset is copied, not its tables, so loading it falls back to the rows written
        // in the asset.
        std::filesystem::copy_file(Shipped() / "resources/GameDataSO.json", contentDir() / "resources/GameDataSO.json");
    }
};

TEST_F(ShippedLevelTableTest, TheAuthoredRowsMatchTheFilesOfTenLevels) {
    GameDataSO* d = Resources::Load<GameDataSO>("GameDataSO");
    ASSERT_TRUE(d);
    EXPECT_TRUE(log().ContainsSubstring("Error reading CSV file: file not found: "));
    const auto authored = Rows(*d);
    std::vector<std::pair<int, int>> authoredCoins;
    for (auto& c : d->coinDataPerLevels) authoredCoins.push_back({c.Level, c.coinAmount});

    std::filesystem::copy(Shipped() / "tables", contentDir() / "tables");
    log().Clear();
    d->LoadDataFromCSV();
    d->LoadCoinDataFromCSV();
    // This check gives the next ones their meaning: a failed import would log something and keep
    // the authored rows, and the comparison would then pass without reading a file.
    EXPECT_EQ(log().Lines().size(), 0u);
    EXPECT_EQ(Rows(*d), authored);
    std::vector<std::pair<int, int>> fileCoins;
    for (auto& c : d->coinDataPerLevels) fileCoins.push_back({c.Level, c.coinAmount});
    EXPECT_EQ(fileCoins, authoredCoins);
    ASSERT_EQ(authored.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(authored[static_cast<size_t>(i)][0], i + 1);
        EXPECT_EQ(authored[static_cast<size_t>(i)][1], 10 * (i + 1));
    }
    EXPECT_EQ(authoredCoins.size(), 10u);
}

TEST_F(ShippedLevelTableTest, AHeaderOnlyFileKeepsTheAuthoredRowsWithAWarning) {
    WriteContent("tables/Level.csv", "Level,Exp,Damage\n");
    GameDataSO* d = Resources::Load<GameDataSO>("GameDataSO");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->playerDataConfig.size(), 10u);
    EXPECT_EQ(d->GetExp(3), 30);
    EXPECT_TRUE(log().Contains("No valid row in " + (contentDir() / "tables/Level.csv").string() +
                               "; the stored rows are kept"));
}

TEST(LevelMissionSO, TheFirstRangeHoldingTheLevelGivesTheText) {
    LevelMissionSO m;
    // Both ends of a range belong to it, so 3 fits both ranges and the earlier one wins; a level
    // outside both gives an empty text.
    m.missions = {{1, 3, "first"}, {3, 5, "second"}};
    EXPECT_EQ(m.GetMissionTextForLevel(3), "first");
    EXPECT_EQ(m.GetMissionTextForLevel(4), "second");
    EXPECT_EQ(m.GetMissionTextForLevel(6), "");
    EXPECT_EQ(m.GetMissionTextForLevel(0), "");
}

class LevelEventSOTest : public testing_support::EngineTest {};

TEST_F(LevelEventSOTest, TheFirstPairOfExactlyTheLevelGivesItsCutScene) {
    LevelEventSO e;
    EXPECT_EQ(e.GetCutSceneForLevel(1), nullptr);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // Level 2 is listed twice and gives the first object; 3 lies between two listed levels but
    // matches neither, so the result is null.
    e.levelCutScenePairs = {{2, a}, {2, b}, {4, b}};
    EXPECT_EQ(e.GetCutSceneForLevel(2), a);
    EXPECT_EQ(e.GetCutSceneForLevel(4), b);
    EXPECT_EQ(e.GetCutSceneForLevel(3), nullptr);
}

}  // namespace
