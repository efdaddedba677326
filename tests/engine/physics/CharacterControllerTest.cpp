/*
 * Drives a capsule controller through small scenes of boxes and checks where it ends up and which
 * contacts it reports. Some tests call Move frame after frame with no engine step between, so the
 * result comes from the controller alone; others use Run, which steps the engine after a Move so
 * that bodies advance and trigger events go out. A resting controller sinks by its skin width, so
 * limits for heights and walls are written around skinWidth(). Tests with a table build and
 * destroy a scene per row.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// The cat's capsule: radius 0.5, height 2, feet at the transform (centre 1 up).
class Controller : public PhysicsTest {
protected:
    CharacterController* Cat(Vector3 feet) {
        auto* go = GameObject::Create("Cat");
        go->transform()->SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->SetCenter(V(0, 1, 0));
        return cc;
    }
    // One frame of the cat's movement: horizontal speed plus a vertical speed, over 1/60 s.
    static void Frame(CharacterController* cc, Vector3 velocity, float dt = 1.f / 60.f) { cc->Move(velocity * dt); }
    // A frame of the engine, with a Move inside it as the game's update would do.
    void Run(CharacterController* cc, Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame(cc, velocity);
            Step(1);
        }
    }
    static float Feet(CharacterController* cc) { return cc->transform()->position().y; }
};

TEST_F(Controller, StaysGroundedOnFlatGroundWithoutJitter) {
    Ground(0.f);
    auto* cc = Cat(V(0, 0.5f, 0));
    // 10 / 60 is 0.167 per frame, so the half unit of air is gone after about 3 frames and the
    // others press the cat against the ground.
    Run(cc, V(0, -10, 0), 30);
    ASSERT_TRUE(cc->isGrounded());
    float rest = Feet(cc);
    EXPECT_NEAR(rest, -cc->skinWidth(), 0.02f);
    // The cat's grounded push: -0.01 per second times its speed of 10.
    for (int i = 0; i < 120; ++i) {
        Frame(cc, V(0, -0.1f, 0));
        EXPECT_TRUE(cc->isGrounded()) << "frame " << i;
        // The push is 0.1 / 60 = 0.0017 per frame, well above the 0.0001 allowed, so sinking would
        // show in the first frame.
        EXPECT_NEAR(Feet(cc), rest, 1e-4f) << "frame " << i;
        Step(1);
    }
    // Running keeps it grounded too.
    for (int i = 0; i < 60; ++i) {
        Frame(cc, V(10, -0.1f, 0));
        EXPECT_TRUE(cc->isGrounded()) << "frame " << i;
    }
    EXPECT_NEAR(cc->transform()->position().x, 10.f, 0.05f);
    EXPECT_NEAR(Feet(cc), rest, 1e-3f);
}

TEST_F(Controller, SlidesAlongAWall) {
    Ground(0.f);
    Box("Wall", V(0, 1, 3), V(20, 2, 1), false, false);  // face at z = 2.5
    auto* cc = Cat(V(0, 0, 0));
    Frame(cc, V(0, -1, 0));
    // Diagonally into the wall: stops at it and keeps the sideways part.
    for (int i = 0; i < 60; ++i) Frame(cc, V(5, -0.1f, 5));
    Vector3 p = cc->transform()->position();
    // Against the face at z = 2.5, sunk at most the skin width into it.
    EXPECT_GE(p.z, 2.0f - 0.02f);
    // The centre stops one radius before the face: 2.5 - 0.5 = 2.
    EXPECT_LE(p.z, 2.0f + cc->skinWidth() + 1e-3f);
    EXPECT_GT(p.x, 4.f);
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, ClimbsAStepUpToTheStepOffsetButNotHigher) {
    struct Case {
        float stepHeight;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepHeight);
        auto* ground = Ground(0.f);
        // The step spans z = 3 to 7. 60 frames at 6 are 6 units, so a cat that climbs is still on
        // top at the end.
        auto* step = Box("Step", V(0, c.stepHeight * 0.5f, 5), V(10, c.stepHeight, 4), false, false);
        auto* cc = Cat(V(0, 0, 0));
        cc->SetStepOffset(0.3f);
        Frame(cc, V(0, -1, 0));
        for (int i = 0; i < 60; ++i) Frame(cc, V(0, -0.2f, 6));
        Vector3 p = cc->transform()->position();
        if (c.climbs) {
            EXPECT_GT(p.z, 4.f);
            EXPECT_NEAR(p.y, c.stepHeight - cc->skinWidth(), 0.03f);
        } else {
            EXPECT_LT(p.z, 3.f + 1e-3f);
            EXPECT_LT(p.y, 0.01f);
        }
        // Destroy would wait for the end of a frame, and no frame runs here, so the next row would
        // meet these objects.
        Object::DestroyImmediate(cc->gameObject());
        Object::DestroyImmediate(step);
        Object::DestroyImmediate(ground);
    }
}

TEST_F(Controller, WalksUpSlopesWithinTheLimitAndNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{30.f, true}, {60.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto* ground = Ground(0.f);
        // A ramp rising towards +z, its foot at z = 2.
        auto* ramp = Box("Ramp", V(0, 0, 0), V(6, 0.2f, 20), false, false);
        float a = c.degrees * Mathf::Deg2Rad;
        ramp->transform()->SetRotation(Quaternion::Euler(-c.degrees, 0, 0));
        // The centre lies half the ramp's length, 10, up the slope from the foot: for 30 degrees
        // that is y = 5 and z = 2 + 8.66.
        ramp->transform()->SetPosition(V(0, std::sin(a) * 10.f, 2.f + std::cos(a) * 10.f));
        auto* cc = Cat(V(0, 0, 0));
        Frame(cc, V(0, -1, 0));
        for (int i = 0; i < 120; ++i) Frame(cc, V(0, -0.1f, 5));
        Vector3 p = cc->transform()->position();
        if (c.climbs) {
            // 120 frames at 5 are 10 units, 8 of them past the foot; at 30 degrees that is up to
            // about 4.6 of height.
            EXPECT_GT(p.y, 2.f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(p.y, 0.5f);
            EXPECT_LT(p.z, 3.f);
        }
        Object::DestroyImmediate(cc->gameObject());
        Object::DestroyImmediate(ramp);
        Object::DestroyImmediate(ground);
    }
}

TEST_F(Controller, NeverPassesThroughThinGeometryAtTheCatsSpeeds) {
    // The fall covers 400 / 60 = 6.7 units per frame, far more than the capsule's height of 2, so
    // looking for overlaps at the end positions would step right over the 0.2 ground.
    struct Case {
        const char* what;
        Vector3 velocity;
    } cases[] = {{"fall at 400 onto 0.2 ground", V(0, -400, 0)}, {"run at 20 into a 0.2 wall", V(20, -0.1f, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ground = Box("Thin", V(0, -0.1f, 0), V(400, 0.2f, 400), false, false);
        auto* wall = Box("Wall", V(8, 2, 0), V(0.2f, 4, 400), false, false);
        auto* cc = Cat(V(0, c.velocity.y < -1.f ? 30.f : 0.f, 0));
        for (int i = 0; i < 120; ++i) {
            Frame(cc, c.velocity);
            ASSERT_GT(Feet(cc), -0.2f) << "frame " << i;
            // Wall centre 8 less half its thickness 0.1 less the radius 0.5 is 7.4, plus the skin.
            ASSERT_LT(cc->transform()->position().x, 8.f - 0.1f - 0.5f + cc->skinWidth() + 0.01f) << "frame " << i;
        }
        Object::DestroyImmediate(cc->gameObject());
        Object::DestroyImmediate(ground);
        Object::DestroyImmediate(wall);
    }
}

TEST_F(Controller, FollowsATransformSetDirectly) {
    Ground(0.f);
    auto* cc = Cat(V(0, 0, 0));
    Run(cc, V(0, -1, 0), 5);
    cc->transform()->SetPosition(V(20, 0, 20));  // a revive at a checkpoint
    Frame(cc, V(1, -0.1f, 0));
    Vector3 p = cc->transform()->position();
    // One frame at speed 1 from the new place: 20 + 0.0167. A controller that kept its own old
    // position would end near 0.
    EXPECT_NEAR(p.x, 20.f + 1.f / 60.f, 1e-3f);
    EXPECT_NEAR(p.z, 20.f, 1e-3f);
    EXPECT_TRUE(cc->isGrounded());
    // Placed a little inside the ground, it is pushed out instead of sticking.
    cc->transform()->SetPosition(V(0, -0.3f, 0));
    Frame(cc, V(0, -0.1f, 0));
    EXPECT_GT(Feet(cc), -cc->skinWidth() - 0.02f);
}

TEST_F(Controller, HiddenMovedAndShownItMovesOnFromTheNewPoseAndStillTriggers) {
    Ground(0.f);
    Box("Zone", V(20, 1, 20), V(2, 2, 2), true);
    auto* cc = Cat(V(0, 0, 0));
    cc->gameObject()->AddComponent<ContactRecorder>();
    Run(cc, V(0, -1, 0), 5);
    // What the level flow's reposition does: hide, set the pose, show.
    cc->gameObject()->SetActive(false);
    Step(1);
    cc->transform()->SetPosition(V(20, 0, 18));
    Step(1);
    cc->gameObject()->SetActive(true);
    // The zone spans z = 19 to 21 and the capsule's front is at 18.5, so it starts outside and is
    // carried in by these two frames.
    Run(cc, V(0, -0.1f, 60), 2);  // two frames of 1 unit along +z
    Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, 20.f, 1e-3f);
    EXPECT_NEAR(p.z, 20.f, 1e-3f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Cat"), 1);
}

TEST_F(Controller, IsBlockedByDynamicBodies) {
    Ground(0.f);
    auto* box = Body(Box("Box", V(0, 0.5f, 3), V(1, 1, 1), false, false), false, 1.f);
    auto* cc = Cat(V(0, 0, 0));
    Run(cc, V(0, -1, 5), 30);
    // Half the box plus the radius is 1. The limit follows the box, since the push may move it.
    EXPECT_LT(cc->transform()->position().z, box->transform()->position().z - 0.9f);
    Run(cc, V(0, -1, 0), 5);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, MoveOnAnInactiveControllerWarnsAndDoesNothing) {
    auto* cc = Cat(V(0, 0, 0));
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move(V(1, 0, 0)), CollisionFlags::None);
    // None could also come from a move that touched nothing, so the position and the log are
    // checked as well.
    EXPECT_EQ(cc->transform()->position(), V(0, 0, 0));
    EXPECT_TRUE(log().ContainsSubstring("inactive controller"));
}

}  // namespace
