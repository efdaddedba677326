/*
 * Plays the skills in the real town from scripted input, in two ways. The fixture tests run in
 * process and watch each frame, which lets them check the moment a crate dies; the parameterized
 * test runs the game binary and judges it by its exit code, output and stored values. Both seed
 * the data folder with charges and a selected skill before the game starts, since the script only
 * walks and casts with what is already there.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/items/Item.h"
#include "gameplay/player/Player.h"
#include "gameplay/skills/BlackHole.h"
#include "gameplay/skills/Laze.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/TownFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path Script(const std::string& name) { return fs::path(CAT_TESTS_DIR) / "gameplay/skills" / name; }

// The cat in the shipped town at level 1 with one charge of a skill selected, driven by a
// scripted input file.
class SkillCatRunTest : public testing_support::ScriptedTownTest {
protected:
    // The charge and the selection are stored before the town starts, so that it comes up with
    // them. skillKey names the stored charge count and skill is the index of the selected option;
    // the two have to mean the same skill.
    void Start(const std::string& script, const std::string& skillKey, int skill) {
        testing_support::SeedInts(dataDir(), {{skillKey.c_str(), 1}, {"Current_Skill", skill}});
        StartTown(Script(script));
        cat_ = FindObjectOfType<Player>();
        ASSERT_TRUE(cat_);
        crate1_ = testing_support::FindNamed<Item>("Crate_1");
        crate2_ = testing_support::FindNamed<Item>("Crate_2");
        ASSERT_TRUE(crate1_ && crate2_);
    }
    Player* cat_ = nullptr;
    Item* crate1_ = nullptr;
    Item* crate2_ = nullptr;
};

TEST_F(SkillCatRunTest, TheBlackHoleCastBesideTwoCratesKillsBothAtItsEndAndNeverTheCat) {
    Start("blackhole_crates.json", "SkillAmount_Black_hole", 1);
    // Negative until a black hole is first seen active, which also serves below as the sign that
    // no cast has happened yet.
    float castAt = -1.f;
    while (Time::time() < 9.f) {
        Step();
        ASSERT_TRUE(cat_->gameObject()->activeSelf()) << "at " << Time::time();
        const bool cast = !SimplePool::GetAllUnitIsActive(PoolType::BlackHole).empty();
        if (cast && castAt < 0.f) castAt = Time::time();
        // Both crates must live until 0.05 s before the hole's 3 s are over, and before any cast
        // too. With a cast seen at 4.00 s they are alive up to 6.95 s and dead after 7.05 s;
        // between the two nothing is checked, as the end falls on a frame.
        if (castAt < 0.f || Time::time() < castAt + 3.f - 0.05f) {
            ASSERT_FALSE(crate1_->IsDead()) << "at " << Time::time();
            ASSERT_FALSE(crate2_->IsDead()) << "at " << Time::time();
        }
        if (castAt >= 0.f && Time::time() > castAt + 3.f + 0.05f) {
            ASSERT_TRUE(crate1_->IsDead()) << "at " << Time::time();
            ASSERT_TRUE(crate2_->IsDead()) << "at " << Time::time();
        }
    }
    // Without a cast the loop would only have shown that the crates stayed alive, so the cast
    // itself has to be confirmed.
    ASSERT_GE(castAt, 0.f) << "the black hole was cast";
    EXPECT_EQ(destroyed_.size(), 2u);
    EXPECT_GT(cat_->transform()->position().z, 10.f) << "the cat walked on past the crates";
}

TEST_F(SkillCatRunTest, TheBeamKillsTheCrateInTheFirstFrameItTouchesItAndEndsOnItsCollider) {
    Start("laze_crate.json", "SkillAmount_Laze", 2);
    BoxCollider* box = crate1_->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    // Taken while the crate still stands, because the beam kills it in the very frame that is
    // examined below.
    const Bounds onCrate = box->bounds();
    bool touched = false;
    while (Time::time() < 4.f && !touched) {
        Step();
        // Each eye has its own beam, so every active one is looked at, and those that reach the
        // crate in the same frame are all checked.
        for (GameUnit* unit : SimplePool::GetAllUnitIsActive(PoolType::Laze)) {
            LineRenderer* line = unit->GetComponent<LineRenderer>();
            ASSERT_TRUE(line);
            if (!line->enabled()) continue;
            Bounds grown = onCrate;
            // The beam ends right on the collider's surface, where rounding can put the point just
            // outside the box.
            grown.Expand(0.02f);
            if (!grown.Contains(line->GetPosition(1))) continue;
            touched = true;
            EXPECT_TRUE(crate1_->IsDead()) << "dead in the frame the beam first touches it";
            EXPECT_NEAR(line->GetPosition(1).z, onCrate.min().z, 0.02f) << "the beam ends on the crate's near face";
            // The eyes move a little with the body's pose after the beam's update.
            EXPECT_LT(Vector3::Distance(line->GetPosition(0), unit->transform()->position()), 0.05f)
                << "the beam starts at its eye";
        }
    }
    EXPECT_TRUE(touched) << "a beam reached the crate";
    // The order matters: the related Crate_2 is reported before Crate_1, the crate that the beam
    // struck.
    EXPECT_EQ(destroyed_, (std::vector<std::string>{"Crate_2", "Crate_1"}));
}

// The headless runs: a data folder seeded with charges and the selected skill, a scripted file.
struct SkillRun {
    const char* name;
    const char* script;
    const char* key;
    // Stored before the run; it has to be at least 1, as the run must end with exactly one fewer.
    int charges;
    // Index of the selected option, stored before the run and expected again in the logged event.
    int skill;
    bool hits;     // the skill hits (the black hole's kills are no hits)
    bool walksOn;  // the script walks the cat on after the cast: its summary position is past the crates
};

class SkillHeadlessRun : public testing::TestWithParam<SkillRun> {};

TEST_P(SkillHeadlessRun, ACastSpendsACharge_LogsTheSkill_HitsAndStoresTheExperience) {
    const SkillRun& run = GetParam();
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    {
        // The inner block ends this store's life before the game process opens the same folder.
        PrefsStore store(data);
        store.SetInt(run.key, run.charges);
        store.SetInt("Current_Skill", run.skill);
    }
    testing_support::GameRun r = testing_support::RunGame(
        "--headless --scene BaseScene --seconds 20 --data-dir " + testing_support::Quote(data.string()) + " --input " +
        testing_support::Quote(Script(run.script).string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int left = -1;
    int xp = -1;
    {
        // A fresh store reads what the game wrote. The fallback of -1 sets a missing key apart
        // from a real 0, which is the right result when the single charge was spent.
        PrefsStore store(data);
        left = store.GetInt(run.key, -1);
        xp = store.GetInt("XP", -1);
    }
    EXPECT_EQ(left, run.charges - 1);
    // The whole text up to the closing arrow is matched, so a longer number that begins with the
    // same digit does not pass.
    EXPECT_NE(r.output.find("LogEvent user_select_skill- Key = USER_Select_Skill -  Value =" +
                            std::to_string(run.skill) + " <=="),
              std::string::npos)
        << r.output;
    if (run.hits) {
        EXPECT_GE(testing_support::CountOccurrences(r.output, "Item -> OnHit"), 1) << r.output;
    }
    const int expected = 4 + 4;  // Crate_1 and its related Crate_2: level 1, Type_1 of the item table
    EXPECT_EQ(xp, expected);
    EXPECT_NE(r.Summary().find(" xp=" + std::to_string(expected)), std::string::npos) << r.Summary();
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    if (run.walksOn) {
        const std::string summary = r.Summary();
        // The position is parsed from the summary text, and all three numbers have to be read
        // before z is trusted.
        const size_t at = summary.find(" cat=");
        ASSERT_NE(at, std::string::npos) << summary;
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(summary.c_str() + at, " cat=%f,%f,%f", &x, &y, &z), 3) << summary;
        EXPECT_GT(z, 10.f) << "from its start at z -2, past the crates: " << summary;
    }
}

// Grenade starts with 2 charges and must keep 1, while the other two go from 1 to 0. The function
// at the end names each case after its skill, so the names must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Skills, SkillHeadlessRun,
    testing::Values(SkillRun{"Grenade", "grenade_crate.json", "SkillAmount_Grenade", 2, 0, true, false},
                    SkillRun{"BlackHole", "blackhole_crates.json", "SkillAmount_Black_hole", 1, 1, false, true},
                    SkillRun{"Laze", "laze_crate.json", "SkillAmount_Laze", 1, 2, true, false}),
    [](const testing::TestParamInfo<SkillRun>& info) { return std::string(info.param.name); });

}  // namespace
