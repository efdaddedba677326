/*
 * Checks which contact messages reach which objects, how often and in which step. The scenes are
 * mostly boxes, with a ContactRecorder on those that should listen; recorders write into one
 * shared journal, and the tests read it back by phrases such as "Zone TriggerEnter Box", meaning
 * that Zone heard it with Box as the other side. Switching a collider or object off is expected to
 * send its exits at once, while enters wait for a step. Because the journal is shared, tests that
 * loop over a table clear it before a row and destroy that row's objects after it.
 */
#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

// Makes the recorder known under this name to scene text;
// AuthoredCollidersAndBodiesLoadFromContent creates one that way.
ENGINE_REGISTER_TYPE(ContactRecorder, Behaviour, "Tests.ContactRecorder");

namespace {

// Switches its own object off when the first contact reaches it.
class DeactivateOnContact : public Behaviour {
public:
    // Both hooks are needed, as the table test uses this class with a trigger and with a solid
    // target.
    void OnTriggerEnter(Collider*) override { gameObject()->SetActive(false); }
    void OnCollisionEnter(const Collision&) override { gameObject()->SetActive(false); }
};

class Contacts : public PhysicsTest {
protected:
    // Picks the journal entries of one kind heard by `self`, in journal order. They are copies, so
    // later steps that add to the journal do not disturb a result.
    static std::vector<ContactRecorder::Entry> Of(const std::string& self, const std::string& kind) {
        std::vector<ContactRecorder::Entry> out;
        for (auto& e : ContactRecorder::Journal())
            if (e.self == self && e.kind == kind) out.push_back(e);
        return out;
    }
};

TEST_F(Contacts, BoxFallingThroughTriggerGivesOneEnterStaysAndOneExit) {
    // The zone spans y = -0.5 to 0.5 and the box is 0.25 from centre to face, so they overlap
    // while the box's centre is between 0.75 and -0.75.
    Box("Zone", V(0, 0, 0), V(4, 1, 4), true);
    auto* box = Box("Box", V(0, 3, 0), V(0.5f, 0.5f, 0.5f));
    Body(box);
    Step(150);
    auto enters = Of("Zone", "TriggerEnter");
    auto exits = Of("Zone", "TriggerExit");
    auto stays = Of("Zone", "TriggerStay");
    ASSERT_EQ(enters.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(enters[0].other, "Box");
    EXPECT_GT(stays.size(), 0u);
    // Every stay lies strictly between the enter and the exit, one per step.
    for (auto& s : stays) {
        EXPECT_GT(s.step, enters[0].step);
        EXPECT_LT(s.step, exits[0].step);
    }
    // An enter in step 10 and an exit in step 16 leave steps 11 to 15, so 16 - 10 - 1 = 5 stays.
    EXPECT_EQ(static_cast<int64_t>(stays.size()), exits[0].step - enters[0].step - 1);
    // Both sides hear it, the body's side with the zone as the other.
    EXPECT_EQ(ContactRecorder::Count("Box TriggerEnter Zone"), 1);
    EXPECT_EQ(ContactRecorder::Count("Box TriggerExit Zone"), 1);
    // No collision events for a trigger pair.
    EXPECT_TRUE(Of("Zone", "CollisionEnter").empty());
}

// None of the three has a body, so trigger against trigger and trigger against solid both stay
// silent although they overlap from the start.
TEST_F(Contacts, TwoStaticCollidersNeverReport) {
    Box("A", V(0, 0, 0), V(2, 2, 2), true);
    Box("B", V(0.5f, 0, 0), V(2, 2, 2), false);
    Box("C", V(0, 0.5f, 0), V(2, 2, 2), true);
    Step(10);
    EXPECT_TRUE(ContactRecorder::Journal().empty());
}

TEST_F(Contacts, DynamicBodyLandingGivesCollisionEnterToBothWithContactInfo) {
    Box("Ground", V(0, -0.5f, 0), V(20, 1, 20));
    auto* box = Box("Box", V(0, 2, 0), V(1, 1, 1));
    Body(box);
    Step(100);
    auto enters = Of("Box", "CollisionEnter");
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(enters[0].other, "Ground");
    EXPECT_EQ(ContactRecorder::Count("Ground CollisionEnter Box"), 1);
    // The normal points from the ground towards the box, and the solver pushed the box up.
    EXPECT_GT(enters[0].normal.y, 0.9f);
    EXPECT_GT(enters[0].impulse.y, 0.f);
    // The normal is turned for the other listener: on either side it points towards the object
    // that hears the event.
    EXPECT_LT(Of("Ground", "CollisionEnter")[0].normal.y, -0.9f);
    EXPECT_GT(Of("Box", "CollisionStay").size(), 10u);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, ReenablingATriggerAroundARestingBodyGivesAFreshEnter) {
    Box("Ground", V(0, -0.5f, 0), V(20, 1, 20), false, false);
    auto* box = Box("Box", V(0, 0.5f, 0), V(1, 1, 1));
    Body(box);
    auto* zone = Box("Zone", V(0, 0.5f, 0), V(3, 3, 3), true);
    Step(150);  // the box sleeps on the ground, inside the zone
    // With the body asleep nothing moves, so the second enter can come from the collider change
    // alone.
    EXPECT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Box"), 1);
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    // No step lies between the switch and this check, so the exit has to be sent from within
    // SetEnabled.
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerExit Box"), 1);
    EXPECT_EQ(ContactRecorder::Count("Box TriggerExit Zone"), 1);
    Step(5);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(2);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Box"), 2);
}

TEST_F(Contacts, SwitchingTriggerOnAroundARestingBodyGivesAFreshEnter) {
    Box("Ground", V(0, -0.5f, 0), V(20, 1, 20), false, false);
    auto* box = Box("Box", V(0, 0.5f, 0), V(1, 1, 1));
    Body(box);
    // A solid box beside and overlapping the resting body's top: switched to a trigger later.
    auto* zone = Box("Zone", V(0, 1.2f, 0), V(0.5f, 0.5f, 0.5f), false);
    // Switched off before the first step, so the solid zone has no chance to touch the box. Its
    // underside at 0.95 would cut 0.05 into the box's top at 1.
    zone->SetActive(false);
    Step(60);
    zone->SetActive(true);
    // Activation and the change to a trigger fall between two steps, so the simulation first meets
    // the zone as a trigger and no collision enter appears.
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Step(2);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Box"), 1);
    EXPECT_EQ(ContactRecorder::Count("Zone CollisionEnter Box"), 0);
}

TEST_F(Contacts, ActivatingAnObjectAlreadyOverlappingGivesAFreshEnter) {
    auto* zone = Box("Zone", V(0, 0, 0), V(3, 3, 3), true);
    auto* box = Box("Box", V(0, 0, 0), V(1, 1, 1));
    Body(box)->SetUseGravity(false);
    Step(3);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Box"), 1);
    box->SetActive(false);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerExit Box"), 1);
    // The deactivated side's own components are off and hear nothing.
    EXPECT_EQ(ContactRecorder::Count("Box TriggerExit Zone"), 0);
    Step(3);
    box->SetActive(true);
    Step(2);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Box"), 2);
    (void)zone;
}

TEST_F(Contacts, DestroyingABodyInsideATriggerGivesItsExit) {
    Box("Zone", V(0, 0, 0), V(3, 3, 3), true);
    auto* box = Box("Box", V(0, 0, 0), V(1, 1, 1));
    Body(box)->SetUseGravity(false);
    Step(3);
    Object::Destroy(box);
    Step(1);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerExit Box"), 1);
    Step(3);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerExit Box"), 1);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Box"), 1);
}

TEST_F(Contacts, KinematicMoversAndControllersReportAgainstStaticTriggers) {
    Box("Zone", V(0, 0, 0), V(2, 2, 2), true);
    auto* car = Box("Car", V(10, 0, 0), V(1, 1, 1));
    Body(car, true);
    auto* cat = GameObject::Create("Cat");
    cat->transform()->SetPosition(V(-10, -1, 0));
    cat->AddComponent<CharacterController>();
    cat->AddComponent<ContactRecorder>();
    // A child trigger of the controller (a melee volume) against a static trigger.
    auto* item = Box("Item", V(-10, 5, 0), V(1, 1, 1), true);
    auto* area = Box("AttackArea", V(-10, 5, 0), V(0.5f, 0.5f, 0.5f), true);
    // Neither trigger has a body, and as two static colliders they would stay silent. Under the
    // controller's object AttackArea counts as a mover, so the pair reports.
    area->transform()->SetParent(cat->transform());
    Step(2);
    EXPECT_EQ(ContactRecorder::Count("Item TriggerEnter AttackArea"), 1);
    EXPECT_EQ(ContactRecorder::Count("AttackArea TriggerEnter Item"), 1);
    // The car goes from x = 10 to -9 while the cat is moved 1 unit per frame the other way, so
    // both pass through the zone, which spans -1 to 1.
    for (int i = 0; i < 20; ++i) {
        car->transform()->SetPosition(V(10.f - i, 0, 0));
        cat->GetComponent<CharacterController>()->Move(V(1, 0, 0));
        Step(1);
    }
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Car"), 1);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Cat"), 1);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerExit Car"), 1);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerExit Cat"), 1);
    // The moved child left the item behind.
    EXPECT_EQ(ContactRecorder::Count("Item TriggerExit AttackArea"), 1);
    // Kinematic against static solid and against its own children: nothing.
    EXPECT_EQ(ContactRecorder::Count("Cat TriggerEnter AttackArea"), 0);
    (void)item;
}

TEST_F(Contacts, TriggerPairsOfTwoMoversReportAndSolidKinematicPairsDoNot) {
    auto* a = Box("A", V(0, 0, 0), V(1, 1, 1), true);
    Body(a, true);
    auto* b = Box("B", V(0.5f, 0, 0), V(1, 1, 1), true);
    Body(b, true);
    auto* c = Box("C", V(0, 0.5f, 0), V(1, 1, 1), false);
    Body(c, true);
    Box("Wall", V(0, 0, 0.5f), V(1, 1, 1), false);
    Step(2);
    // Triggers report between two kinematic bodies, whether the other collider is a trigger (B) or
    // solid (C).
    EXPECT_EQ(ContactRecorder::Count("A TriggerEnter B"), 1);
    EXPECT_EQ(ContactRecorder::Count("A TriggerEnter C"), 1);
    // The wall does overlap C, but a solid kinematic collider and a solid static one cannot push
    // each other, so no event is expected.
    EXPECT_EQ(ContactRecorder::Count("C CollisionEnter Wall"), 0);
    EXPECT_EQ(ContactRecorder::Count("Wall TriggerEnter C"), 0);
}

TEST_F(Contacts, KinematicBodyStillGetsCollisionEnterFromADynamicOne) {
    auto* chest = Box("Chest", V(0, 0, 0), V(1, 1, 1));
    Body(chest, true);
    auto* rock = Box("Rock", V(0, 3, 0), V(0.5f, 0.5f, 0.5f));
    Body(rock);
    Step(80);
    EXPECT_EQ(ContactRecorder::Count("Chest CollisionEnter Rock"), 1);
    EXPECT_NEAR(chest->transform()->position().y, 0.f, 1e-4f);
}

TEST_F(Contacts, LayerMatrixFiltersPairs) {
    Physics::IgnoreLayerCollision(9, 10);
    // Read back with the layers swapped: the ignore flag belongs to the pair, not to a direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    Box("Ground", V(0, -0.5f, 0), V(20, 1, 20), false, false)->SetLayer(9);
    auto* ghost = Box("Ghost", V(0, 1, 0), V(1, 1, 1));
    ghost->SetLayer(10);
    Body(ghost);
    // This box shows that the ground does hold a body whose layer is not ignored, so the ghost's
    // fall is due to the matrix.
    auto* solid = Box("Solid", V(3, 1, 0), V(1, 1, 1));
    Body(solid);
    Step(60);
    EXPECT_LT(ghost->transform()->position().y, -5.f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(ContactRecorder::Count("Ghost CollisionEnter Ground"), 0);
}

TEST_F(Contacts, AHookThatThrowsIsLoggedAndTheOtherSideStillHears) {
    struct Thrower : Behaviour {
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    auto* zone = Box("Zone", V(0, 0, 0), V(3, 3, 3), true, false);
    zone->AddComponent<Thrower>();
    auto* box = Box("Box", V(0, 0, 0), V(1, 1, 1));
    Body(box)->SetUseGravity(false);
    // An exception that got out of the hook would leave Step and end the test here.
    Step(2);
    EXPECT_TRUE(log().ContainsSubstring("OnTriggerEnter"));
    EXPECT_TRUE(log().ContainsSubstring("boom"));
    EXPECT_EQ(ContactRecorder::Count("Box TriggerEnter Zone"), 1);
}

TEST_F(Contacts, ChildCollidersOfABodyMoveWithItAndReportOnTheBodyObject) {
    Box("Zone", V(0, -3, 0), V(6, 1, 6), true);
    auto* root = GameObject::Create("Root");
    root->transform()->SetPosition(V(0, 2, 0));
    root->AddComponent<ContactRecorder>();
    auto* piece = Box("Piece", V(1, 2, 0), V(0.5f, 0.5f, 0.5f));
    piece->transform()->SetParent(root->transform());
    Body(root);
    Step(2);
    EXPECT_EQ(piece->GetComponent<BoxCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
    Step(60);
    EXPECT_LT(piece->transform()->position().y, -2.f);
    // The zone is told of the collider that touched it, the piece, while on the body's side both
    // the piece and the root above it hear the event.
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Piece"), 1);
    EXPECT_EQ(ContactRecorder::Count("Piece TriggerEnter Zone"), 1);
    EXPECT_EQ(ContactRecorder::Count("Root TriggerEnter Zone"), 1);
}

TEST_F(Contacts, AuthoredCollidersAndBodiesLoadFromContent) {
    LoadSnippet(R"({ "objects": [
        { "name": "Zone", "position": [0, 0, 0],
          "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4] },
                          { "type": "Tests.ContactRecorder" } ] },
        { "name": "Ball", "position": [0, 2, 0],
          "components": [ { "type": "SphereCollider", "radius": 0.25 },
                          { "type": "Rigidbody", "mass": 2 } ] }
    ] })");
    // The ball needs no recorder: both counts are taken from the zone's side, whose recorder came
    // from the text.
    Step(100);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerEnter Ball"), 1);
    EXPECT_EQ(ContactRecorder::Count("Zone TriggerExit Ball"), 1);
    auto* ball = GameObject::Find("Ball");
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->mass(), 2.f);
    EXPECT_FLOAT_EQ(ball->GetComponent<SphereCollider>()->radius(), 0.25f);
}

// Contact messages reach every behaviour of an active object, enabled or not; a behaviour of an
// object that an earlier hook switched off hears nothing more.
TEST_F(Contacts, DisabledBehavioursOfAnActiveObjectHearContactsAndInactiveObjectsDoNot) {
    struct Case {
        const char* name;
        bool trigger;
        bool recorderEnabled;
        bool deactivatedFirst;
        bool heard;
    };
    const Case cases[] = {
        {"enabled, trigger", true, true, false, true},
        {"disabled, trigger", true, false, false, true},
        {"disabled, collision", false, false, false, true},
        {"switched off first, trigger", true, false, true, false},
        {"switched off first, collision", false, false, true, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ContactRecorder::Journal().clear();
        // The target sits on the landing spot; a box falls onto (or into) it.
        auto* target = Box("Target", V(0, 0, 0), V(4, 1, 4), tc.trigger, false);
        // Has to be added before the recorder: its hook then runs first, and the object is already
        // off when the recorder's turn comes.
        if (tc.deactivatedFirst) target->AddComponent<DeactivateOnContact>();
        target->AddComponent<ContactRecorder>()->SetEnabled(tc.recorderEnabled);
        auto* box = Box("Faller", V(0, 2, 0), V(0.5f, 0.5f, 0.5f), false, false);
        Body(box);
        Step(40);
        const int enters = ContactRecorder::Count(std::string("Target ") + (tc.trigger ? "TriggerEnter" : "CollisionEnter") + " Faller");
        const int stays = ContactRecorder::Count(std::string("Target ") + (tc.trigger ? "TriggerStay" : "CollisionStay") + " Faller");
        EXPECT_EQ(enters, tc.heard ? 1 : 0);
        if (tc.heard) EXPECT_GT(stays, 0);
        else EXPECT_EQ(stays, 0);
        Object::DestroyImmediate(target);
        Object::DestroyImmediate(box);
        Step();
    }
}

// Stay messages stop while both sides rest (a body asleep against a static collider or trigger,
// or two sleeping bodies) and come back when the body wakes; enter and exit stay exact.
TEST_F(Contacts, StayIsNotSentWhileBothSidesRest) {
    struct Case {
        const char* name;
        bool overTrigger;    // the box rests on the ground inside a static trigger
        bool onSleepingBox;  // the box rests on another body, not the ground
    };
    const Case cases[] = {
        {"on the static ground", false, false},
        {"inside a static trigger", true, false},
        {"on a sleeping body", false, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ContactRecorder::Journal().clear();
        auto* ground = Ground();
        GameObject* zone = tc.overTrigger ? Box("Zone", V(0, 0.5f, 0), V(3, 1, 3), true, false) : nullptr;
        GameObject* base = nullptr;
        if (tc.onSleepingBox) {
            base = Box("Base", V(0, 0.5f, 0), V(1, 1, 1), false, false);
            Body(base);
        }
        // The base is 1 high and stands on the ground, so a box on it has its centre at 1 + 0.5 =
        // 1.5.
        auto* box = Box("Box", V(0, tc.onSleepingBox ? 1.5f : 0.5f, 0), V(1, 1, 1));
        Rigidbody* rb = Body(box);
        const std::string stay = tc.overTrigger ? "Box TriggerStay Zone" : tc.onSleepingBox ? "Box CollisionStay Base" : "Box CollisionStay Ground";
        const std::string enter = tc.overTrigger ? "Box TriggerEnter Zone" : tc.onSleepingBox ? "Box CollisionEnter Base" : "Box CollisionEnter Ground";
        Step(5);
        EXPECT_GT(ContactRecorder::Count(stay), 0) << "awake: stays every step";
        // Bounds the wait for sleep to 600 steps; after that the assertion below fails instead of
        // the loop running on.
        int guard = 0;
        while (!rb->IsSleeping() && guard++ < 600) Step();
        ASSERT_TRUE(rb->IsSleeping());
        // One more step, so that a stay sent in the very step the body fell asleep is counted
        // before the comparison starts.
        Step();
        const int staysAsleep = ContactRecorder::Count(stay);
        Step(20);
        EXPECT_EQ(ContactRecorder::Count(stay), staysAsleep) << "no stay while both rest";
        rb->WakeUp();
        Step(3);
        EXPECT_GT(ContactRecorder::Count(stay), staysAsleep) << "stays again once woken";
        // Exactly 1 over the whole row: falling asleep and waking must not end the contact and
        // open a new one.
        EXPECT_EQ(ContactRecorder::Count(enter), 1) << "sleeping ends no contact";
        for (GameObject* go : {box, base, zone, ground})
            if (go) Object::DestroyImmediate(go);
        Step();
    }
}

// Events are only built for pairs with a side that listens; a listener added while a pair
// touches hears its stays and its exit from then on.
TEST_F(Contacts, AListenerAddedDuringAContactHearsItsStaysAndExit) {
    Box("Zone", V(0, 0, 0), V(4, 1, 4), true, false);
    // The bottom is at 0.35 and the zone's top at 0.5, so the two overlap from the first step.
    auto* box = Box("Box", V(0, 0.6f, 0), V(0.5f, 0.5f, 0.5f), false, false);
    Body(box);
    Step(3);
    // Without a listener nothing is written, although the pair already touches.
    ASSERT_TRUE(ContactRecorder::Journal().empty());
    box->AddComponent<ContactRecorder>();
    Step(2);
    // The enter lies in the past and is not sent again to a late listener.
    EXPECT_EQ(ContactRecorder::Count("Box TriggerEnter Zone"), 0);
    EXPECT_GT(ContactRecorder::Count("Box TriggerStay Zone"), 0);
    Step(60);
    EXPECT_EQ(ContactRecorder::Count("Box TriggerExit Zone"), 1);
}

}  // namespace
