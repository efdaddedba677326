/*
 * Tests small static helpers: random picks, shuffling, enum numbering, rounding, colours and
 * layers. Results that depend on chance are not compared with fixed values; the tests check what
 * must hold for any draw, such as size, membership or the absence of duplicates, or repeat the
 * draw until every outcome should have come up. Odd input such as empty lists, negative counts and
 * unknown layer names must give a defined result, in some cases with a log line.
 */
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/ColorExtensions.h"
#include "foundation/core/Constants.h"
#include "foundation/core/GameUtilities.h"
#include "foundation/core/HatType.h"
#include "foundation/pools/PoolType.h"
#include "foundation/core/PrimitiveExtensions.h"
#include "support/EngineFixture.h"

using namespace engine;
using CatUtilities::GameUtilities;

// Adds nothing of its own; the tests need the fixture's running engine for objects, layer names
// and the log.
class GameUtilitiesTest : public testing_support::EngineTest {};

TEST_F(GameUtilitiesTest, ChanceAtTheEdgesIsCertain) {
    for (int n : {1, 2, 7, 100}) {
        // One draw could be right by luck, so each edge is tried 50 times: 0 out of n never
        // happens, n out of n always does.
        for (int i = 0; i < 50; ++i) {
            EXPECT_FALSE(GameUtilities::Chance(0, n)) << n;
            EXPECT_TRUE(GameUtilities::Chance(n, n)) << n;
        }
    }
}

TEST_F(GameUtilitiesTest, SortOrderReturnsAShuffledPrefixAndLeavesItsInputAlone) {
    const std::vector<int> input{1, 2, 3, 4, 5};
    struct Case {
        int amount;
        size_t expected;
    };
    // The amount is held to the list's size: 9 of 5 gives all 5, and -1 gives an empty list.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{9, 5}, Case{-1, 0}}) {
        auto out = GameUtilities::SortOrder(input, c.amount);
        EXPECT_EQ(out.size(), c.expected) << c.amount;
        // A set drops repeats, so equal sizes mean that no element was picked twice.
        std::set<int> unique(out.begin(), out.end());
        EXPECT_EQ(unique.size(), out.size()) << "no element twice";
        for (int v : out) EXPECT_TRUE(v >= 1 && v <= 5);
    }
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(GameUtilitiesTest, PickersOfEmptyListsGiveTheDefault) {
    EXPECT_EQ(GameUtilities::RandomInList(std::vector<GameObject*>{}), nullptr);
    EXPECT_EQ(GameUtilities::RandomInList(std::vector<int>{}), 0);
    EXPECT_EQ(GameUtilities::GetLastPositionFromList(std::vector<int>{}), 0);
    EXPECT_EQ(GameUtilities::GetLastPositionFromList(std::vector<int>{4, 8}), 8);
    // These two read past the end of an empty list otherwise; they log and give the default.
    EXPECT_EQ(GameUtilities::GetRandomEnumValue(std::vector<CatUtilities::HatType>{}), CatUtilities::HatType{});
    EXPECT_TRUE(log().ContainsSubstring("GetRandomEnumValue: the list is empty"));
    EXPECT_EQ(GameUtilities::RandomInMember(std::vector<std::string>{}), "");
    EXPECT_TRUE(log().ContainsSubstring("RandomInMember: the list is empty"));
    // With one element there is only one possible pick, so the result can be compared exactly.
    EXPECT_EQ(GameUtilities::RandomInMember(std::vector<int>{7}), 7);
}

TEST_F(GameUtilitiesTest, RandomEnumValueDrawsOnlyDeclaredMembers) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        auto hat = GameUtilities::RandomEnumValue<CatUtilities::HatType>();
        // Catches a draw that lands on a number no member has.
        EXPECT_TRUE(EnumIsDefined(hat)) << static_cast<int>(hat);
        seen.insert(static_cast<int>(hat));
    }
    // Only declared members got this far, so equal counts mean each of them was drawn at least
    // once in the 400 tries.
    EXPECT_EQ(seen.size(), EnumValues<CatUtilities::HatType>().size()) << "every member can come up";
}

// Skins and hats are turned into pool types by a plain cast, which goes by number alone. Comparing
// the names after the cast catches a member that was renumbered or inserted in only one of the
// enums. HAT_None is left out of the loop because its pool twin is called None, and is compared by
// value below.
TEST_F(GameUtilitiesTest, SkinsHatsAndCarsShareTheirPoolNumbers) {
    for (auto skin : EnumValues<CatUtilities::CatSkinType>())
        EXPECT_EQ(EnumName(static_cast<PoolType>(skin)), EnumName(skin));
    for (auto hat : EnumValues<CatUtilities::HatType>()) {
        if (hat != CatUtilities::HatType::HAT_None) {
            EXPECT_EQ(EnumName(static_cast<PoolType>(hat)), EnumName(hat));
        }
    }
    EXPECT_EQ(static_cast<PoolType>(CatUtilities::HatType::HAT_None), PoolType::None);
    // Pins the member count, so adding a pool type means updating this number too.
    EXPECT_EQ(EnumValues<PoolType>().size(), 58u);
}

// The second number says how many trailing digits become zero: 1234 with 2 gives 12 * 100 = 1200.
// Negative values move toward zero, so -1234 gives -1200 and not -1300. A negative digit count
// gives 0, and so does a power of ten larger than the value; 10 already exceeds the range of int,
// and 400 that of double.
TEST_F(GameUtilitiesTest, FloorToCutsTowardZero) {
    struct Case {
        int value, digit, expected;
    };
    for (Case c : {Case{1234, 2, 1200}, Case{-1234, 2, -1200}, Case{99, 2, 0}, Case{1234, 0, 1234}, Case{5, -1, 0},
                   Case{std::numeric_limits<int>::min(), 10, 0}, Case{-7, 400, 0}})
        EXPECT_EQ(PrimitiveExtensions::FloorTo(c.value, c.digit), c.expected) << c.value << " " << c.digit;
}

TEST_F(GameUtilitiesTest, WithAlphaKeepsTheColour) {
    Color c = ColorExtensions::WithAlpha(Color(0.1f, 0.2f, 0.3f, 1.f), 0.25f);
    EXPECT_FLOAT_EQ(c.r, 0.1f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST_F(GameUtilitiesTest, SetLayerReachesEveryDescendantOnlyWhenAsked) {
    // Body is inactive and has a child of its own, so the recursive call must pass through
    // inactive objects and reach more than one level down.
    GameObject* cat = LoadOne(R"({ "objects": [ { "name": "Cat", "children": [
        { "name": "Body", "active": false, "children": [ { "name": "Hat" } ] }, { "name": "Tail" } ] } ] })");
    const int ignore = LayerMask::NameToLayer(CatUtilities::Constants::Layer_CameraIgnore);
    const int player = LayerMask::NameToLayer(CatUtilities::Constants::Layer_Player);
    // A negative index would mean the project does not know the layer name, and the comparisons
    // below would prove nothing.
    ASSERT_GE(ignore, 0);
    ASSERT_GE(player, 0);
    GameUtilities::SetLayer(cat, CatUtilities::Constants::Layer_Player, false);
    EXPECT_EQ(cat->layer(), player);
    // Without the recursive flag the child keeps layer 0.
    EXPECT_EQ(cat->transform()->Find("Tail")->gameObject()->layer(), 0);

    GameUtilities::SetLayer(cat, CatUtilities::Constants::Layer_CameraIgnore, true);
    cat->ForEachInHierarchy([&](GameObject* go) { EXPECT_EQ(go->layer(), ignore) << go->name(); });
}

TEST_F(GameUtilitiesTest, SetLayerWithAnUnknownNameLogsAndChangesNothing) {
    GameObject* cat = GameObject::Create("Cat");
    // Starts on a layer other than 0, so a failed lookup that reset the object to the default
    // layer would be noticed.
    cat->SetLayer(3);
    GameUtilities::SetLayer(cat, "Lava", true);
    EXPECT_TRUE(log().Contains("Layer \"Lava\" does not exist."));
    EXPECT_EQ(cat->layer(), 3);
}

TEST_F(GameUtilitiesTest, RandomizePositionInArrayPermutesThePositions) {
    std::vector<Transform*> ts;
    std::multiset<float> before;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("P" + std::to_string(i));
        go->transform()->SetPosition(Vector3(static_cast<float>(i), 0.f, 0.f));
        ts.push_back(go->transform());
        before.insert(static_cast<float>(i));
    }
    GameUtilities::RandomizePositionInArray(ts);
    // A multiset ignores the order but counts repeats, so the comparison fails if a position is
    // lost or given to two objects, whatever the shuffle was.
    std::multiset<float> after;
    for (auto* t : ts) after.insert(t->position().x);
    EXPECT_EQ(before, after);
    GameUtilities::RandomizePositionInArray({});  // nothing to do, nothing drawn
}

TEST_F(GameUtilitiesTest, ActiveOneObjectRandomLeavesExactlyOneActive) {
    std::vector<GameObject*> objs;
    for (int i = 0; i < 4; ++i) objs.push_back(GameObject::Create("O" + std::to_string(i)));
    GameUtilities::ActiveOneObjectRandom(objs);
    // Which object stays active is left to chance, so only the number of active ones is checked.
    EXPECT_EQ(std::count_if(objs.begin(), objs.end(), [](GameObject* g) { return g->activeSelf(); }), 1);
}
