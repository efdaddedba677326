/*
 * Checks the state switching and movement helpers that BotBase gives to a bot family, using a
 * small family defined here. TestBot and its states write what happens to them into a journal,
 * while the fixture collects the names the bot announces; comparing the two lists shows the order
 * of exit, enter and notification. Bots are built bare, so a test that moves one attaches an agent
 * itself and loads the floor first if it needs a navigation mesh. States are changed or stepped by
 * direct calls, with no game manager taking part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "gameplay/bots/BotBase.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A bot family for the tests: it records what its states and operations do.
class TestBot : public BotBase<TestBot> {
public:
    std::vector<std::string> journal;
    std::vector<std::string> anims;
    // Only records the name, so animations requested through this method can be checked without an
    // Anim component.
    void ChangeAnim(std::string animName) override { anims.push_back(animName); }
    // Opens the field to the tests, so IsDestination can be checked without an agent or a mesh.
    void SetDestinationField(const Vector3& p) { destination = p; }
    NavMeshAgent* Agent() const { return agent.Get(); }
    void SetAgent(NavMeshAgent* a) { agent = a; }
};

// Each letter makes a class of its own, so SharedState gives A and B separate states that share
// this code.
template <char Id>
class RecState : public IState<TestBot> {
public:
    // The std::string comes first because adding a char to a plain literal would move the pointer
    // instead of appending.
    void OnEnter(TestBot* b) override { b->journal.push_back(std::string("enter ") + Id); }
    void OnExecute(TestBot* b) override { b->journal.push_back(std::string("execute ") + Id); }
    void OnExit(TestBot* b) override { b->journal.push_back(std::string("exit ") + Id); }
    std::string_view Name() const override { return kName; }
    // The closing 0 is needed because Name() turns the array into a string_view by looking for the
    // terminator; with Id 'A' it reads "StateA". Being static, the array outlives the returned
    // view.
    static constexpr char kName[] = {'S', 't', 'a', 't', 'e', Id, 0};
};
using StateA = RecState<'A'>;
using StateB = RecState<'B'>;

// Moves straight on to B when entered.
class HopState : public IState<TestBot> {
public:
    void OnEnter(TestBot* b) override {
        // Written before the nested change, so the journal shows "exit Hop" following from inside
        // Hop's own enter.
        b->journal.push_back("enter Hop");
        b->ChangeState(SharedState<StateB>());
    }
    void OnExecute(TestBot*) override {}
    void OnExit(TestBot* b) override { b->journal.push_back("exit Hop"); }
    std::string_view Name() const override { return "HopState"; }
};

// Changes the state from inside its own step, then still reads its own name.
class SwitchState : public IState<TestBot> {
public:
    void OnEnter(TestBot* b) override { b->journal.push_back("enter Switch"); }
    void OnExecute(TestBot* b) override {
        b->ChangeState(SharedState<StateA>());
        // Reading Name() after the change touches the state object that was just left, which must
        // therefore still exist.
        b->journal.push_back(std::string("after change in ") + std::string(Name()));
    }
    void OnExit(TestBot* b) override { b->journal.push_back("exit Switch"); }
    std::string_view Name() const override { return "SwitchState"; }
};

ENGINE_REGISTER_TYPE(BotBase<TestBot>, Character, "Tests.BotBaseOfTestBot");
ENGINE_REGISTER_TYPE(TestBot, BotBase<TestBot>, "Tests.TestBot");

class BotBaseTest : public testing_support::EngineTest {
protected:
    TestBot* MakeBot(const Vector3& at = {}) {
        auto* go = GameObject::Create("Bot");
        go->transform()->SetPosition(at);
        auto* bot = go->AddComponent<TestBot>();
        // All bots of a test announce into the same list, so a test that checks it should switch
        // the states of one bot only.
        bot->OnStateChanged.Add([this](std::string name) { raised.push_back(name); });
        return bot;
    }
    void ServeFloor() {
        // The box is 1 thick and centred at -0.5, so its top lies at height 0. The surface covers
        // heights from -1 to 3 and 15 units each way, which takes in the whole floor.
        LoadSnippet(R"({ "objects": [
          { "name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
            "components": [ { "type": "BoxCollider", "size": [30, 1, 30] } ] },
          { "name": "FloorMesh", "components": [ { "type": "NavMeshSurface", "center": [0, 1, 0], "size": [30, 4, 30] } ] }
        ] })");
    }
    std::vector<std::string> raised;
};

}  // namespace

TEST_F(BotBaseTest, ChangeStateExitsMakesCurrentEntersThenNames) {
    TestBot* bot = MakeBot();
    EXPECT_EQ(bot->currentStateName, "None");
    EXPECT_FALSE(bot->IsState(SharedState<StateA>()));
    bot->ChangeState(SharedState<StateA>());
    bot->ChangeState(SharedState<StateB>());
    EXPECT_TRUE(bot->IsState(SharedState<StateB>()));
    EXPECT_FALSE(bot->IsState(SharedState<StateA>()));
    // The same class again exits and re-enters it.
    bot->ChangeState(SharedState<StateB>());
    // Null leaves the current state without entering another, so the journal gains only "exit B"
    // while "None" is still announced.
    bot->ChangeState(nullptr);
    EXPECT_EQ(bot->journal, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B", "enter B", "exit B"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"StateA", "StateB", "StateB", "None"}));
    EXPECT_EQ(bot->currentStateName, "None");
    EXPECT_FALSE(bot->IsState(SharedState<StateB>()));
}

TEST_F(BotBaseTest, AChangeInsideOnEnterNamesTheFinalState) {
    TestBot* bot = MakeBot();
    bot->ChangeState(SharedState<HopState>());
    EXPECT_EQ(bot->journal, (std::vector<std::string>{"enter Hop", "exit Hop", "enter B"}));
    EXPECT_EQ(bot->currentStateName, "StateB");
    // The inner change announces StateB first. When Hop's enter returns, the outer change
    // announces the state that is current by then, so StateB comes twice and HopState never.
    EXPECT_EQ(raised, (std::vector<std::string>{"StateB", "StateB"}));
    EXPECT_TRUE(bot->IsState(SharedState<StateB>()));
}

TEST_F(BotBaseTest, AStateChangingStateInsideItsOwnStepStaysAlive) {
    TestBot* bot = MakeBot();
    bot->ChangeState(SharedState<SwitchState>());
    // The step is called directly, since without a running game CanExecute is false.
    bot->CurrentState()->OnExecute(bot);
    EXPECT_EQ(bot->journal,
              (std::vector<std::string>{"enter Switch", "exit Switch", "enter A", "after change in SwitchState"}));
    EXPECT_EQ(bot->currentStateName, "StateA");
}

TEST_F(BotBaseTest, IsDestinationSubtractsTheHeightDifference) {
    // The last row lies about 2.02 away in a straight line, but taking off the height of 2 leaves
    // about 0.02, so it counts as arrived. A level offset has nothing taken off, and 0.5 is
    // already too far.
    struct Case {
        float horizontal, dy;
        bool arrived;
    } cases[] = {{0.f, 0.4f, true}, {0.6f, 0.f, false}, {0.5f, 0.f, false}, {0.3f, -2.f, true}};
    TestBot* bot = MakeBot({1, 2, 3});
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << ", " << c.dy);
        bot->SetDestinationField(Vector3{1.f + c.horizontal, 2.f + c.dy, 3.f});
        EXPECT_EQ(bot->IsDestination(), c.arrived);
    }
}

TEST_F(BotBaseTest, OffTheMeshSetDestinationLogsAndStillSetsTheDestination) {
    // No floor is loaded, so the agent has no mesh to stand on.
    TestBot* bot = MakeBot({0, 5, 0});
    bot->SetAgent(bot->gameObject()->AddComponent<NavMeshAgent>());
    auto* anim = bot->gameObject()->AddComponent<Anim>();
    bot->anim = anim;
    bot->SetDestination({4, 0, 4}, "run");
    EXPECT_TRUE(log().Contains("BotBase [Bot] -> SetDestination ERROR NOT ON NAV MESH "));
    EXPECT_EQ(bot->Destination(), (Vector3{4, 0, 4}));
    EXPECT_TRUE(bot->Agent()->enabled());
    // TestBot's ChangeAnim only records, so this change shows that SetDestination drives the Anim
    // component itself.
    EXPECT_EQ(anim->currentAnim, "run");
    // With no name the animation stays.
    bot->SetDestination({5, 0, 5}, "");
    EXPECT_EQ(anim->currentAnim, "run");
    EXPECT_EQ(bot->Destination(), (Vector3{5, 0, 5}));
}

TEST_F(BotBaseTest, ASpeedChangeReachesTheAgentAtTheNextSetDestinationOnly) {
    ServeFloor();
    TestBot* bot = MakeBot({-5, 0, 0});
    auto* agent = bot->gameObject()->AddComponent<NavMeshAgent>();
    bot->SetAgent(agent);
    bot->finalSpeed = 2.f;
    bot->SetDestination({5, 0, 0}, "walk");
    EXPECT_FLOAT_EQ(agent->speed, 2.f);
    EXPECT_TRUE(agent->hasPath());
    bot->finalSpeed = 6.f;
    // Half a second of frames shows that nothing copies the field to the agent in the background.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(agent->speed, 2.f);
    bot->SetDestination({5, 0, 0}, "run");
    EXPECT_FLOAT_EQ(agent->speed, 6.f);
    // The property writes both at once.
    bot->SetFinalSpeed(3.f);
    EXPECT_FLOAT_EQ(agent->speed, 3.f);
    EXPECT_FLOAT_EQ(bot->FinalSpeed(), 3.f);
}

TEST_F(BotBaseTest, OnMoveStopTurnsTheAgentOffAndIdlesAndOnAttackAttacks) {
    ServeFloor();
    TestBot* bot = MakeBot({0, 0, 0});
    auto* agent = bot->gameObject()->AddComponent<NavMeshAgent>();
    bot->SetAgent(agent);
    // Switches the agent off, so walking on takes more than a new destination: the agent must be
    // enabled again.
    bot->OnMoveStop();
    EXPECT_FALSE(agent->enabled());
    bot->OnAttack();
    EXPECT_EQ(bot->anims, (std::vector<std::string>{"idle", "attack"}));
    // Nothing runs, and no game state says GamePlay: the bot does not execute.
    EXPECT_FALSE(bot->CanExecute());
}

TEST_F(BotBaseTest, GetRandomPointSamplesNearTheBotOrGivesZero) {
    TestBot* lonely = MakeBot({3, 0, 3});
    // Without a mesh the result is the origin and not the bot's own position at (3, 0, 3).
    EXPECT_EQ(lonely->GetRandomPoint(2.f), Vector3::zero());
    ServeFloor();
    TestBot* bot = MakeBot({3, 0, 3});
    // Repeated because the point is random. The 2.5 bound leaves 0.5 beyond the radius for the
    // shift onto the mesh.
    for (int i = 0; i < 20; ++i) {
        Vector3 p = bot->GetRandomPoint(2.f);
        EXPECT_LE(Vector3::Distance(p, {3, 0, 3}), 2.5f);
        EXPECT_NEAR(p.y, 0.f, 0.25f);
    }
}

TEST_F(BotBaseTest, UpdateDestinationTakesAZonePointAtTheBotsHeight) {
    ServeFloor();
    // The zone's corners lie at height 0, so a destination at 0.7 can have its height only from
    // the bot.
    TestBot* bot = MakeBot({0, 0.7f, 0});
    auto* zone = GameObject::Create("Zone");
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->transform()->SetPosition({-4, 0, -4});
    b->transform()->SetPosition({4, 0, 4});
    auto* mz = zone->AddComponent<MoveZone>();
    mz->moveZoneMinPoint = a->transform();
    mz->moveZoneMaxPoint = b->transform();
    bot->SetMoveZone(mz);
    EXPECT_EQ(bot->MoveZone(), mz);
    // The bot has no agent here, so choosing the point must work without one. x and z are random,
    // so only the zone's bounds of 4 each way are checked.
    bot->UpdateDestination(7);
    Vector3 d = bot->Destination();
    EXPECT_FLOAT_EQ(d.y, 0.7f);
    EXPECT_LE(std::fabs(d.x), 4.f);
    EXPECT_LE(std::fabs(d.z), 4.f);
}
