/*
 * Exercises the path follower, the thrower and the wrapping tool on objects built in code, without
 * loading a scene. MakePath places a path object with corner points, and Visits runs a follower
 * along it and returns the point indices that its callback reports. Frame and physics step are
 * both 0.02 s, so one Step moves bodies by one physics step and the expected speeds can be worked
 * out by hand. Throws are checked first as numbers from CalV, then as the velocity of the fired
 * copy.
 */
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/world/CreateGameObject.h"
#include "gameplay/world/MovingFollowPath.h"
#include "gameplay/world/PathCreator.h"
#include "gameplay/world/ThrowObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class PathTools : public testing_support::EngineTest {
protected:
    // The frame time is written before the base SetUp runs, so that the engine it brings up
    // already uses 0.02 s.
    void SetUp() override {
        settings_.fixedFrameTime = 0.02f;
        EngineTest::SetUp();
    }

    // The points are local to the path object: at (5, 0, 0) a point (0, 2, 0) stands at (5, 2, 0)
    // in the world.
    PathCreator* MakePath(const Vector3& at, std::vector<Vector3> points) {
        auto* go = GameObject::Create("Path");
        go->transform()->SetPosition(at);
        auto* path = go->AddComponent<PathCreator>();
        path->List_Points = std::move(points);
        return path;
    }

    // Runs a fast follower and records the index of each point it reaches.
    std::vector<int> Visits(bool backAndForth, int count) {
        auto* path = MakePath({0, 0, 0}, {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}});
        auto* go = GameObject::Create("Bird");
        auto* f = go->AddComponent<MovingFollowPath>();
        f->_path = Ref<PathCreator>(path);
        f->_isMoveBackWard = backAndForth;
        f->_speedMoving = 50.f;
        std::vector<int> seen;
        // The callback writes into the local list, so the list has to exist before Init and
        // throughout the stepping below.
        f->Init([&seen](int i) { seen.push_back(i); });
        // The cap of 500 frames, 10 s of game time, ends the loop when a follower gets stuck, so
        // the test fails instead of hanging.
        for (int frame = 0; frame < 500 && static_cast<int>(seen.size()) < count; ++frame) Step();
        // Brings the list to exactly count entries for the comparison: extra visits are cut, and
        // missing ones are filled with 0. A follower stuck after two points would give 0, 1, 0, 0,
        // 0 for a count of 5 and so fail against 0, 1, 2, 0, 1.
        seen.resize(static_cast<size_t>(count));
        return seen;
    }
};

TEST_F(PathTools, PathKeepsItsFirstOriginAndGivesWorldPoints) {
    auto* path = MakePath({5, 0, 0}, {{1, 0, 0}, {0, 2, 0}});
    Step();
    EXPECT_TRUE(path->originalTransformPositionStatus());
    // The move away is undone by the next Initialization, which puts back the origin recorded at
    // the start instead of recording (9, 9, 9).
    path->transform()->SetPosition({9, 9, 9});
    path->Initialization();
    EXPECT_EQ(path->transform()->position(), Vector3(5, 0, 0));
    auto pts = path->getPoints();
    ASSERT_EQ(pts.size(), 2u);
    // Local (0, 2, 0) plus the first origin (5, 0, 0). Had the moved position been taken as the
    // origin, this would be (9, 11, 9).
    EXPECT_EQ(pts[1], Vector3(5, 2, 0));
}

TEST_F(PathTools, FollowerVisitsPointsLoopingOrBackAndForth) {
    // After the last index, 2, a looping follower heads straight for 0 again.
    EXPECT_EQ(Visits(false, 5), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(PathTools, FollowerGoesBackAndForthOverThreePoints) {
    // At each end the direction turns without reporting the end point twice: 2 is followed by 1,
    // and 0 by 1.
    EXPECT_EQ(Visits(true, 7), (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
}

TEST_F(PathTools, PointReachedByXAndYAloneEvenFarInZ) {
    auto* path = MakePath({0, 0, 0}, {{0, 0, 0}, {4, 0, 0}});
    auto* go = GameObject::Create("Bird");
    // About 0.14 from the first point in x and y but 40 away in z, so a distance taken in three
    // dimensions would not count as reached.
    go->transform()->SetPosition({0.1f, 0.1f, 40.f});
    auto* f = go->AddComponent<MovingFollowPath>();
    f->_path = Ref<PathCreator>(path);
    f->_speedMoving = 0.f;  // stays put: only the reach test can move the index
    Step();
    // The index stops at 1 because the second point is still 3.9 away in x.
    EXPECT_EQ(f->_currentIndex, 1);
}

TEST_F(PathTools, FollowerWithoutPathOrWithTooShortPathStaysPut) {
    auto* lone = GameObject::Create("Lone");
    lone->AddComponent<MovingFollowPath>();
    Step(3);
    EXPECT_EQ(log().Count("This component need path creator for follow!"), 4);  // start and each frame

    // Removed at once, so that it takes no part in the frames stepped for the cases below.
    Object::DestroyImmediate(lone);
    // A single point is too few to turn back from, and an empty path is too few in either mode;
    // the wording of the message depends on the flag.
    const struct {
        const char* name;
        std::vector<Vector3> points;
        bool backAndForth;
        const char* logged;
    } cases[] = {
        {"Bird", {{2, 0, 0}}, true, "MovingFollowPath on Bird: its path has 1 point(s), too few to go back and forth"},
        {"Owl", {}, false, "MovingFollowPath on Owl: its path has 0 point(s), too few to follow"},
        {"Crow", {}, true, "MovingFollowPath on Crow: its path has 0 point(s), too few to go back and forth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* path = MakePath({0, 0, 0}, c.points);
        auto* go = GameObject::Create(c.name);
        auto* f = go->AddComponent<MovingFollowPath>();
        f->_path = Ref<PathCreator>(path);
        f->_isMoveBackWard = c.backAndForth;
        Step(5);
        // Bird's one point lies at x = 2, so staying at the origin shows that it does not even
        // travel to that point.
        EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
        EXPECT_EQ(f->_currentIndex, 0);
        // Five frames but one line: a short path is reported once, while a missing path is
        // reported again each frame.
        EXPECT_EQ(log().Count(c.logged), 1);
    }
}

TEST_F(PathTools, FollowerFindsItsPathInItsParentsWhenAsked) {
    // The unrelated path is created first, so a lookup across the scene could return it; a search
    // up the parents can give mine alone.
    auto* other = MakePath({50, 0, 0}, {{0, 0, 0}});
    auto* mine = MakePath({0, 0, 0}, {{0, 0, 0}});
    auto* go = GameObject::Create("Bird");
    go->transform()->SetParent(mine->transform());
    auto* f = go->AddComponent<MovingFollowPath>();
    f->_autoGetPathInParent = true;
    Step();
    EXPECT_EQ(f->_path.Get(), mine);
    (void)other;
}

// One throw from a start at the origin: the end point and the angle in degrees go in, and the
// other three are the results expected from CalV.
struct ThrowCase {
    Vector3 end;
    int angle;
    float v, angleRad, config;
};

TEST_F(PathTools, CalVGivesTheSameSpeedForMirroredThrows) {
    // For a level throw v squared is g times dx over sin(2 angle), so dx = 10 at 45 degrees gives
    // v = 10 with g = 10. The sign of Angle_Rad and Config follows the side the end lies on and
    // not the sign of Angle: both leftward rows expect -0.785398, which is -45 degrees.
    const ThrowCase cases[] = {
        {{10, 0, 0}, 45, 10.f, 0.785398f, 0.1f},
        {{-10, 0, 0}, 45, 10.f, -0.785398f, -0.1f},
        {{-10, 0, 0}, -45, 10.f, -0.785398f, -0.1f},
    };
    auto* go = GameObject::Create("Launcher");
    auto* start = GameObject::Create("Start");
    auto* end = GameObject::Create("End");
    auto* t = go->AddComponent<ThrowObject>();
    t->StartPoint = Ref<Transform>(start->transform());
    t->EndPoint = Ref<Transform>(end->transform());
    for (const ThrowCase& c : cases) {
        end->transform()->SetPosition(c.end);
        t->Angle = c.angle;
        ASSERT_TRUE(t->CalV());
        EXPECT_NEAR(t->V, c.v, 1e-4f) << c.end.x;
        EXPECT_NEAR(t->Angle_Rad, c.angleRad, 1e-5f) << c.end.x;
        EXPECT_FLOAT_EQ(t->Config, c.config) << c.end.x;
    }
}

TEST_F(PathTools, CalVWithNoFiniteSpeedFiresNothing) {
    const struct {
        const char* why;
        // For (10, 10), dx times tan 45 is 10, equal to dy, which leaves nothing for the drop that
        // gravity must cause.
        Vector3 end;
    } cases[] = {
        {"at 45 degrees the end lies on the launch line: no arc", {10, 10, 0}},
        {"the end on the start: a zero denominator", {0, 0, 0}},
    };
    auto* go = GameObject::Create("Launcher");
    auto* start = GameObject::Create("Start");
    auto* end = GameObject::Create("End");
    auto* t = go->AddComponent<ThrowObject>();
    t->StartPoint = Ref<Transform>(start->transform());
    t->EndPoint = Ref<Transform>(end->transform());
    // A bullet is set, so a null result from Fire comes from the impossible throw and not from a
    // missing template.
    t->Bullet = Ref<GameObject>(GameObject::Create("Ball"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        end->transform()->SetPosition(c.end);
        EXPECT_FALSE(t->CalV());
        EXPECT_EQ(t->Fire(), nullptr);
        // Once for the check and once for the fire.
        EXPECT_EQ(log().Count(fmt::format("ThrowObject on Launcher: no throw at 45 degrees reaches the end point (dx {}, dy {})",
                                          c.end.x, c.end.y)),
                  2);
        EXPECT_EQ(GameObject::Find("Ball(Clone)"), nullptr) << "no ball made";
    }
}

TEST_F(PathTools, LeftwardFireFliesLeftAndUpAtTheComputedSpeed) {
    auto* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody2D>();
    // Without gravity the velocity read after the step is the launch velocity alone.
    body->SetUseGravity(false);
    auto* go = GameObject::Create("Launcher");
    auto* start = GameObject::Create("Start");
    start->transform()->SetPosition({0, 20, 0});
    auto* end = GameObject::Create("End");
    // Level with the start and 10 to its left, the same throw as in the mirrored rows above, hence
    // the expected speed of 10.
    end->transform()->SetPosition({-10, 20, 0});
    auto* t = go->AddComponent<ThrowObject>();
    t->StartPoint = Ref<Transform>(start->transform());
    t->EndPoint = Ref<Transform>(end->transform());
    t->Bullet = Ref<GameObject>(ball);
    GameObject* copy = t->Fire();
    ASSERT_NE(copy, nullptr);
    Step();
    Vector3 v = copy->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_LT(v.x, 0.f);
    EXPECT_GT(v.y, 0.f);
    EXPECT_NEAR(v.magnitude(), 10.f, 0.05f);
}

TEST_F(PathTools, PlaneBodyKeepsItsDepthAndAForceOf50VLaunchesAtV) {
    auto* go = GameObject::Create("Ball");
    go->transform()->SetPosition({0, 5, 3});
    go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetUseGravity(false);
    // A force acting for one step changes the speed by F times dt over mass: 200 * 0.02 = 4 for a
    // mass of 1. This is why 50 times V launches at V, and it holds just for a 0.02 s step.
    body->AddForce(Vector2(50.f * 4.f, 0.f));
    body->AddForce(Vector3(0, 0, 500.f));  // pushes along z are held back
    Step();
    EXPECT_NEAR(body->velocity().x, 4.f, 1e-3f);
    // If the push of 500 along z had worked, it would have given a speed of 10 and about 2 units
    // of drift over these ten steps.
    Step(10);
    EXPECT_NEAR(go->transform()->position().z, 3.f, 1e-4f);
}

TEST_F(PathTools, WrapKeepsWorldPoseWithLocalScaleOne) {
    auto* tools = GameObject::Create("Tools");
    auto* wrap = tools->AddComponent<m0rbit::CreateGameObject>();
    // Called with the list still empty, to reach the warning.
    wrap->WrapGameObjects();
    EXPECT_TRUE(log().Contains("No GameObjects selected to wrap."));

    auto* box = GameObject::Create("Box");
    // Position, rotation and scale all differ from their defaults, so that losing one of them
    // shows.
    box->transform()->SetPosition({1, 2, 3});
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    box->transform()->SetLocalScale({2, 2, 2});
    wrap->gameObjectsToWrap.push_back(Ref<GameObject>(box));
    // An empty entry in the list must not stop the wrap of the real one.
    wrap->gameObjectsToWrap.push_back(Ref<GameObject>());
    wrap->WrapGameObjects();
    // The wrapper becomes the box's new parent, takes its name and stands at the root of the
    // scene.
    Transform* parent = box->transform()->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->gameObject()->name(), "Box");
    EXPECT_EQ(parent->parent(), nullptr);
    // Position and rotation are compared with a tolerance, because changing the parent recomputes
    // them in floating point.
    EXPECT_NEAR(Vector3::Distance(box->transform()->position(), {1, 2, 3}), 0.f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(box->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.f, 1e-3f);
    EXPECT_EQ(box->transform()->localScale(), Vector3::one());
    wrap->ClearGameObjectList();
    EXPECT_TRUE(wrap->gameObjectsToWrap.empty());
    EXPECT_TRUE(log().Contains("GameObject list cleared."));
}

}  // namespace
