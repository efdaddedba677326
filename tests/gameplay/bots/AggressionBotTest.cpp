/*
 * Spawns hunters from their templates into the loaded town scene, steps the game at 60 frames a
 * second and checks the states, sounds, sight and catching that follow. Tests often force a state
 * with ChangeState, place the held cat by hand and then step; many timed events are pinned by one
 * check just before the moment and another just after it. Journal listens to a bot's own
 * notification, so its durations come from game time and not from counted frames. The bots share
 * one cat and one game manager, so a catch or a game state change reaches them all, and the tests
 * that loop over members remove one bot before spawning the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>
#include <memory>

#include "engine/content/ContentLoader.h"
#include "engine/core/Find.h"
#include "engine/storage/Prefs.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/bots/AggressionBotAttackState.h"
#include "gameplay/bots/AggressionBotChasingState.h"
#include "gameplay/bots/AggressionBotIdleState.h"
#include "gameplay/bots/AggressionBotPatrolState.h"
#include "gameplay/bots/AggressionBotSitState.h"
#include "gameplay/bots/BotIdleTrigger.h"
#include "gameplay/bots/DogPolice.h"
#include "gameplay/bots/GuardDogBot.h"
#include "gameplay/bots/LandladyBot.h"
#include "gameplay/bots/WitchBot.h"
#include "gameplay/character/Anim.h"
#include "support/EngineFixture.h"
#include "AggressionBotKit.h"

using namespace engine;
using bottest::HuntersTest;

namespace {

// Each name is also a template name: Spawn loads "Bots/" plus the name, so an entry without such a
// template fails there.
const char* const kTownMembers[] = {"ClownBot", "AggressiveCowBot", "ChefBot", "GuardDogBot", "DogPolice", "LandladyBot"};

// Leaves height out, because a bot's pivot and the point it walks to need not share the same y.
float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A bot's tuning with short times, so a scripted run passes through every state quickly.
BotDataSO* ShortTimes() {
    // The caller owns the object and must keep it alive while a bot's botDataSO points to it.
    // Counted from the start of Sit, these times give Patrol at 6 s, Sit again at 6 + 12 = 18 s
    // and the chase at 30 s, and that chase ends 4 s later.
    auto* data = new BotDataSO();
    data->sitTime = 6.f;
    data->walkTime = 12.f;
    data->findPlayerAfterTime = 30.f;
    data->chaseTime = 4.f;
    return data;
}

// The state changes of a bot with the game time of each.
struct Journal {
    // Changes stay in the order they happened, which At relies on when it counts occurrences.
    std::vector<std::pair<std::string, float>> changes;
    void Follow(AggressionBot* bot) {
        // The handler keeps the journal's address, so the journal must stay in place while the
        // followed bot can still change state. Changes made before Follow are not recorded.
        bot->OnStateChanged.Add([this](std::string name) { changes.emplace_back(name, Time::time()); });
    }
    // The time of the n-th (from 0) change to `name`, or -1.
    float At(const std::string& name, int n = 0) const {
        // The count drops only on a matching name, because && skips n-- otherwise. With Patrol,
        // Idle, Patrol recorded and n = 1, the first Patrol lowers n to 0, Idle leaves it alone
        // and the second Patrol returns its time.
        for (auto& [s, t] : changes)
            if (s == name && n-- == 0) return t;
        // Callers test for >= 0 to tell a recorded change from a missing one, so a missing one
        // must be negative.
        return -1.f;
    }
};

}  // namespace

// ---- the templates, spawned as a spawner spawns them

TEST_F(HuntersTest, EachTownMemberWalksFromItsSpawnPointToTheSitPointWithItsSightOffForFiveSeconds) {
    const Vector3 sit{0, 0.1f, 49};
    Prefs::SetInt(DogPolice::kAppearKey, 3);  // past its chasing entrances
    for (const char* member : kTownMembers) {
        SCOPED_TRACE(member);
        AggressionBot* bot = Spawn(member, {0, 0.1f, 40});
        ASSERT_TRUE(bot);
        EXPECT_EQ(bot->currentStateName, "AggressionBotSitState");
        EXPECT_EQ(bot->gameObject()->layer(), LayerMask::NameToLayer("Bot"));
        ASSERT_TRUE(bot->anim && bot->botDataSO && bot->attackArea && bot->botSight);
        EXPECT_EQ(bot->anim->currentAnim, "walk");
        NavMeshAgent* agent = Agent(bot);
        ASSERT_TRUE(agent);
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_LT(Horizontal(agent->destination(), sit), 0.1f);
        EXPECT_FALSE(SightOn(bot));
        // The distance starts near 9, from z 40 to z 49, so coming more than 5 units closer means
        // real walking and not just a turn on the spot.
        const float before = Horizontal(bot->transform()->position(), sit);
        // 4.9 s is 294 frames and the 0.2 s below adds 12, so the sight has to come on between 4.9
        // and 5.1 s after the spawn.
        StepFor(4.9f);
        EXPECT_FALSE(SightOn(bot));
        EXPECT_LT(Horizontal(bot->transform()->position(), sit), before - 5.f);
        StepFor(0.2f);
        EXPECT_TRUE(SightOn(bot));
        Object::Destroy(bot->gameObject());
        Step();
    }
}

// ---- catching

TEST_F(HuntersTest, TheCatchTableCountsBothBoundsAndNeedsACat) {
    // The offset is the cat's position relative to the bot. For the clown 2.5 up or down and 2 to
    // the side are still caught, while 2.6 and 2.01 are not; the police dog reaches just as far
    // sideways but only 0.2 in height.
    struct Case {
        const char* member;
        Vector3 offset;
        bool caught;
    } cases[] = {
        {"ClownBot", {0, 2.5f, 0}, true},   {"ClownBot", {0, 2.6f, 0}, false}, {"ClownBot", {0, -2.5f, 0}, true},
        {"ClownBot", {0, -2.6f, 0}, false}, {"ClownBot", {2, 0, 0}, true},     {"ClownBot", {0, 0, 2.01f}, false},
        {"DogPolice", {0, 0.2f, 0}, true},  {"DogPolice", {0, 0.3f, 0}, false}, {"DogPolice", {2, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.member << " " << c.offset.ToString());
        AggressionBot* bot = Spawn(c.member);
        ASSERT_TRUE(bot);
        Step();  // the police dog's height limit is set by its entrance
        // With the agent off, the position set by hand is the one the range check sees.
        Agent(bot)->SetEnabled(false);
        // Height 0 keeps the bounds exact: 0 + 0.2f is still 0.2f, while adding 0.2f to a height
        // such as 0.1f and subtracting again could round across the limit.
        bot->transform()->SetPosition({10, 0, 50});
        PlaceCat(Vector3{10, 0, 50} + c.offset);
        EXPECT_EQ(bot->IsTargetInRange(), c.caught);
        Object::DestroyImmediate(bot->gameObject());
    }
    AggressionBot* bot = Spawn("ClownBot");
    // The cat stands right on the bot, so distance cannot be the reason for the refusal below;
    // only the missing player can.
    PlaceCat(bot->transform()->position());
    // The reference is put back at the end, since the level manager lives on after this check.
    engine::Ref<Player> cat = levels_->player;
    levels_->player = nullptr;
    EXPECT_FALSE(bot->IsTargetInRange());
    levels_->player = cat;
}

// The cat is 1.5 to the side of both bots and 0.5 above them, so both have it in range in the same
// frame. The first catch leaves GamePlay, where bots do not execute, so the second bot stays in
// Chasing and the count stays at 1.
TEST_F(HuntersTest, TwoBotsReachingTheCatTogetherGiveOneLossAndTheAttackerFacesTheCatLevel) {
    StepFor(5.2f);
    PlaceCat({0, 0.6f, 30});
    AggressionBot* a = Spawn("ChefBot", {-1.5f, 0.1f, 30});
    AggressionBot* b = Spawn("ChefBot", {1.5f, 0.1f, 30});
    a->ChangeState(SharedState<AggressionBotChasingState>());
    b->ChangeState(SharedState<AggressionBotChasingState>());
    Step();
    EXPECT_EQ(AggressionBot::CaughtCount(), 1);
    EXPECT_TRUE(gm_->IsState(GameState::LoseGame));
    // Which bot is stepped first is not assumed; the roles are read from the states they ended in.
    AggressionBot* attacker = a->currentStateName == "AggressionBotAttackState" ? a : b;
    AggressionBot* other = attacker == a ? b : a;
    EXPECT_EQ(attacker->currentStateName, "AggressionBotAttackState");
    EXPECT_EQ(other->currentStateName, "AggressionBotChasingState");
    EXPECT_EQ(attacker->anim->currentAnim, "attack");
    EXPECT_FALSE(SightOn(attacker));
    EXPECT_GE(Sounds("SFX_Punch"), 1);
    const Vector3 e = attacker->transform()->eulerAngles();
    // The cat is about 0.5 higher than the bot, so turning straight at it would tilt the bot. A
    // pitch of 0 shows that only the heading was turned.
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    Vector3 toCat = cat_->transform()->position() - attacker->transform()->position();
    toCat.y = 0;
    // A dot product of 0.99 allows about 8 degrees between the bot's heading and the level
    // direction to the cat.
    EXPECT_GT(Vector3::Dot(attacker->transform()->forward(), toCat.normalized()), 0.99f);
    // The reset puts both in Patrol 3000 ms after the loss, still in LoseGame.
    StepFor(3.05f);
    EXPECT_EQ(a->currentStateName, "AggressionBotPatrolState");
    EXPECT_EQ(b->currentStateName, "AggressionBotPatrolState");
    EXPECT_EQ(AggressionBot::CaughtCount(), 1);
}

// ---- the states' timing

TEST_F(HuntersTest, AScriptedRunPassesThroughSitPatrolIdleChasingAndBackToPatrol) {
    std::unique_ptr<BotDataSO> data(ShortTimes());
    AggressionBot* bot = Spawn("ClownBot");
    // Spawn has already run OnInit and entered Sit on the template's own tuning. Both are repeated
    // after the swap so that the countdowns start from the short times.
    bot->botDataSO = data.get();
    bot->OnInit();
    bot->ChangeState(SharedState<AggressionBotSitState>());
    const float start = Time::time();
    Journal j;
    // Following starts after Sit was entered, so the first Sit in the journal is the later return
    // to it.
    j.Follow(bot);
    // Sit for sitTime, its walk included; then patrol and idle in turns.
    StepFor(14.f);
    ASSERT_GE(j.At("AggressionBotPatrolState"), 0.f);
    EXPECT_NEAR(j.At("AggressionBotPatrolState") - start, 6.f, 2 * kFrame);
    // Recording began in Sit, and Patrol and Idle then take turns, so the n-th Idle lies between
    // Patrol n and Patrol n + 1. The loop ends at the first turn that is not complete, which
    // leaves out one cut short by the 14 s.
    for (int n = 0; j.At("AggressionBotIdleState", n) >= 0.f && j.At("AggressionBotPatrolState", n + 1) >= 0.f; ++n) {
        SCOPED_TRACE(n);
        const float patrol = j.At("AggressionBotPatrolState", n), idle = j.At("AggressionBotIdleState", n);
        EXPECT_LE(idle - patrol, 5.f + 2 * kFrame);
        const float idleFor = j.At("AggressionBotPatrolState", n + 1) - idle;
        EXPECT_GE(idleFor, 2.f - kFrame);
        EXPECT_LE(idleFor, 4.f + 2 * kFrame);
    }
    // walkTime after leaving Sit it sits again.
    StepFor(6.f, {}, [&] { return j.At("AggressionBotSitState") >= 0.f; });
    ASSERT_GE(j.At("AggressionBotSitState"), 0.f);
    // Measured from the first Patrol, not the latest, because walkTime spans all the patrol and
    // idle turns together. It falls at about 18 s from the start, inside the 14 to 20 s stepped so
    // far.
    EXPECT_NEAR(j.At("AggressionBotSitState") - j.At("AggressionBotPatrolState"), 12.f, 3 * kFrame);
    // More than findPlayerAfterTime without a chase: a chase toward the cat, far down the street.
    StepFor(15.f, {}, [&] { return bot->IsChasing(); });
    ASSERT_TRUE(bot->IsChasing());
    EXPECT_NEAR(Time::time() - start, 30.f, 3 * kFrame);
    const float chased = Time::time();
    Step();
    EXPECT_LT(Horizontal(Agent(bot)->destination(), cat_->transform()->position()), 0.5f);
    EXPECT_EQ(bot->anim->currentAnim, "run");
    EXPECT_FLOAT_EQ(bot->FinalSpeed(), 10.f);
    // chaseTime later it patrols, the cat still inside its sight.
    StepFor(5.f, [&] { HoldCatOver(bot); }, [&] { return !bot->IsChasing(); });
    // The cat was held 3 units above the bot, more than the clown's 2.5 reach in height, so the
    // chase can end only by its time and not by a catch.
    EXPECT_EQ(bot->currentStateName, "AggressionBotPatrolState");
    EXPECT_NEAR(Time::time() - chased, 4.f, 3 * kFrame);
    EXPECT_FLOAT_EQ(bot->FinalSpeed(), 5.f);
}

// States run only in GamePlay, but the agent follows its path without them. Pausing therefore
// freezes decisions and countdowns, not movement already under way.
TEST_F(HuntersTest, OutsideGamePlayTheStateAndCountdownHoldWhileTheAgentWalksOn) {
    AggressionBot* bot = Spawn("ClownBot");
    StepFor(1.f);
    const float left = bot->Counter().time;
    const Vector3 at = bot->transform()->position();
    gm_->ChangeState(GameState::Setting);
    StepFor(3.f);
    EXPECT_EQ(bot->currentStateName, "AggressionBotSitState");
    EXPECT_FLOAT_EQ(bot->Counter().time, left);
    EXPECT_GT(Horizontal(bot->transform()->position(), at), 3.f);
    gm_->ChangeState(GameState::GamePlay);
    Step();
    // Exactly one frame is taken off, so the 3 s spent in Setting are not charged afterwards.
    EXPECT_NEAR(bot->Counter().time, left - kFrame, 1e-4f);
}

// ---- the game state

TEST_F(HuntersTest, ALossStopsEveryBotWhereItIsPatrolsThemThreeSecondsLaterAndHidesTheirSightForFive) {
    StepFor(0.1f);
    AggressionBot* walker = Spawn("ClownBot", {0, 0.1f, 40});
    AggressionBot* chaser = Spawn("GuardDogBot", {-2, 0.1f, 40});
    // 5.5 s is past the 5 s for which the sight is off after a spawn, so both sights are on before
    // the loss and can be seen to go off.
    StepFor(5.5f, [&] { HoldCatOver(chaser, 3.f, 1.f); });
    chaser->ChangeState(SharedState<AggressionBotChasingState>());
    Step();
    ASSERT_TRUE(SightOn(walker));
    gm_->ChangeState(GameState::LoseGame);
    // No frame runs between the loss and these checks, so the stop happens inside the state change
    // itself. A bot is halted by making its own position the destination, and its agent stays on.
    for (AggressionBot* b : {walker, chaser}) {
        EXPECT_LT(Horizontal(b->Destination(), b->transform()->position()), 1e-3f);
        EXPECT_TRUE(Agent(b)->enabled());
    }
    // 2.95 s and then 0.1 s enclose the reset at 3 s. The sight goes off at that reset and returns
    // 5 s later, at about 8 s from the loss, which the last two waits enclose with 7.95 and 8.15
    // s.
    StepFor(2.95f);
    EXPECT_EQ(walker->currentStateName, "AggressionBotSitState");
    EXPECT_EQ(chaser->currentStateName, "AggressionBotChasingState");
    StepFor(0.1f);
    for (AggressionBot* b : {walker, chaser}) {
        EXPECT_EQ(b->currentStateName, "AggressionBotPatrolState");
        EXPECT_FALSE(SightOn(b));
    }
    EXPECT_TRUE(gm_->IsState(GameState::LoseGame));
    StepFor(4.9f);
    EXPECT_FALSE(SightOn(walker));
    StepFor(0.2f);
    EXPECT_TRUE(SightOn(walker));
    EXPECT_TRUE(SightOn(chaser));
}

// The chaser's change is checked before any frame runs, so it comes from the game state change and
// not from the bot's own step.
TEST_F(HuntersTest, ALevelUpSendsAChaserToIdleAtOnceAndLeavesTheOthers) {
    AggressionBot* sitter = Spawn("ClownBot", {0, 0.1f, 40});
    AggressionBot* chaser = Spawn("ChefBot", {-2, 0.1f, 40});
    StepFor(0.5f, [&] { HoldCatOver(chaser); });
    chaser->ChangeState(SharedState<AggressionBotChasingState>());
    Step();
    gm_->ChangeState(GameState::LevelUp);
    EXPECT_EQ(chaser->currentStateName, "AggressionBotIdleState");
    EXPECT_EQ(chaser->anim->currentAnim, "idle");
    EXPECT_EQ(sitter->currentStateName, "AggressionBotSitState");
    Journal j;
    j.Follow(chaser);
    // GamePlay returns before a frame passes, so the time from here to Patrol is the whole idle
    // countdown, between 2 and 4 s; 4.1 s of stepping covers the longest.
    const float idle = Time::time();
    gm_->ChangeState(GameState::GamePlay);
    StepFor(4.1f, [&] { HoldCatOver(chaser); });
    ASSERT_GE(j.At("AggressionBotPatrolState"), 0.f);
    EXPECT_GE(j.At("AggressionBotPatrolState") - idle, 2.f - kFrame);
    EXPECT_LE(j.At("AggressionBotPatrolState") - idle, 4.f + 2 * kFrame);
}

// ---- sounds

TEST_F(HuntersTest, TheChaseSoundPlaysAtTheFirstChaseAtOnceAndThenEveryFiveSecondsOfChasing) {
    AggressionBot* dog = Spawn("GuardDogBot");
    AggressionBot* clown = Spawn("ClownBot", {-2, 0.1f, 40});
    auto* data = new BotDataSO();
    // 30 s outlasts the roughly 10 s of chasing here, so the dog's chase does not time out between
    // two sounds.
    data->chaseTime = 30.f;
    std::unique_ptr<BotDataSO> keep(data);
    dog->botDataSO = data;
    const int before = Sounds("");
    auto hold = [&] {
        // Repeated after each frame, since the dog runs on and would otherwise leave the cat
        // behind or reach it.
        HoldCatOver(dog);
        clown->transform();
    };
    dog->ChangeState(SharedState<AggressionBotChasingState>());
    clown->ChangeState(SharedState<AggressionBotChasingState>());
    clown->botDataSO = data;
    Step();
    hold();
    EXPECT_EQ(Sounds("SFX_DogAttack"), 1);
    // With the first step this makes 289 frames, about 4.82 s of chasing, and the next 18 bring it
    // to about 5.12 s, so the second sound must fall between them.
    StepFor(4.8f, hold);
    EXPECT_EQ(Sounds("SFX_DogAttack"), 1);
    StepFor(0.3f, hold);
    EXPECT_EQ(Sounds("SFX_DogAttack"), 2);
    // A later chase waits its five seconds.
    dog->ChangeState(SharedState<AggressionBotIdleState>());
    dog->ChangeState(SharedState<AggressionBotChasingState>());
    StepFor(4.8f, hold);
    EXPECT_EQ(Sounds("SFX_DogAttack"), 2);
    StepFor(0.3f, hold);
    EXPECT_EQ(Sounds("SFX_DogAttack"), 3);
    // The clown never made a sound of its own.
    EXPECT_EQ(Sounds("") - before, 3);
}

// An empty attack list means that PlaySFXAttack must start no sound at all. With several clips
// listed, any one of them passes, so the test does not depend on which is picked.
TEST_F(HuntersTest, TheMembersDifferInAttackSoundChaseSoundAndPatrolHeight) {
    struct Case {
        const char* member;
        std::vector<std::string> attack;  // one of these, or none
        bool chaseSound;
        bool streetHeight;
    } cases[] = {
        {"ClownBot", {}, false, false},
        {"AggressiveCowBot", {"SFX_Cow1", "SFX_Cow2", "SFX_Cow3"}, false, false},
        {"ChefBot", {"SFX_Punch1", "SFX_Punch2", "SFX_Punch3"}, false, false},
        {"GuardDogBot",
         {"SFX_DogAttack1", "SFX_DogAttack2", "SFX_DogAttack3", "SFX_DogAttack4", "SFX_DogAttack5"},
         true,
         true},
        {"DogPolice", {}, false, false},
        {"LandladyBot", {"SFX_Punch1"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        AggressionBot* bot = Spawn(c.member, {0, 0.6f, 40});
        auto& rec = *AudioSystem::Current().recorder();
        size_t from = rec.Starts().size();
        bot->PlaySFXAttack();
        if (c.attack.empty()) {
            EXPECT_EQ(rec.Starts().size(), from);
        } else {
            // This stops the test if nothing was started, so that back() below reads the clip just
            // played.
            ASSERT_EQ(rec.Starts().size(), from + 1);
            EXPECT_NE(std::find(c.attack.begin(), c.attack.end(), rec.Starts().back().clip), c.attack.end())
                << rec.Starts().back().clip;
        }
        // The first chase step after OnInit plays the chase sound at once.
        HoldCatOver(bot);
        from = rec.Starts().size();
        bot->ChangeState(SharedState<AggressionBotChasingState>());
        Step();
        EXPECT_EQ(rec.Starts().size(), from + (c.chaseSound ? 1 : 0));
        bot->ChangeState(SharedState<AggressionBotIdleState>());
        bot->UpdateDestination(1);
        EXPECT_FLOAT_EQ(bot->Destination().y, c.streetHeight ? 0.1333316f : bot->transform()->position().y);
        Object::DestroyImmediate(bot->gameObject());
    }
}

// She starts only 2 units short of the sit point at z 49, so 3 s are ample for arriving.
TEST_F(HuntersTest, TheLandladySitsTurnedToTheStreetOnceArrived) {
    AggressionBot* bot = Spawn("LandladyBot", {0, 0.1f, 47});
    StepFor(3.f, {}, [&] { return bot->IsDestination(); });
    ASSERT_TRUE(bot->IsDestination());
    // The agent turns the bot along its last steps; once it rests, the sit rotation holds.
    StepFor(1.f);
    const Vector3 e = bot->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, 30.f, 1e-3f);
    EXPECT_EQ(bot->anim->currentAnim, "sit");
}

// ---- the police dog's entrance

TEST_F(HuntersTest, ThePoliceDogsFirstThreeAppearancesChaseOneSecondAfterSit) {
    // A stored value of -1 stands for no key at all, which must act like 0. The count rises by one
    // per appearance and stops at 3: stored 2 becomes 3 and still chases, stored 3 stays and does
    // not.
    struct Case {
        int stored;
        int after;
        bool chases;
    } cases[] = {{-1, 1, true}, {0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) Prefs::DeleteKey("First_Appear_Dog_Police");
        else Prefs::SetInt("First_Appear_Dog_Police", c.stored);
        AggressionBot* dog = Spawn("DogPolice");
        EXPECT_FLOAT_EQ(dog->maxHeightDifference, 0.2f);
        // The key is spelled out here, so renaming it in the bot fails this check. The new count
        // is already stored when Spawn returns, before any frame.
        EXPECT_EQ(Prefs::GetInt("First_Appear_Dog_Police", 0), c.after);
        EXPECT_EQ(dog->currentStateName, "AggressionBotSitState");
        // 57 frames and then 6 more put the change between 0.95 and 1.05 s. The cat, 3 units up,
        // is far above the dog's 0.2 reach, so no catch interferes.
        StepFor(0.95f, [&] { HoldCatOver(dog); });
        EXPECT_EQ(dog->currentStateName, "AggressionBotSitState");
        StepFor(0.1f, [&] { HoldCatOver(dog); });
        EXPECT_EQ(dog->IsChasing(), c.chases);
        Object::DestroyImmediate(dog->gameObject());
    }
}

// ---- lifetimes

TEST_F(HuntersTest, ABotDestroyedWithItsTimedStepsPendingIsNotTouchedLater) {
    // The effect is an object of its own and not a child of the witch, so it outlives her and can
    // show whether her delayed hide still ran.
    auto* effect = GameObject::Create("WitchAttackEffect");
    effect->SetActive(false);
    AggressionBot* reset = Spawn("ClownBot", {0, 0.1f, 40});        // DisableBotSign pending from OnInit
    AggressionBot* police = Spawn("DogPolice", {-2, 0.1f, 40});     // the entrance pending
    auto* witchObject = GameObject::Instantiate(Resources::Load<GameObject>("Bots/ClownBot"));
    // The clown's own bot component is removed before WitchBot is added, so the object carries a
    // single bot.
    Object::DestroyImmediate(witchObject->GetComponent<AggressionBot>());
    auto* witch = witchObject->AddComponent<WitchBot>();
    witch->_objWitchAttackEffect = effect;
    witch->PlaySFXAttack();  // shows the effect, hides it 3 s later
    ASSERT_TRUE(effect->activeSelf());
    gm_->ChangeState(GameState::LoseGame);  // ResetBot pending on every bot
    Object::Destroy(reset->gameObject());
    Object::Destroy(police->gameObject());
    Object::Destroy(witchObject);
    Step();
    // 6 s is longer than each pending delay: 3 s for the effect and the reset, 5 s for the sight.
    StepFor(6.f);
    // Still shown means that the hide due after 3 s was dropped together with its bot.
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(FindObjectsOfType<AggressionBot>().size(), 0u);
}

// ---- the sight and the stop volume

TEST_F(HuntersTest, TheSightOfAWalkingBotMeetsTheCatOnlyInGamePlayAndAgainWhenSwitchedBackOn) {
    AggressionBot* bot = Spawn("ClownBot", {0, 0.1f, 40});
    StepFor(5.2f);
    ASSERT_TRUE(SightOn(bot));
    // Outside GamePlay the cat standing in its path is not seen.
    gm_->ChangeState(GameState::Setting);
    const Vector3 spot{0, 0.1f, 44};
    bot->SetDestination(spot + Vector3{0, 0, 6}, "walk");
    StepFor(2.f, [&] { PlaceCat(bot->transform()->position() + Vector3{0, 0.5f, 3}); });
    gm_->ChangeState(GameState::GamePlay);
    Step();
    // The return to GamePlay does not make up for a meeting missed while paused; it takes a fresh
    // enter, which the next step forces.
    EXPECT_FALSE(bot->IsChasing());
    // Switched off and on around the cat: a fresh enter and a chase toward it.
    bot->DisableBotSign().Forget();
    StepFor(5.1f, [&] { HoldCatOver(bot, 3.f, 1.f); }, [&] { return bot->IsChasing(); });
    EXPECT_TRUE(bot->IsChasing());
    EXPECT_LT((bot->Destination() - cat_->transform()->position()).magnitude(), 0.5f);
}

// After 5.2 s the sight is on and the chef is near its sit point at z 49. Sent to z 30, it has to
// come upon the cat at z 34 on the way.
TEST_F(HuntersTest, TheCatWalkedIntoByAMovingBotStartsAChaseInGamePlay) {
    AggressionBot* bot = Spawn("ChefBot", {0, 0.1f, 40});
    StepFor(5.2f);
    bot->ChangeState(SharedState<AggressionBotPatrolState>());
    PlaceCat({0, 0.6f, 34});
    Step();
    // Given after the first Patrol frame, so that it replaces any destination Patrol has set.
    bot->SetDestination({0, 0.1f, 30}, "walk");
    const Vector3 cat = cat_->transform()->position();
    StepFor(2.f, {}, [&] { return bot->IsChasing(); });
    ASSERT_TRUE(bot->IsChasing());
    EXPECT_LT(Horizontal(bot->Destination(), cat), 0.5f);
}

// The goal is 12 units away at z 14, and the stop volume lies across the way there. Resting near z
// 22 with the agent off shows that the volume stopped the bot, not its arrival.
TEST_F(HuntersTest, TheTownsStopVolumeAtTheShopDoorSendsABotWalkingThroughItToIdle) {
    AggressionBot* bot = Spawn("ChefBot", {-8.5f, 0.1f, 26});
    bot->ChangeState(SharedState<AggressionBotPatrolState>());
    bot->SetDestination({-8.5f, 0.1f, 14}, "walk");
    StepFor(2.f, {}, [&] { return bot->currentStateName == "AggressionBotIdleState"; });
    EXPECT_EQ(bot->currentStateName, "AggressionBotIdleState");
    EXPECT_FALSE(Agent(bot)->enabled());
    EXPECT_NEAR(bot->transform()->position().z, 22.f, 1.f);
}
