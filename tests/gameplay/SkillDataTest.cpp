/*
 * Checks the shipped skill asset and the charge counts kept beside it in Prefs. Each test loads
 * the asset through the fixture's engine and expects charges to start at zero. Changes made
 * through the asset are then compared with both its in-memory amounts and the stored keys.
 */
#include <set>
#include <stdexcept>

#include "engine/content/Resources.h"
#include "engine/storage/Prefs.h"
#include "gameplay/data/SkillData.h"
#include "support/EngineFixture.h"

using namespace engine;

class SkillDataTest : public testing_support::EngineTest {
protected:
    SkillData* Data() { return Resources::Load<SkillData>("SkillData"); }
};

TEST_F(SkillDataTest, TheAssetHoldsTheSixSkillsInOrderWithTheirKeys) {
    SkillData* d = Data();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->SkillCount(), 6);
    const char* keys[] = {"SkillAmount_Grenade", "SkillAmount_Black_hole", "SkillAmount_Laze",
                          "SkillAmount_Fire",    "SkillAmount_Tornado",    "SkillAmount_Bug"};
    for (int i = 0; i < 6; ++i) {
        // A skill's position must equal its enum value, because callers use either one to reach
        // it.
        EXPECT_EQ(static_cast<int>(d->GetSkillDetail(i)->skillType), i);
        EXPECT_EQ(d->GetSkillDetail(i)->Key(), keys[i]);
    }
}

TEST_F(SkillDataTest, ChargesAreStoredAtOnceAndLoadedBack) {
    SkillData* d = Data();
    // The int overload takes the amount first and the index second, while the SkillType overload
    // takes the skill first. Here index 1 gets 3 and then -1, which leaves 2.
    d->AddSkillAmount(3, 1);
    d->AddSkillAmount(SkillType::Bug, 2);
    d->AddSkillAmount(-1, 1);
    EXPECT_EQ(Prefs::GetInt("SkillAmount_Black_hole"), 2);
    EXPECT_EQ(Prefs::GetInt("SkillAmount_Bug"), 2);
    // Changes memory alone, so the 2 read after loading can only come from the store.
    d->GetSkillDetail(1)->amount = 0;
    d->LoadAllSkills();
    EXPECT_EQ(d->GetCurrentSkillAmount(1), 2);
    EXPECT_EQ(d->GetCurrentSkillAmount(0), 0) << "absent keys load 0";
}

TEST_F(SkillDataTest, HackFullSkillTopsUpOnlyEmptySkills) {
    SkillData* d = Data();
    d->AddSkillAmount(5, 0);
    // Shows that the top-up adds 99 rather than setting it: -2 becomes 97 and 0 becomes 99, while
    // skill 0 keeps its 5.
    d->AddSkillAmount(-2, 3);
    d->HackFullSkill();
    EXPECT_EQ(d->GetCurrentSkillAmount(0), 5);
    EXPECT_EQ(d->GetCurrentSkillAmount(3), 97);
    EXPECT_EQ(d->GetCurrentSkillAmount(5), 99);
    EXPECT_EQ(Prefs::GetInt("SkillAmount_Bug"), 99);
}

TEST_F(SkillDataTest, BadIndicesAreRefused) {
    SkillData* d = Data();
    // A bad SkillType throws, whereas a bad int index is logged and ignored.
    EXPECT_THROW(d->AddSkillAmount(static_cast<SkillType>(6), 1), std::out_of_range);
    EXPECT_THROW(d->AddSkillAmount(static_cast<SkillType>(-1), 1), std::out_of_range);
    d->AddSkillAmount(1, 9);
    EXPECT_TRUE(log().ContainsSubstring("no skill at index 9"));
    EXPECT_EQ(d->GetSkillDetail(9), nullptr);
    EXPECT_EQ(d->GetCurrentSkillAmount(-1), 0);
}

TEST_F(SkillDataTest, RandomPicksCoverTheOthers) {
    SkillData* d = Data();
    SkillDetail* except = d->GetSkillDetail(2);
    std::set<SkillDetail*> seen, seenAll;
    // With even odds, the chance that 300 draws miss a given one of five skills is 0.8^300, about
    // 1e-29.
    for (int i = 0; i < 300; ++i) {
        SkillDetail* p = d->GetRandomUnownedSkillExcept(except);
        ASSERT_TRUE(p);
        EXPECT_NE(p, except);
        seen.insert(p);
        seenAll.insert(d->GetRandomUnownedSkill());
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seenAll.size(), 6u);
    // Still five after 300 rounds, so repeated picks don't make the list grow.
    EXPECT_EQ(d->unownedSkills.size(), 5u);
    SkillData empty;
    EXPECT_EQ(empty.GetRandomUnownedSkill(), nullptr);
    EXPECT_EQ(empty.GetRandomUnownedSkillExcept(nullptr), nullptr);
}
