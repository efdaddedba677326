/*
 * Checks the bot name list, and then the town's cats from spawning to removal. TownCatsTest loads
 * BaseScene on stored progress and keeps pointers to the level manager, the game manager and the
 * one NavMeshManager; the tests raise level events or change the game state, step the engine, and
 * compare the current area, the list of cats and the pool. SecondAreaTest reaches the second area
 * through scripted input instead, and the last test repeats that run from the command line and
 * reads its summary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/pools/SimplePool.h"
#include "foundation/state/GameManager.h"
#include "gameplay/bots/CatBot.h"
#include "gameplay/bots/NameUtilities.h"
#include "gameplay/bots/NavMeshManager.h"
#include "gameplay/bots/PassiveBotAttackState.h"
#include "gameplay/bots/PassiveBotIdleState.h"
#include "gameplay/bots/PassiveBotPatrolState.h"
#include "gameplay/items/Item.h"
#include "gameplay/skills/ThrowFlame.h"
#include "gameplay/level/HalloweenEvent.h"
#include "gameplay/level/HalloweenTrggier.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/TownFixture.h"

using namespace engine;

namespace {

using NamesTest = testing_support::EngineTest;

// The counts fit together: 76 distinct names, 6 of them listed twice and 70 once, give 70 + 12 =
// 82 entries. Changing the list means updating all three numbers.
TEST_F(NamesTest, EightyTwoShortLatinNamesSeventySixDistinctSixTwice) {
    const auto& names = NameUtilities::Names();
    ASSERT_EQ(names.size(), 82u);
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 76u);
    int twice = 0;
    for (const auto& n : distinct) {
        auto c = std::count(names.begin(), names.end(), n);
        EXPECT_LE(c, 2) << n;
        if (c == 2) ++twice;
    }
    EXPECT_EQ(twice, 6);
    for (const auto& n : names) {
        EXPECT_GE(n.size(), 2u) << n;
        EXPECT_LE(n.size(), 10u) << n;
        for (char ch : n) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) << n;
    }
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(distinct.count(NameUtilities::GetRandomName()));
}

TEST_F(NamesTest, GetNamesIsAShuffledPrefixThatRepeatsWithTheSeed) {
    Random::InitState(7);
    // Asking for 200 names, more than the 82 there are, must return the whole list and not repeat
    // names to fill up.
    auto first = NameUtilities::GetNames(200);
    auto sorted = first, all = NameUtilities::Names();
    std::sort(sorted.begin(), sorted.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all);  // every entry, twins included, once each
    EXPECT_NE(first, NameUtilities::Names());
    Random::InitState(7);
    // Equality with the first five of the long result shows that the order depends on the seed and
    // not on how many names are asked for.
    auto again = NameUtilities::GetNames(5);
    EXPECT_EQ(again, std::vector<std::string>(first.begin(), first.begin() + 5));
    EXPECT_TRUE(NameUtilities::GetNames(0).empty());
    EXPECT_TRUE(NameUtilities::GetNames(-3).empty());
}

// The shipped town on stored progress of `level`, with the cat held still.
class TownCatsTest : public testing_support::EngineTest {
protected:
    int storedLevel = 1;

    void PrepareData(const std::filesystem::path& folder) override {
        PrefsStore store(folder);
        store.SetInt("Level", storedLevel);
        store.SetInt("XP", 0);
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        levels = LevelManager::TryGetInstance();
        gm = GameManager::TryGetInstance();
        auto managers = FindObjectsOfType<NavMeshManager>();
        // The fixture uses managers[0] for everything that follows, so a second NavMeshManager in
        // the scene must stop the setup.
        ASSERT_TRUE(levels && gm && managers.size() == 1u);
        manager = managers[0];
        levels->Player()->SetEnabled(false);
    }

    // Empty references in the controller's list are skipped, so the sizes compared in the tests
    // count cats that still exist.
    std::vector<PassiveBot*> Cats() const {
        std::vector<PassiveBot*> out;
        for (auto& b : manager->passiveBotsController->passiveBots)
            if (PassiveBot* p = b.Get()) out.push_back(p);
        return out;
    }
    static NavMeshAgent* AgentOf(PassiveBot* b) { return b->gameObject()->GetComponent<NavMeshAgent>(); }
    // Null while no area is current, which is the state after a despawn, when the index is -1.
    NavMeshSurface* AreaSurface() const {
        return manager->currentNavMesh ? manager->currentNavMesh->gameObject()->GetComponent<NavMeshSurface>() : nullptr;
    }
    // Every cat is active and, once its agent is on, stands on the current area's mesh.
    void ExpectCatsOnTheArea(size_t count) {
        auto cats = Cats();
        ASSERT_EQ(cats.size(), count);
        NavMeshSurface* surface = AreaSurface();
        ASSERT_TRUE(surface);
        for (PassiveBot* c : cats) {
            EXPECT_TRUE(c->gameObject()->activeInHierarchy());
            NavMeshAgent* a = AgentOf(c);
            ASSERT_TRUE(a);
            // An idle cat has its agent switched off, so the surface is compared for enabled
            // agents alone. The position check below covers both cases.
            if (a->enabled()) { EXPECT_EQ(a->navMeshSurface(), surface) << c->gameObject()->name() << " " << (a->navMeshSurface() ? a->navMeshSurface()->gameObject()->name() : std::string("none")) << " at " << c->transform()->position().x << "," << c->transform()->position().y << "," << c->transform()->position().z; }
            EXPECT_TRUE(surface->WorldVolume().Contains(c->transform()->position()));
        }
    }

    LevelManager* levels = nullptr;
    GameManager* gm = nullptr;
    NavMeshManager* manager = nullptr;
};

TEST_F(TownCatsTest, TheTownStartsWithTenCatsOnTheFirstArea) {
    EXPECT_EQ(manager->currentNavMeshIndex, 0);
    ExpectCatsOnTheArea(10);
    for (PassiveBot* c : Cats()) {
        auto* cat = dynamic_cast<CatBot*>(c);
        ASSERT_TRUE(cat);
        EXPECT_FALSE(cat->nameText->text().empty());
        ASSERT_TRUE(cat->currentSkin);
        // The two type fields are compared by their numeric values, so the skin a cat wears must
        // be the one its own type asks for.
        EXPECT_EQ(static_cast<int>(cat->currentSkin->poolType), static_cast<int>(cat->catSkinType));
        EXPECT_TRUE(cat->anim);
        EXPECT_FLOAT_EQ(cat->FinalSpeed(), cat->botDataSO->moveSpeed);
        // Started in Patrol; a short first walk may already have ended.
        const std::string& s = c->currentStateName;
        EXPECT_TRUE(s == "PassiveBotPatrolState" || s == "PassiveBotIdleState" || s == "PassiveBotAttackState") << s;
        // The agent is off exactly while the cat is idle; patrolling and attacking cats keep it
        // on.
        EXPECT_EQ(AgentOf(c)->enabled(), s != "PassiveBotIdleState") << s;
    }
}

TEST_F(TownCatsTest, TheLevelRowsDecideTheAreaAndItsCats) {
    // The pointers of the first cats are kept so that later checks can tell the same cats from ten
    // others.
    auto first = Cats();
    NavMeshController* firstArea = manager->currentNavMesh.Get();
    NavMeshSurface* firstSurface = AreaSurface();

    levels->SetUpNewLevel->RaiseEvent(3);  // the same row: nothing changes
    Step();
    EXPECT_EQ(manager->currentNavMeshIndex, 0);
    EXPECT_EQ(manager->currentNavMesh.Get(), firstArea);
    // Pointer equality in the same order: the cats were left alone, not despawned and replaced by
    // an equal number.
    EXPECT_EQ(Cats(), first);

    levels->SetUpNewLevel->RaiseEvent(5);  // a new row: ten new cats on the new area
    Step();
    EXPECT_EQ(manager->currentNavMeshIndex, 1);
    ASSERT_TRUE(manager->currentNavMesh);
    EXPECT_NE(AreaSurface(), firstSurface);
    ExpectCatsOnTheArea(10);
    // Reading the old pointers is possible because replaced cats are switched off and kept, not
    // destroyed.
    for (PassiveBot* old : first) EXPECT_FALSE(old->gameObject()->activeSelf());
    for (PassiveBot* c : Cats()) EXPECT_EQ(std::count(first.begin(), first.end(), c), 0) << "a new cat";
    // The pool is asked as well as the controller. A cat of the first area that stayed active
    // would make this 20 or something between, even with a correct controller list.
    EXPECT_EQ(SimplePool::GetAllUnitIsActive(PoolType::Cat_Bot).size(), 10u);
    // Agents are watched for a further 60 frames, because an agent that is switched on again after
    // idling has to join the new area's surface, not the old one.
    for (int i = 0; i < 60; ++i) {
        Step();
        for (PassiveBot* c : Cats())
            if (AgentOf(c)->enabled()) { ASSERT_EQ(AgentOf(c)->navMeshSurface(), AreaSurface()); }
    }

    auto second = Cats();
    levels->SetUpNewLevel->RaiseEvent(150);  // outside every row: unchanged
    Step();
    EXPECT_EQ(manager->currentNavMeshIndex, 1);
    EXPECT_EQ(Cats(), second);

    // The despawn must clear four things together: the index, the area reference, the controller's
    // list and the active cats in the pool.
    levels->DespawnAllObject->RaiseEvent();
    Step();
    EXPECT_EQ(manager->currentNavMeshIndex, -1);
    EXPECT_FALSE(manager->currentNavMesh);
    EXPECT_TRUE(Cats().empty());
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::Cat_Bot).empty());

    // Returning to row 0 also shows that the levels 5 and 150 raised above were not taken as
    // stored progress.
    manager->OnInitEvent->RaiseEvent();  // back in the town at stored level 1
    Step();
    EXPECT_EQ(manager->currentNavMeshIndex, 0);
    ExpectCatsOnTheArea(10);
}

TEST_F(TownCatsTest, OverlappingRowsTakeTheFirstAndGapsFindNone) {
    NavMeshManager m;
    // Each row is a first level, a last level and an area left empty here, since the lookup needs
    // only the bounds. Rows 0 and 1 overlap at levels 3 to 5, and level 9 belongs to no row.
    m.navMeshByLevels = {{1, 5, {}}, {3, 8, {}}, {10, 12, {}}};
    // Pairs of level and expected row. Both bounds belong to a row, so 1 and 5 give row 0, 8 gives
    // row 1 and 12 gives row 2. Level 3 fits rows 0 and 1 and takes the first; 6 is past row 0 and
    // takes row 1; 0, 9 and 13 give -1.
    const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {3, 0}, {5, 0}, {6, 1}, {8, 1}, {9, -1}, {12, 2}, {13, -1}};
    for (auto [level, row] : cases) EXPECT_EQ(m.FindNavMeshIndexForLevel(level), row) << level;
}

// One cat's states over time, in GamePlay and in the other states.
TEST_F(TownCatsTest, ACatPatrolsThenIdlesOrAttacksForTheirTimesInEveryGameState) {
    PassiveBot* cat = Cats().front();
    struct Entry {
        std::string state;
        float at;
    };
    // Each entry holds a state and the time it was noted. The list opens with the state the cat is
    // in now, because the callback reports later changes only.
    std::vector<Entry> seen{{cat->currentStateName, Time::time()}};
    cat->OnStateChanged.Add([&](std::string s) { seen.push_back({s, Time::time()}); });
    const GameState phases[] = {GameState::GamePlay, GameState::LevelUp, GameState::CutScene, GameState::LoseGame};
    std::vector<size_t> changesAtPhaseEnd;
    for (GameState phase : phases) {
        gm->ChangeState(phase);
        // The checks below allow no state more than about 5 s, so 15 s in any phase must bring at
        // least one change.
        StepSeconds(15.f);
        changesAtPhaseEnd.push_back(seen.size());
    }
    // The count after GamePlay is the base; each later phase must have added entries to it, or the
    // cat stood frozen in that game state.
    for (size_t i = 1; i < changesAtPhaseEnd.size(); ++i)
        EXPECT_GT(changesAtPhaseEnd[i], changesAtPhaseEnd[i - 1]) << "the cat still steps in phase " << i;
    // Changes are noticed once a frame, so a measured time can miss the set one by a frame at
    // either end. Two frames allow about 0.033 s.
    const float frame = 1.f / 60.f;
    bool sawIdle = false, sawAttack = false;
    // A state's length is the gap to the next entry, so the last entry, which has not ended yet,
    // is left out.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        const std::string& s = seen[i].state;
        const std::string& next = seen[i + 1].state;
        float lasted = seen[i + 1].at - seen[i].at;
        SCOPED_TRACE(s + " then " + next);
        if (s == "PassiveBotPatrolState") {
            EXPECT_TRUE(next == "PassiveBotIdleState" || next == "PassiveBotAttackState");
            // Patrol has an upper limit and no lower one, since a short walk may end it early.
            EXPECT_LE(lasted, 5.f + 2 * frame);
        } else if (s == "PassiveBotIdleState") {
            sawIdle = true;
            EXPECT_EQ(next, "PassiveBotPatrolState");
            EXPECT_GE(lasted, 3.f - 2 * frame);
            EXPECT_LE(lasted, 5.f + 2 * frame);
        } else if (s == "PassiveBotAttackState") {
            sawAttack = true;
            EXPECT_EQ(next, "PassiveBotIdleState");
            EXPECT_NEAR(lasted, 2.f, 2 * frame);
        } else {
            ADD_FAILURE() << "unexpected state " << s;
        }
    }
    // The loop checks only the states it meets. Without these two lines the test could pass on a
    // cat that never idled or never attacked.
    EXPECT_TRUE(sawIdle);
    EXPECT_TRUE(sawAttack);
}

TEST_F(TownCatsTest, UseSkillCastsHarmlessEffectsOnlyInGamePlay) {
    auto* cat = dynamic_cast<CatBot*>(Cats().front());
    ASSERT_TRUE(cat);
    // Counts the active flames and laser beams as a pair, so one comparison covers both kinds of
    // effect.
    auto effects = [] {
        return std::make_pair(SimplePool::GetAllUnitIsActive(PoolType::ThrowFlame).size(),
                              SimplePool::GetAllUnitIsActive(PoolType::Laze).size());
    };
    const auto before = effects();
    for (GameState s : {GameState::LevelUp, GameState::CutScene, GameState::LoseGame, GameState::Shop}) {
        gm->ChangeState(s);
        cat->UseSkill();
        EXPECT_EQ(effects(), before);
    }
    gm->ChangeState(GameState::GamePlay);
    bool flame = false, beams = false;
    // One call casts one of the two effects, and which one varies, so the loop runs until both
    // have been seen and gives up after 12 casts.
    for (int i = 0; i < 12 && !(flame && beams); ++i) {
        const auto was = effects();
        cat->UseSkill();
        const auto now = effects();
        // The counts are unsigned and nothing steps between the two readings. Were a count to
        // fall, the difference would wrap to a huge number and fail the check below.
        size_t flames = now.first - was.first, lasers = now.second - was.second;
        EXPECT_TRUE((flames == 1 && lasers == 0) || (flames == 0 && lasers == 2)) << flames << " " << lasers;
        flame |= flames == 1;
        beams |= lasers == 2;
        StepSeconds(3.f);  // the effects end and go back
    }
    EXPECT_TRUE(flame);
    EXPECT_TRUE(beams);

    // A crate standing in the cat's effects keeps its health; a flame that may hit, cast from
    // the same point, does not leave it so.
    GameObject* crateObj = GameObject::Find("Crate_1");
    ASSERT_TRUE(crateObj);
    auto* crate = crateObj->GetComponent<Item>();
    ASSERT_TRUE(crate);
    // The state is dropped and the movement stopped before the cat is placed; otherwise its patrol
    // could walk it away from the crate during the seconds that follow.
    cat->ChangeState(nullptr);
    cat->OnMoveStop();
    const Vector3 at = crateObj->transform()->position();
    // Unrotated, the cat stands 1.2 units short of the crate along z and on the same x.
    cat->transform()->SetPositionAndRotation({at.x, 0.f, at.z - 1.2f}, Quaternion::identity());
    Step();
    const float health = crate->currentHealth();
    // A crate already at zero could not lose health, and the final comparison would have nothing
    // to show.
    ASSERT_GT(health, 0.f);
    for (int i = 0; i < 6; ++i) {
        cat->UseSkill();
        StepSeconds(1.f);
    }
    EXPECT_FLOAT_EQ(crate->currentHealth(), health);
    Transform* mouth = cat->currentSkin->GetThrowFlamePoint();
    ASSERT_TRUE(mouth);
    // This is the control for the check above: unchanged health could also mean that the effects
    // missed the crate. A flame from the same point, initialised with true, has to lower it. If
    // the pool hands out nothing, no damage is done and the last check fails.
    if (ThrowFlame* hot = SimplePool::Spawn<ThrowFlame>(PoolType::ThrowFlame, mouth)) hot->OnInit(true);
    StepSeconds(1.f);
    EXPECT_LT(crate->currentHealth(), health) << "the flame's volume reaches the crate";
}

// Level 3 one experience short of level 4: the scripted crate kill and claim move the town
// to the second area; the Halloween world removes area and cats, and the way back brings the
// second area back with ten cats.
class SecondAreaTest : public TownCatsTest {
protected:
    SecondAreaTest() { storedLevel = 3; }
    void PrepareData(const std::filesystem::path& folder) override {
        PrefsStore store(folder);
        store.SetInt("Level", 3);
        store.SetInt("XP", 29);
    }
    // Calls EngineTest::SetUp directly and skips the one of TownCatsTest, for two reasons. The
    // input script and the remote configuration have to be in place before BaseScene loads, and
    // the player must stay enabled, because here the script moves the cat.
    void SetUp() override {
        std::string error;
        testing_support::EngineTest::SetUp();
        ASSERT_TRUE(eng().Module<ScriptedInput>().LoadFile(LevelUpScript(), error)) << error;
        ASSERT_TRUE(eng().Module<RemoteConfigService>().UseServerFile(QuietRemote(), error)) << error;
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step();
        levels = LevelManager::TryGetInstance();
        gm = GameManager::TryGetInstance();
        auto managers = FindObjectsOfType<NavMeshManager>();
        ASSERT_TRUE(levels && gm && managers.size() == 1u);
        manager = managers[0];
    }

public:
    // The pack offers come past level 10, so none opens over the level-up.
    static std::filesystem::path QuietRemote() {
        return testing_support::QuietRemoteTable();
    }
    static std::filesystem::path LevelUpScript() {
        // Level 4 is a reward level: the script declines the reward choice once it can.
        return std::filesystem::path(CAT_TESTS_DIR) / "gameplay/level/level_up_to_reward_level.json";
    }
};

TEST_F(SecondAreaTest, TheLevelUpReplacesTheCatsAndHalloweenRemovesThem) {
    EXPECT_EQ(manager->currentNavMeshIndex, 0);
    // Taken before the level-up, so that the replaced cats can be looked up afterwards.
    auto first = Cats();
    ASSERT_EQ(first.size(), 10u);
    StepSeconds(23.f);  // the kill at about 10 s, the claim at 13 s, the visual level-up 3 s, the
                        // reward choice declined at 19 s, the landlady's introduction skipped
    ASSERT_TRUE(gm->IsState(GameState::GamePlay));
    EXPECT_EQ(manager->currentNavMeshIndex, 1);
    ExpectCatsOnTheArea(10);
    for (PassiveBot* old : first) {
        EXPECT_FALSE(old->gameObject()->activeSelf());
        // The first area's cats must have gone back to the pool, not merely been switched off.
        EXPECT_TRUE(SimplePool::IsHasPool(old));
    }
    auto second = Cats();

    auto* gate = FindObjectOfType<HalloweenTrggier>();
    ASSERT_TRUE(gate);
    gate->OpenHalloween();
    StepSeconds(3.f);
    ASSERT_TRUE(FindObjectOfType<HalloweenEvent>());
    EXPECT_EQ(manager->currentNavMeshIndex, -1);
    EXPECT_TRUE(Cats().empty());
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::Cat_Bot).empty());

    // The returned task is not awaited; the second of stepping that follows gives it the frames it
    // needs to finish.
    levels->TurnOnBaseScreenFrom("Env_Halloween").Forget();
    StepSeconds(1.f);
    // The stored level is now 4, so the way back leads to row 1 and not to the area the run
    // started on.
    EXPECT_EQ(manager->currentNavMeshIndex, 1);
    ExpectCatsOnTheArea(10);
}

TEST(SecondAreaRun, AHeadlessLevelUpEndsOnTheSecondAreaWithTenCats) {
    testing_support::TempFolder folder;
    const auto data = folder.path() / "data";
    {
        // The enclosing block ends the store's life before the run opens the same folder.
        PrefsStore store(data);
        store.SetInt("Level", 3);
        store.SetInt("XP", 29);
    }
    auto r = testing_support::RunGame("--headless --scene BaseScene --seconds 23 --data-dir " +
                                      testing_support::Quote(data.string()) + " --input " +
                                      testing_support::Quote(SecondAreaTest::LevelUpScript().string()) + " --remote-config " +
                                      testing_support::Quote(SecondAreaTest::QuietRemote().string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string s = r.Summary();
    // The spaces on both sides make the field match whole, so level=40 or a longer field name
    // ending in level would not pass.
    EXPECT_NE(s.find(" level=4 "), std::string::npos) << s;
    EXPECT_NE(s.find(" cats=10 area=1"), std::string::npos) << s;
}

}  // namespace
