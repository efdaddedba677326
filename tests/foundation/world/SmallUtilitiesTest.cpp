/*
 * Drives small world and core helpers through the engine fixture: two disable timers, a countdown,
 * the component cache, a rigidbody switch, an object that hides itself, and an event with its
 * listener. The fixture sets a 0.02 s step and turns seconds into frame counts, so the timer tests
 * advance whole frames and look just before and just after a deadline. The countdown test instead
 * writes deltaTime itself and calls Execute by hand. Where a component's fields must be in place
 * before it is enabled, the test switches the object off, adds and fills the component, then
 * switches the object on.
 */
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/world/AutoDisableAfterSeconds.h"
#include "foundation/world/AutoDisableAfterSecondsGameUnit.h"
#include "foundation/core/Cache.h"
#include "foundation/world/CounterTime.h"
#include "foundation/world/DeactiveOnPlayMode.h"
#include "foundation/core/IngameEvent.h"
#include "foundation/core/IngameEventListener.h"
#include "foundation/world/ToggleRigidbody.h"
#include "gameplay/items/IHit.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Gives the cache tests an IHit to find. The bodies do nothing because those tests compare
// pointers and never call them.
class Target : public Behaviour, public IHit {
public:
    int GetLevelRequired() override { return 3; }
    void OnHit(float) override {}
    void SetExplosionPos(Vector3) override {}
    void ShowLevelRequired() override {}
};

// Counts despawns without calling the base method, so a unit handed back twice would show as 2.
class CountingUnit : public GameUnit {
public:
    int despawns = 0;
    void OnDespawn() override { ++despawns; }
};

class Counter : public Behaviour {
public:
    int calls = 0;
    void Bump() { ++calls; }
};

class SmallUtilities : public testing_support::EngineTest {
protected:
    // A frame of 0.02 s so a fixed step runs each frame.
    void SetUp() override {
        // Must come before the base set-up, so that the set-up already sees the changed step.
        settings_.fixedFrameTime = 0.02f;
        EngineTest::SetUp();
    }
    // Adds a half before the cast to round to the nearest frame. A quotient such as 4.9 / 0.02 can
    // land just under 245, and plain truncation would then lose a frame.
    int FramesFor(float seconds) { return static_cast<int>(seconds / 0.02f + 0.5f); }
};

TEST_F(SmallUtilities, AutoDisableRestartsItsFullWaitOnEachEnableAndHoldsAtTimeScaleZero) {
    auto* go = GameObject::Create("Effect");
    go->AddComponent<AutoDisableAfterSeconds>();
    Step(FramesFor(4.f));
    EXPECT_TRUE(go->activeSelf());
    // Toggles the object after 4 s have passed. A timer that merely carried on would end 1 s
    // later, well inside the 4.9 s stepped next.
    go->SetActive(false);
    go->SetActive(true);
    Step(FramesFor(4.9f));
    EXPECT_TRUE(go->activeSelf());  // a full 5 s from the re-enable
    // Scaled time stands still, so 10 s worth of frames must leave the count at 4.9 s. The 0.2 s
    // stepped after the scale returns to 1 brings it to 5.1 s, past the limit.
    Time::SetTimeScale(0.f);
    Step(FramesFor(10.f));
    EXPECT_TRUE(go->activeSelf());
    Time::SetTimeScale(1.f);
    Step(FramesFor(0.2f));
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SmallUtilities, AutoDisableGameUnitHandsTheUnitBackThroughItsOwnDespawn) {
    auto* go = GameObject::Create("Grenade");
    auto* unit = go->AddComponent<CountingUnit>();
    // The object is off while the timer is added, so its delay and target are set before it is
    // first enabled.
    go->SetActive(false);
    auto* timer = go->AddComponent<AutoDisableAfterSecondsGameUnit>();
    timer->disableAfterSeconds = 1.f;
    timer->targetObject = unit;
    go->SetActive(true);
    Step(FramesFor(0.9f));
    EXPECT_EQ(unit->despawns, 0);
    // 0.9 s and 0.2 s make 1.1 s, just past the 1 s delay. The 3 s after that would expose a timer
    // that despawns the unit again.
    Step(FramesFor(0.2f));
    EXPECT_EQ(unit->despawns, 1);
    Step(FramesFor(3.f));
    EXPECT_EQ(unit->despawns, 1);
}

TEST_F(SmallUtilities, CounterTimeFiresOncePerPositiveStartAndKeepsARearm) {
    // Each tick takes off 0.4 s, so a start of 1 s leaves 0.6, 0.2 and then -0.2, and fires on
    // tick 3. A zero or negative start must not fire at all.
    struct Case {
        float start;
        int firesExpected;
        int ticksToFire;  // 0: never
    } cases[] = {{1.f, 1, 3}, {0.f, 0, 0}, {-2.f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CounterTime counter;
        int fired = 0, firedAt = 0;
        counter.Start([&] { ++fired; }, c.start);
        // Six ticks are twice what the 1 s case needs, so a counter that wrongly restarted itself
        // would fire a second time on tick 6.
        for (int tick = 1; tick <= 6; ++tick) {
            eng().timeState().deltaTime = 0.4f;
            counter.Execute();
            // Keeps the first tick on which the action had run; later ticks leave it alone.
            if (fired && !firedAt) firedAt = tick;
        }
        EXPECT_EQ(fired, c.firesExpected);
        EXPECT_EQ(firedAt, c.ticksToFire);
        EXPECT_FALSE(counter.IsRunning());
    }
    // A done action that arms the same counter again keeps the new countdown.
    CounterTime counter;
    int fired = 0;
    // The outer action adds 1 and the inner one adds 10, so the total tells which of them ran: 1
    // after the first, 11 after both.
    counter.Start([&] { ++fired; counter.Start([&] { fired += 10; }, 1.f); }, 0.4f);
    eng().timeState().deltaTime = 0.4f;
    counter.Execute();
    EXPECT_EQ(fired, 1);
    // Execute must not clear the counter after running the action, or it would wipe the countdown
    // the action has just started. The new one still has its full 1 s, as the tick that fired
    // takes nothing from it.
    EXPECT_TRUE(counter.IsRunning());
    EXPECT_FLOAT_EQ(counter.time, 1.f);
    counter.Execute();
    counter.Execute();
    counter.Execute();
    EXPECT_EQ(fired, 11);
    // Ending a counter that has already finished must not run its action again.
    counter.Cancel();
    counter.Exit();
    EXPECT_EQ(fired, 11);
}

TEST_F(SmallUtilities, CacheKeepsTheFirstAnswerNullIncluded) {
    auto* go = GameObject::Create("Lamp");
    auto* box = go->AddComponent<BoxCollider>();
    // This first query finds nothing, and that null is the answer kept: the Target added next
    // stays unseen for this collider.
    EXPECT_EQ(Cache::GetIHit(box), nullptr);
    go->AddComponent<Target>();
    EXPECT_EQ(Cache::GetIHit(box), nullptr);
    EXPECT_EQ(Cache::GetRigidbodyFromCollider(box), nullptr);

    auto* item = GameObject::Create("Item");
    auto* target = item->AddComponent<Target>();
    auto* piece = GameObject::Create("Piece");
    // The piece hangs under an object that has a Target, which lets the checks below tell a lookup
    // on the collider's own object from one that climbs to the parent.
    piece->transform()->SetParent(item->transform());
    auto* rb = piece->AddComponent<Rigidbody>();
    auto* pieceBox = piece->AddComponent<BoxCollider>();
    auto* itemBox = item->AddComponent<BoxCollider>();
    // IHit is the second base of Target, so its address may differ from the object's; the cast
    // makes the adjustment before comparing.
    EXPECT_EQ(Cache::GetIHit(itemBox), static_cast<IHit*>(target));
    EXPECT_EQ(Cache::GetIHit(pieceBox), nullptr);  // on the collider's own object only
    EXPECT_EQ(Cache::GetRigidbodyFromCollider(pieceBox), rb);
    EXPECT_EQ(Cache::GetRigidbodyFromCollider(itemBox), nullptr);
    // A cached component destroyed since reads as null, never as a dangling one.
    Object::DestroyImmediate(target);
    EXPECT_EQ(Cache::GetIHit(itemBox), nullptr);
}

TEST_F(SmallUtilities, ToggleRigidbodyHoldsThenReleasesWithAOneStepPush) {
    struct Case {
        ToggleRigidbody::Direction direction;
        // Velocity gained in one step, the push times the step length: 10 * 0.02 = 0.2 along the
        // chosen axis. The value 9 names no direction and must give no push.
        Vector3 expectedDv;
    } cases[] = {
        {ToggleRigidbody::Direction::Back, {0, 0, -10.f * 0.02f}},
        {ToggleRigidbody::Direction::Up, {0, 10.f * 0.02f, 0}},
        {static_cast<ToggleRigidbody::Direction>(9), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* go = GameObject::Create("Sign");
        go->transform()->SetPosition({0, 50, 0});
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        auto* toggle = go->AddComponent<ToggleRigidbody>();
        toggle->direction = c.direction;
        // Ten steps while held: with the body kinematic and gravity off, the height must stay at
        // exactly 50.
        Step(10);
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->useGravity());
        EXPECT_FLOAT_EQ(go->transform()->position().y, 50.f);
        toggle->ToggleRigidbodyComponent(10);
        rb->SetUseGravity(false);  // isolate the push from gravity
        Step(1);
        EXPECT_FALSE(rb->isKinematic());
        Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedDv.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expectedDv.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expectedDv.z, 1e-4f);
        // Removes the object at once, since the next case puts its own collider at the same spot.
        Object::DestroyImmediate(go);
    }
    EXPECT_EQ(ToggleRigidbody::GetDirectionVector(ToggleRigidbody::Direction::Left), Vector3::left());
}

// The missing body is reported once for three frames, and the later push neither fails nor logs a
// second time.
TEST_F(SmallUtilities, ToggleRigidbodyWithoutABodyLogsOnceAndIgnoresThePush) {
    auto* go = GameObject::Create("Bare");
    auto* toggle = go->AddComponent<ToggleRigidbody>();
    Step(3);
    EXPECT_EQ(log().Count("No Rigidbody component found on Bare"), 1);
    toggle->ToggleRigidbodyComponent(10);
    Step(1);
    EXPECT_EQ(log().Count("No Rigidbody component found on Bare"), 1);
}

TEST_F(SmallUtilities, DeactiveOnPlayModeHidesItsObjectWhenCreated) {
    LoadSnippet(R"({ "objects": [ { "name": "Gizmo", "components": [ { "type": "DeactiveOnPlayMode" } ] } ] })");
    Step(1);
    EXPECT_EQ(GameObject::Find("Gizmo"), nullptr);
}

TEST_F(SmallUtilities, IngameEventReachesAListenerOnlyWhileItIsEnabled) {
    auto* hub = GameObject::Create("Hub");
    auto* ev = hub->AddComponent<IngameEvent>();
    auto* go = GameObject::Create("Door");
    // Keeps the listener from being enabled before it has its event and its callback.
    go->SetActive(false);
    auto* listener = go->AddComponent<IngameEventListener>();
    auto* counter = go->AddComponent<Counter>();
    listener->eventToListen = ev;
    listener->m_event.AddListener(counter, &Counter::Bump);
    go->SetActive(true);
    ev->Raise();
    EXPECT_EQ(counter->calls, 1);
    listener->SetEnabled(false);
    ev->Raise();
    EXPECT_EQ(counter->calls, 1);
    listener->SetEnabled(true);
    ev->Raise();
    EXPECT_EQ(counter->calls, 2);
    // Enabling twice must leave one subscription; a leftover from the first would make a single
    // Raise count double.
    EXPECT_EQ(ev->m_MyEvent.ListenerCount(), 1u);
}

}  // namespace
