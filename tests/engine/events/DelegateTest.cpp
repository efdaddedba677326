/*
 * Pins down how delegates behave when their handlers, connections or owners change, above all
 * while a raise is running. Handlers append to a trace that is compared as a whole, so both the
 * calls and their order are checked. A raise works on the handlers present at its start, so
 * removal and adding take effect from the next one. Destroying an owner is the exception, as it
 * takes effect at once. The last test goes through the event channel assets, which expose such
 * delegates.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/events/Delegate.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/events/VoidEventChannelSO.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Free functions have no object to carry the trace, so they reach it through this pointer. SetUp
// aims it at the running test's trace, and it must not be used outside a DelegateTest.
std::vector<std::string>* g_trace = nullptr;
void FreeA(int v) { g_trace->push_back("freeA" + std::to_string(v)); }
void FreeB(int v) { g_trace->push_back("freeB" + std::to_string(v)); }

// A plain struct with no engine lifetime: a delegate can't tell when it goes away, so it must
// outlive the raises that may call it.
struct Listener {
    std::vector<std::string>& trace;
    std::string name;
    void On(int v) { trace.push_back(name + std::to_string(v)); }
    void Other(int v) { trace.push_back(name + "other" + std::to_string(v)); }
};

// An engine-owned listener, used where the delegate has to notice that its target was destroyed.
class Hearing : public Behaviour {
public:
    int heard = 0;
    void Hear(int v) { heard += v; }
};

class DelegateTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> trace;
    void SetUp() override {
        EngineTest::SetUp();
        g_trace = &trace;
    }
};

TEST_F(DelegateTest, HandlerRemovingItselfDuringRaiseRunsOnceAndOthersStillRun) {
    Delegate<void(int)> d;
    Connection self;
    // The lambda captures self by reference because the connection is assigned only once Add has
    // returned; a copy taken here would still be empty.
    self = d.Add([&](int v) {
        trace.push_back("self" + std::to_string(v));
        self.Disconnect();
    });
    d.Add([&](int v) { trace.push_back("after" + std::to_string(v)); });
    d.Raise(1);
    d.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"self1", "after1", "after2"}));
}

// A raise works over the handlers as they were when it began: one removed by an earlier
// handler is still called in that raise, and only in that raise.
TEST_F(DelegateTest, HandlerRemovedByAnEarlierOneDuringRaiseIsStillCalledInThatRaise) {
    struct Way {
        const char* name;
        void (*remove)(Delegate<void(int)>&, Listener&, Connection&);
    };
    // Four ways to remove the same handler. Clearing also drops the handler that is running at
    // that moment.
    const Way ways[] = {
        {"by identity", [](Delegate<void(int)>& d, Listener& l, Connection&) { d.Remove(&l, &Listener::On); }},
        {"by connection", [](Delegate<void(int)>&, Listener&, Connection& c) { c.Disconnect(); }},
        {"by target", [](Delegate<void(int)>& d, Listener& l, Connection&) { d.RemoveTarget(&l); }},
        {"by clearing", [](Delegate<void(int)>& d, Listener&, Connection&) { d.Clear(); }},
    };
    for (const Way& way : ways) {
        for (bool guarded : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (guarded ? ", guarded raise" : ", plain raise"));
            trace.clear();
            Delegate<void(int)> d;
            Listener late{trace, "late"};
            Connection lateConn;
            // This runs ahead of late, so late is removed while its own call in the same raise is
            // still to come.
            d.Add([&](int) { way.remove(d, late, lateConn); });
            lateConn = d.Add(&late, &Listener::On);
            if (guarded) d.RaiseGuarded("test raise", 1);
            else d.Raise(1);
            // By now late is gone, so this raise adds nothing and the trace stays at late1.
            d.Raise(2);
            EXPECT_EQ(trace, (std::vector<std::string>{"late1"}));
        }
    }
}

TEST_F(DelegateTest, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    Delegate<void(int)> d;
    bool added = false;
    d.Add([&](int) {
        // Without this guard the handler would add another one on each raise.
        if (added) return;
        added = true;
        d.Add([&](int v) { trace.push_back("new" + std::to_string(v)); });
    });
    d.Raise(1);
    d.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"new2"}));
}

TEST_F(DelegateTest, RemoveByIdentityTakesOneOccurrenceOfThatTargetAndMethod) {
    Delegate<void(int)> d;
    Listener a{trace, "a"}, b{trace, "b"};
    d.Add(&a, &Listener::On);
    d.Add(&a, &Listener::On);  // duplicates are allowed
    d.Add(&a, &Listener::Other);
    d.Add(&b, &Listener::On);
    d.Add(&FreeA);
    d.Add(&FreeB);

    // Takes one of the two equal entries, so a1 still appears once in the trace below.
    EXPECT_TRUE(d.Remove(&a, &Listener::On));
    EXPECT_TRUE(d.Remove(&FreeA));
    // FreeA was added once and is already removed, so there is nothing left to take.
    EXPECT_FALSE(d.Remove(&FreeA));
    d.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "aother1", "b1", "freeB1"}));

    trace.clear();
    d -= &FreeB;
    // Drops what is left of a, both On and Other, and leaves b as the last handler.
    d.RemoveTarget(&a);
    d.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"b2"}));
}

TEST_F(DelegateTest, ConnectionsAndScopedConnectionsEndTheirHandler) {
    Delegate<void(int)> d;
    Connection c = d += [&](int) { trace.push_back("lambda"); };
    {
        // The scoped handler is removed at the closing brace, which is why the later HasHandlers
        // check depends on c alone.
        ScopedConnection scoped = d.Add([&](int) { trace.push_back("scoped"); });
        EXPECT_TRUE(scoped.Connected());
        d.Raise(0);
    }
    EXPECT_TRUE(c.Connected());
    d -= c;
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(d.HasHandlers());
    d.Raise(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"lambda", "scoped"}));
}

TEST_F(DelegateTest, ConnectionOutlivingItsDelegateIsHarmless) {
    Connection c;
    {
        Delegate<void()> d;
        c = d.Add([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
    // Declared outside the block so that its destructor, which disconnects, runs after the
    // delegate is gone.
    ScopedConnection s;
    {
        Delegate<void()> d;
        s = d.Add([] {});
    }
}

TEST_F(DelegateTest, DestroyedOwnerIsNeverCalled) {
    Delegate<void(int)> d;
    auto* go = GameObject::Create("listener");
    auto* h = go->AddComponent<Hearing>();
    int ownedCalls = 0;
    d.Add(h, &Hearing::Hear);
    d.AddOwned(go, [&](int) { ++ownedCalls; });
    d.Raise(2);
    EXPECT_EQ(h->heard, 2);
    EXPECT_EQ(ownedCalls, 1);

    Object::DestroyImmediate(go);
    // The handlers count as gone right after the destruction, before another raise. From here h
    // dangles, so heard is not read again.
    EXPECT_FALSE(d.HasHandlers());
    d.Raise(5);  // a call would touch freed memory (the sanitizer preset checks this)
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(d.Count(), 0u);
}

TEST_F(DelegateTest, OwnerDestroyedByAnEarlierHandlerInTheSameRaiseIsSkipped) {
    Delegate<void(int)> d;
    auto* go = GameObject::Create("listener");
    auto* h = go->AddComponent<Hearing>();
    d.Add([&](int) { Object::DestroyImmediate(go); });
    d.Add(h, &Hearing::Hear);
    // Unlike an explicit removal, destroying the owner cancels a call still pending in this raise.
    // The remaining handler is the destroying lambda; it holds a raw pointer to the freed object,
    // so the test raises once.
    d.Raise(1);  // the member handler must not run on the freed component
    EXPECT_EQ(d.Count(), 1u);
}

TEST_F(DelegateTest, AddOwnedWithAnAlreadyDestroyedOwnerAddsNothing) {
    Delegate<void()> d;
    auto* go = GameObject::Create("gone");
    // The raw pointer dangles after the destruction, so the owner is handed over through a Ref.
    Ref<GameObject> ref(go);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(d.AddOwned(ref.Get(), [] {}).Connected());
    EXPECT_FALSE(d.HasHandlers());
}

TEST_F(DelegateTest, ExceptionPropagatesFromRaiseButRaiseGuardedLogsAndGoesOn) {
    Delegate<void()> d;
    int later = 0;
    d.Add([] { throw std::runtime_error("boom"); });
    d.Add([&] { ++later; });
    EXPECT_THROW(d.Raise(), std::runtime_error);
    d.RaiseGuarded("test raise");
    // A count of 1 proves both halves: Raise stopped at the throwing handler, and RaiseGuarded
    // went past it.
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log().ContainsSubstring("boom"));
}

TEST_F(DelegateTest, EventChannelsReachTheirListenersInSubscriptionOrder) {
    auto* voidChannel = DataAsset::CreateInstance<VoidEventChannelSO>();
    auto* intChannel = DataAsset::CreateInstance<IntEventChannelSO>();
    voidChannel->RaiseEvent();  // nobody listens: nothing happens
    intChannel->RaiseEvent(1);

    voidChannel->OnEventRaised.Add([&] { trace.push_back("v"); });
    Listener first{trace, "first"}, second{trace, "second"};
    intChannel->OnEventRaised.Add(&first, &Listener::On);
    intChannel->OnEventRaised.Add(&second, &Listener::On);
    voidChannel->RaiseEvent();
    intChannel->RaiseEvent(7);
    intChannel->OnEventRaised.Remove(&first, &Listener::On);
    intChannel->RaiseEvent(8);
    EXPECT_EQ(trace, (std::vector<std::string>{"v", "first7", "second7", "second8"}));
    EXPECT_EQ(TypeRegistry::Of<IntEventChannelSO>().fullName, "IntEventChannelSO");
}

}  // namespace
