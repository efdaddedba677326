/*
 * Tests traffic at three levels: a single car stepped by hand, a manager inside the loaded town,
 * and the whole game run as a separate headless process. Car tests build waypoints, hand them over
 * with SetData and then call MoveAlongPath or Tick directly, so one call is one frame of movement.
 * Manager tests seed the saved level before the engine starts and build their own path tree next
 * to the town's manager. The process runs seed the same preference in a temporary folder and judge
 * the result from the printed summary line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/SimplePool.h"
#include "foundation/state/GameManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/traffic/TrafficCar.h"
#include "gameplay/traffic/TrafficManager.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

using namespace engine;

namespace {

using Points = std::vector<Ref<Transform>>;

// One frame has run, so the frame time is 1/60 s when a step is called directly.
class TrafficCarTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Step(1);
    }
    // Creates one object per position; list order is driving order, and the index in this list is
    // what SetData and CurrentPoint use.
    Points Path(const std::vector<Vector3>& at) {
        Points p;
        for (const Vector3& v : at) {
            Transform* t = GameObject::Create("WayPoint")->transform();
            t->SetPosition(v);
            p.emplace_back(t);
        }
        return p;
    }
    TrafficCar* Car(const Vector3& at) {
        TrafficCar* car = GameObject::Create("Car")->AddComponent<TrafficCar>();
        car->transform()->SetPosition(at);
        return car;
    }
};

// One step with dt 1/60: speed 20 moves at most 1/3 of a unit.
struct StepCase {
    const char* name;
    std::vector<Vector3> path;
    Vector3 start;
    // Index of the waypoint the car heads for first, not the one it stands on.
    int startPoint;
    bool loop;
    Vector3 expectPos;
    int expectPoint;
    bool expectStop;
};

// With a step of 20 / 60 = 0.333, a point 0.2 away is reached in one call and the index moves on:
// from 1 to 2, which is past a two-point path and wraps to 0. A point 10 away only brings the car
// 0.333 closer and leaves the index alone. Without looping, the index stays on the last point and
// isStop is set instead.
TEST_F(TrafficCarTest, OneStepAlongThePath) {
    const float step = 20.f * Time::deltaTime();
    const std::vector<StepCase> cases{
        {"closer than a step lands on the point and advances", {{0, 0, 0}, {0, 0, 0.2f}}, {0, 0, 0}, 1, true,
         {0, 0, 0.2f}, 0, false},
        {"far away moves one step", {{0, 0, 10}, {5, 0, 5}}, {0, 0, 0}, 0, true, {0, 0, step}, 0, false},
        {"within 0.1 takes the next point", {{0, 0, 0}, {0, 0, 5}, {1, 0, 5}}, {0, 0, 0.05f}, 0, true, {0, 0, 0}, 1,
         false},
        {"past the last point when looping goes back to 0", {{0, 0, 0}, {0, 0, 0.1f}}, {0, 0, 0}, 1, true,
         {0, 0, 0.1f}, 0, false},
        {"past the last point without looping stops", {{0, 0, 0}, {0, 0, 0.1f}}, {0, 0, 0}, 1, false, {0, 0, 0.1f}, 1,
         true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrafficCar* car = Car(c.start);
        // Set before the path is given and the step is made, since it decides what happens after
        // the last point.
        car->isLoop = c.loop;
        car->SetData(Path(c.path), c.startPoint);
        car->MoveAlongPath();
        const Vector3 p = car->transform()->position();
        EXPECT_NEAR(p.x, c.expectPos.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expectPos.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expectPos.z, 1e-4f);
        EXPECT_EQ(car->CurrentPoint(), c.expectPoint);
        EXPECT_EQ(car->isStop, c.expectStop);
    }
}

// The target and the car coincide, so there is no direction to face. The car must keep its 90
// degree turn over several ticks and must not count as stopped.
TEST_F(TrafficCarTest, AOneWaypointPathKeepsTheCarOnItWithItsRotation) {
    TrafficCar* car = Car({3, 0, 3});
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    car->transform()->SetRotation(turned);
    car->SetData(Path({{3, 0, 3}}), 0);
    for (int i = 0; i < 5; ++i) car->Tick();
    EXPECT_FLOAT_EQ(Vector3::Distance(car->transform()->position(), {3, 0, 3}), 0.f);
    EXPECT_NEAR(Quaternion::Angle(car->transform()->rotation(), turned), 0.f, 1e-3f);
    EXPECT_FALSE(car->isStop);
}

TEST_F(TrafficCarTest, TheCarTurnsTowardsItsTargetByTurnSpeedTimesTheFrame) {
    TrafficCar* car = Car({0, 0, 0});
    car->SetData(Path({{10, 0, 0}}), 0);
    car->MoveAlongPath();
    const float full = Quaternion::Angle(Quaternion::identity(), Quaternion::LookRotation({1, 0, 0}));
    // Facing +x from +z is a 90 degree turn, and 10 / 60 of it is 15 degrees. The tolerance of
    // half a degree leaves room for rounding in the rotation.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), car->transform()->rotation()), full * 10.f / 60.f, 0.5f);
}

TEST_F(TrafficCarTest, ACarThatFinishedAPathDrivesAgainWhenGivenOne) {
    TrafficCar* car = Car({0, 0, 0});
    car->isLoop = false;
    // The car already stands on its only waypoint and does not loop, so a single tick finishes the
    // path.
    car->SetData(Path({{0, 0, 0}}), 0);
    car->Tick();
    ASSERT_TRUE(car->isStop);
    // Giving a new path must clear the stop by itself, before any tick.
    car->SetData(Path({{0, 0, 10}}), 0);
    EXPECT_FALSE(car->isStop);
    car->Tick();
    EXPECT_GT(car->transform()->position().z, 0.f);
}

// The shipped town at level 6 with a manager of this test on two paths of four waypoints.
class TrafficManagerTest : public testing_support::EngineTest {
protected:
    void PrepareData(const std::filesystem::path& folder) override {
        PrefsStore store(folder);
        // The cars depend on the player's level, so it is stored before the scene is loaded.
        store.SetInt("Level", 6);
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(2);
        // The manager reads its paths from a child named Path, whose children are the single paths
        // and whose grandchildren are the waypoints. This tree must be complete before
        // LoadTrafficPath runs.
        GameObject* root = GameObject::Create("Traffic");
        GameObject* paths = GameObject::Create("Path");
        paths->transform()->SetParent(root->transform());
        for (int p = 0; p < 2; ++p) {
            GameObject* path = GameObject::Create("Path" + std::to_string(p));
            path->transform()->SetParent(paths->transform());
            for (int w = 0; w < 4; ++w) {
                GameObject* point = GameObject::Create("WayPoint");
                point->transform()->SetParent(path->transform());
                // Path p runs along z at x = 50 + 10p; the last point of path 1, for example, is
                // at (60, 0, 64).
                point->transform()->SetPosition({50.f + 10.f * p, 0.f, 40.f + 8.f * w});
            }
        }
        manager_ = root->AddComponent<TrafficManager>();
        manager_->SetLevelSpawnTraffic(6);
        manager_->LoadTrafficPath();
        // Cars drive only in this state. No cars are spawned here, so each test decides when and
        // how many.
        GameManager::TryGetInstance()->ChangeState(GameState::GamePlay);
    }
    TrafficManager* manager_ = nullptr;
};

TEST_F(TrafficManagerTest, PathsAreReadFromTheChildPath) {
    EXPECT_EQ(manager_->TrafficPaths().size(), 2u);
    EXPECT_EQ(manager_->TrafficPaths()[1].wayPoints.size(), 4u);
    EXPECT_TRUE(log().ContainsSubstring("Traffic paths loaded: 2"));
}

// Walks one manager through its rules in sequence. At level 6, OnInit brings ten cars, and
// DespawnAll must empty both the active count and the list. A level-up to 7 adds none while one to
// 6 does, so the handler reacts to reaching the traffic level and not to being above it. With the
// player at level 5, OnInit spawns nothing.
TEST_F(TrafficManagerTest, SpawnRules) {
    manager_->OnInit();
    EXPECT_EQ(manager_->ActiveCarCount(), 10);
    manager_->DespawnAll();
    EXPECT_EQ(manager_->ActiveCarCount(), 0);
    EXPECT_TRUE(manager_->trafficCars.empty());
    manager_->OnLevelUpHandle(7);
    EXPECT_TRUE(manager_->trafficCars.empty());
    manager_->OnLevelUpHandle(6);
    EXPECT_EQ(manager_->ActiveCarCount(), 10);
    manager_->DespawnAll();
    manager_->OnInit();
    EXPECT_EQ(manager_->trafficCars.size(), 10u);
    // Changes the level in memory only; OnInit has to look at the current value instead of one
    // remembered from loading.
    UserData::Ins()->level = 5;
    manager_->DespawnAll();
    manager_->OnInit();
    EXPECT_TRUE(manager_->trafficCars.empty());
}

TEST_F(TrafficManagerTest, CarsMoveInGamePlayOnlyAndStartWithNoRotation) {
    // The town's wandering cats draw from the same generator first; a fresh seed keeps the cars'
    // paths, start points and kinds (a non-looping car may start at its path's end) fixed.
    Random::InitState(1);
    manager_->OnInit();
    ASSERT_EQ(manager_->trafficCars.size(), 10u);
    for (auto& car : manager_->trafficCars)
        EXPECT_NEAR(Quaternion::Angle(car->transform()->rotation(), Quaternion::identity()), 0.f, 1e-3f);
    // Takes copies of the positions, so two snapshots can be compared after the cars have moved
    // on.
    auto positions = [&] {
        std::vector<Vector3> v;
        for (auto& car : manager_->trafficCars) v.push_back(car->transform()->position());
        return v;
    };
    // Two frames pass before measuring, so the comparison covers one ordinary frame of driving.
    Step(2);
    auto before = positions();
    Step(1);
    auto after = positions();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_GT(Vector3::Distance(before[i], after[i]), 0.f) << i;
    // Leaving GamePlay must freeze the cars where they are, without removing them.
    GameManager::TryGetInstance()->ChangeState(GameState::LoseGame);
    before = positions();
    Step(3);
    after = positions();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(Vector3::Distance(before[i], after[i]), 0.f) << i;
}

// The town's own manager: switching the town off takes every car back, placing the cat again
// brings exactly ten new ones.
TEST_F(TrafficManagerTest, TheTownsCarsLeaveWithTheTownAndTenComeBack) {
    // Two managers exist in the scene: the town's and the one built in SetUp. The one that is not
    // ours is wanted here.
    TrafficManager* town = nullptr;
    for (TrafficManager* m : FindObjectsOfType<TrafficManager>())
        if (m != manager_) town = m;
    ASSERT_TRUE(town);
    EXPECT_EQ(town->ActiveCarCount(), 10);
    ASSERT_TRUE(town->DespawnAllObject && town->OnInitEvent);
    // Raised through the channel instead of calling the method, which also proves that the manager
    // is subscribed to it.
    town->DespawnAllObject->RaiseEvent();
    EXPECT_EQ(town->ActiveCarCount(), 0);
    EXPECT_TRUE(town->trafficCars.empty());
    town->OnInitEvent->RaiseEvent();
    EXPECT_EQ(town->trafficCars.size(), 10u);
    EXPECT_EQ(town->ActiveCarCount(), 10);
}

TEST_F(TrafficManagerTest, NoPathsOrAnEmptyPathSkipTheCarsWithAWarning) {
    // With no path to choose from, asking for three cars must end in a warning and an empty list.
    manager_->TrafficPaths().clear();
    manager_->SpawnTrafficCars(3);
    EXPECT_TRUE(manager_->trafficCars.empty());
    EXPECT_TRUE(log().ContainsSubstring("no traffic paths"));
    // As the only entry, this empty path is what every draw must pick, so the outcome does not
    // depend on the random numbers.
    manager_->TrafficPaths().push_back(TrafficPath{});
    manager_->SpawnTrafficCars(2);
    EXPECT_TRUE(manager_->trafficCars.empty());
    EXPECT_TRUE(log().ContainsSubstring("has no waypoints"));
}

// The trigger handler is called by hand, so no physics contact is needed. An untagged box must
// change nothing; a box tagged Player starts the loss even though the car is stopped. A second
// touch while the loss is running must leave the hit count at 1.
TEST_F(TrafficManagerTest, OnlyTheCatEndsTheRunEvenAgainstAStoppedCar) {
    manager_->SpawnTrafficCars(1);
    ASSERT_EQ(manager_->trafficCars.size(), 1u);
    TrafficCar* car = manager_->trafficCars[0].Get();
    GameObject* other = GameObject::Create("Crate");
    other->SetTag("Untagged");
    car->OnTriggerEnter(other->AddComponent<BoxCollider>());
    EXPECT_FALSE(LevelManager::TryGetInstance()->IsLossRunning());
    // The count is static and shared by all cars, so it is checked to be zero before the first
    // real hit.
    EXPECT_EQ(TrafficCar::HitCount(), 0);
    car->isStop = true;
    GameObject* cat = GameObject::Create("CatStandIn");
    cat->SetTag("Player");
    Collider* catCollider = cat->AddComponent<BoxCollider>();
    car->OnTriggerEnter(catCollider);
    EXPECT_TRUE(LevelManager::TryGetInstance()->IsLossRunning());
    car->OnTriggerEnter(catCollider);
    EXPECT_EQ(TrafficCar::HitCount(), 1);
}

}  // namespace

namespace {

// Reads one value from a summary of space-separated key=value pairs, or returns an empty string
// when the key is absent. The leading space in the search keeps a key from matching the tail of a
// longer one.
std::string Field(const std::string& summary, const std::string& key) {
    const size_t at = summary.find(" " + key + "=");
    if (at == std::string::npos) return "";
    // Skips the space and the equals sign around the key: for " cat=7 " the match is at 0 and the
    // value starts at 5. If no space follows, the length is so large that substr runs to the end
    // of the text.
    const size_t from = at + key.size() + 2;
    return summary.substr(from, summary.find(' ', from) - from);
}

// Headless runs of the shipped town on progress seeded at a level.
testing_support::GameRun RunAtLevel(int level, const std::string& extra) {
    // Must outlive the run below, because the game reads its data from this folder.
    testing_support::TempFolder folder;
    const std::filesystem::path data = folder.path() / "data";
    {
        // The inner block destroys the store before the game starts, so this process no longer
        // holds it while the other one uses the same folder.
        PrefsStore store(data);
        store.SetInt("Level", level);
    }
    return testing_support::RunGame("--headless --scene BaseScene --data-dir " + testing_support::Quote(data.string()) +
                                    " " + extra);
}

// Levels 6 and 5 stand on either side of the threshold, so a rule that is off by one level fails
// one of the two runs.
TEST(TrafficRun, TenCarsDriveFromTheTrafficLevelAndNoneBelowIt) {
    const struct {
        int level;
        const char* cars;
    } cases[] = {{6, " cars=10 "}, {5, " cars=0 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        testing_support::GameRun r = RunAtLevel(c.level, "--seconds 3");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The added space lets the last field match too. The searches need a space on both sides,
        // or "cars=1" would also be found in "cars=10".
        const std::string s = r.Summary() + " ";
        EXPECT_NE(s.find(c.cars), std::string::npos) << s;
        EXPECT_NE(s.find(" hits=0 "), std::string::npos) << s;
    }
}

// The cat walks back from its checkpoint into the car parked on the one-waypoint path behind it.
TEST(TrafficRun, WalkingIntoAParkedCarEndsTheRunOnceAndTheCatIsBackAtItsCheckpoint) {
    const std::string script = (std::filesystem::path(CAT_TESTS_DIR) / "gameplay/traffic/cat_into_a_parked_car.json").string();
    // Twelve seconds leave time for the scripted walk, the loss and the return to the checkpoint
    // before the summary is printed.
    testing_support::GameRun r = RunAtLevel(6, "--seconds 12 --input " + testing_support::Quote(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string s = r.Summary() + " ";
    // The cat may touch the car for many frames, yet the run must count a single hit.
    EXPECT_NE(s.find(" hits=1 "), std::string::npos) << s;
    EXPECT_NE(s.find(" state=GamePlay "), std::string::npos) << s;
    // Where the cat stands at its checkpoint when nothing moves it.
    testing_support::GameRun still = RunAtLevel(6, "--seconds 3");
    // The reference position comes from a second run without input, so the test does not hard-code
    // the checkpoint's coordinates.
    EXPECT_EQ(Field(s, "cat"), Field(still.Summary() + " ", "cat")) << s;
}

}  // namespace
