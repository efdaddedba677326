/*
 * Tests of rigid bodies: forces, explosions, gravity, kinematic motion, constraints, drag and
 * sleep. Bodies come from the fixture's Box and Body, and Step advances the world by 0.02 s a
 * frame, so expected speeds and positions can be worked out by hand. Cases in a loop reuse the
 * same spot and destroy their body before the next one. Tolerances are tight where a value follows
 * from one step and wide where many steps or contacts add up.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class Bodies : public PhysicsTest {
protected:
    // A free body in zero gravity.
    Rigidbody* Free(const std::string& name, Vector3 pos, float mass = 2.f) {
        // Without gravity or angular drag, a change in speed can be traced to the force under
        // test. The default mass of 2 makes modes that divide by mass differ from those that
        // don't.
        auto* rb = Body(Box(name, pos, V(1, 1, 1), false, false), false, mass);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.f);
        return rb;
    }
};

TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
    // The expected gains are 0.1, 0.2, 5 and 10: Force and Impulse divide by the mass, and Force
    // and Acceleration are scaled by the step time.
    struct Case {
        ForceMode mode;
        float expectedDv;  // for a force of 10 on a mass of 2 over one 0.02 s step
    } cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode));
        auto* rb = Free("B", V(0, 0, 0));
        Step(1);
        rb->AddForce(V(10, 0, 0), c.mode);
        Step(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
        // Continuous forces last one step only.
        Step(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
        // The next case puts its body at the same place, where a leftover one would overlap and
        // push it.
        Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(Bodies, ExplosionForceFallsOffWithDistanceAndStopsAtTheRadius) {
    struct Case {
        float distance, radius, expectedDv;
    } cases[] = {
        {0.f, 10.f, 10.f},   // at the centre: full force, straight up
        {2.f, 10.f, 8.f},    // 1 - 2/10 of 10
        {5.f, 10.f, 5.f},
        {10.5f, 10.f, 0.f},  // beyond the radius
        {50.f, 0.f, 10.f},   // radius 0: full force anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto* rb = Free("B", V(c.distance, 0, 0));
        Step(1);
        rb->AddExplosionForce(10.f, V(0, 0, 0), c.radius, 0.f, ForceMode::VelocityChange);
        // Read without a step in between, so the velocity change must show at once.
        float speed = rb->velocity().magnitude();
        EXPECT_NEAR(speed, c.expectedDv, 1e-3f);
        // At the centre there is no sideways direction, and beyond the radius no push, so the sign
        // of x is checked only for the rest.
        if (c.distance > 0.f && c.expectedDv > 0.f) {
            EXPECT_GT(rb->velocity().x, 0.f);
        }
        Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(Bodies, ExplosionUpwardModifierLiftsAndInactiveBodiesAreUntouched) {
    auto* rb = Free("B", V(3, 0, 0));
    Step(1);
    rb->AddExplosionForce(10.f, V(0, 0, 0), 10.f, 3.f, ForceMode::Impulse);
    Vector3 v = rb->velocity();
    EXPECT_GT(v.y, 0.f);
    EXPECT_NEAR(v.x, v.y, 1e-3f);  // centre lowered by 3 at 3 to the side: 45 degrees
    auto* off = Free("Off", V(1, 0, 0));
    off->gameObject()->SetActive(false);
    off->AddExplosionForce(10.f, V(0, 0, 0), 10.f, 0.f, ForceMode::Impulse);
    // Switched back on before stepping, so a force that had been stored while the body was
    // inactive would show up in its velocity.
    off->gameObject()->SetActive(true);
    Step(1);
    EXPECT_EQ(off->velocity(), Vector3::zero());
    auto* kin = Free("Kin", V(1, 0, 0));
    kin->SetIsKinematic(true);
    kin->AddExplosionForce(10.f, V(0, 0, 0), 10.f);
    Step(1);
    EXPECT_EQ(kin->transform()->position(), V(1, 0, 0));
}

TEST_F(Bodies, GravityToggleAndKinematicToggleAtRunTime) {
    auto* rb = Body(Box("B", V(0, 10, 0), V(1, 1, 1), false, false));
    rb->SetIsKinematic(true);
    // Gravity is still enabled here; being kinematic alone must hold the body in place.
    Step(20);
    EXPECT_NEAR(rb->transform()->position().y, 10.f, 1e-4f);
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    Step(20);
    EXPECT_NEAR(rb->transform()->position().y, 10.f, 1e-4f);
    rb->SetUseGravity(true);
    // Exact free fall gives 0.5 * 9.81 = 4.905, which puts the body near y = 5.1. The tolerance of
    // 0.2 leaves room for integration in 50 separate steps.
    Step(50);  // one second of free fall: about g/2
    EXPECT_NEAR(rb->transform()->position().y, 10.f - 0.5f * 9.81f, 0.2f);
    EXPECT_LT(rb->velocity().y, -9.f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    auto* pusher = Body(Box("Pusher", V(-3, 0.5f, 0), V(1, 1, 1), false, false), true);
    auto* box = Body(Box("Box", V(0, 0.5f, 0), V(1, 1, 1), false, false));
    Step(10);
    for (int i = 0; i < 60; ++i) {
        // Moves 0.1 a step, or 5 units a second. The last value of i is 59, so the pusher ends at
        // -3 + 5.9 = 2.9.
        pusher->transform()->SetPosition(V(-3.f + i * 0.1f, 0.5f, 0));
        Step(1);
    }
    EXPECT_NEAR(pusher->position().x, 2.9f, 1e-4f);
    // The pusher's front face ends at 2.9 + 0.5 = 3.4, so the box can't have been left behind or
    // passed through.
    EXPECT_GT(box->transform()->position().x, 3.f);
}

TEST_F(Bodies, BodyAddedAndRemovedAtRunTime) {
    Ground();
    auto* go = Box("Piece", V(0, 3, 0), V(1, 1, 1), false, false);
    Step(10);
    EXPECT_NEAR(go->transform()->position().y, 3.f, 1e-5f);
    // A collider without a body is static: it hangs at y = 3 for ten steps and reports no attached
    // body.
    EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    auto* rb = Body(go);
    EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // Two seconds, ample for a fall of 2.5 units; the box comes to rest with its centre half an
    // edge above the ground.
    Step(100);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.05f);
    Object::Destroy(rb);
    // Destroy is followed by a step before the collider is expected to have lost its body.
    Step(1);
    EXPECT_EQ(go->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // Static again: stays where it is and still blocks rays.
    go->transform()->SetPosition(V(0, 5, 0));
    Step(10);
    EXPECT_NEAR(go->transform()->position().y, 5.f, 1e-5f);
    // The ray ends at 10 - 4.9 = 5.1, above the box's centre and far from the ground, so only the
    // box's top at 5.5 can be hit.
    EXPECT_TRUE(Physics::Raycast(V(0, 10, 0), V(0, -1, 0), 4.9f));
}

TEST_F(Bodies, TeleportBySettingTheTransformAndSleepingBodiesWakeWhenTheirSupportGoes) {
    auto* floor = Box("Floor", V(0, -0.5f, 0), V(10, 1, 10), false, false);
    auto* rb = Body(Box("B", V(0, 0.5f, 0), V(1, 1, 1), false, false));
    Step(120);
    EXPECT_TRUE(rb->IsSleeping());
    floor->SetActive(false);
    // Over 0.6 s free fall covers about 1.8 units, from 0.5 to well below 0. A body that stayed
    // asleep would remain at 0.5.
    Step(30);
    EXPECT_LT(rb->transform()->position().y, 0.f);
    rb->transform()->SetPosition(V(5, 20, 5));
    Step(1);
    EXPECT_NEAR(rb->transform()->position().x, 5.f, 1e-4f);
    EXPECT_GT(rb->transform()->position().y, 19.f);
}

TEST_F(Bodies, ConstraintsFreezeAxesAndDragSlows) {
    auto* rb = Free("B", V(0, 0, 0));
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity(V(0, 0, 0));
    rb->AddForce(V(5, 5, 0), ForceMode::VelocityChange);
    rb->AddTorque(V(0, 10, 0), ForceMode::VelocityChange);
    // At speed 5 over 5 * 0.02 s the free y axis moves 0.5, while x and the spin must stay at zero
    // despite the same kind of push.
    Step(5);
    EXPECT_NEAR(rb->transform()->position().x, 0.f, 1e-5f);
    EXPECT_GT(rb->transform()->position().y, 0.4f);
    EXPECT_NEAR(rb->angularVelocity().y, 0.f, 1e-5f);
    auto* d = Free("D", V(10, 0, 0));
    d->SetDrag(5.f);
    d->SetVelocity(V(0, 0, 10));
    Step(1);
    // Drag divides the speed: 10 / 1.1 is about 9.09. Multiplying by 1 - 0.1 would give 9 and miss
    // the tolerance.
    EXPECT_NEAR(d->velocity().z, 10.f / (1.f + 0.02f * 5.f), 1e-3f);
}

}  // namespace
