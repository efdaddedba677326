/*
 * Tests event lists, which hold calls authored in content as well as listeners added in code. Load
 * writes a snippet with a target, a lamp and a source, and splices the authored calls into the
 * source's onFire. Invoking the list finds the named method on the target, passes the argument
 * given in the entry, and then runs the code listeners. The target methods write to a shared call
 * log, so the tests can compare order and arguments together. The error cases check that a bad
 * entry does not stop the ones after it.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/events/EventList.h"
#include "engine/events/IntEventChannelSO.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Set by the fixture's SetUp to the running test's log, because the targets are created by the
// content loader and can't be handed a reference.
std::vector<std::string>* g_calls = nullptr;

class EventSource : public Behaviour {
public:
    EventList<> onFire;
    EventList<int> onScore;
    // The names given here are the keys the content uses, so renaming onFire would break the
    // snippet in Load.
    void VisitFields(FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("onFire", onFire);
        v.Field("onScore", onScore);
    }
};

class EventTargetBase : public Behaviour {
public:
    virtual void Ping() { g_calls->push_back("base ping"); }
    void Power(int p) { g_calls->push_back("power " + std::to_string(p)); }
    // Scaled to tenths so that the text has no float formatting: 1.5 becomes "speed 15".
    void Speed(float s) { g_calls->push_back("speed " + std::to_string(static_cast<int>(s * 10))); }
    void Flag(bool b) { g_calls->push_back(b ? "flag on" : "flag off"); }
    void Say(std::string s) { g_calls->push_back("say " + s); }
    void Point(GameObject* o) { g_calls->push_back("point " + (o ? o->name() : std::string("none"))); }
    void Fail() { throw std::runtime_error("call failed"); }
};

class EventTarget : public EventTargetBase {
public:
    void Ping() override { g_calls->push_back("derived ping"); }
};

// Has a Ping of its own but no relation to EventTargetBase, so it can compete for a call that
// names no component.
class OtherTarget : public Behaviour {
public:
    void Ping() { g_calls->push_back("other ping"); }
};

ENGINE_REGISTER_TYPE(EventSource, Behaviour, "Tests.Events.EventSource");
ENGINE_REGISTER_TYPE(EventTargetBase, Behaviour, "Tests.Events.EventTargetBase");
ENGINE_REGISTER_TYPE(EventTarget, EventTargetBase, "Tests.Events.EventTarget");
ENGINE_REGISTER_TYPE(OtherTarget, Behaviour, "Tests.Events.OtherTarget");
ENGINE_REGISTER_METHOD(EventTargetBase, Ping);
// Registered for the base alone, yet the tests call it on an EventTarget, so the method lookup has
// to include base types.
ENGINE_REGISTER_METHOD(EventTargetBase, Power);
ENGINE_REGISTER_METHOD(EventTargetBase, Speed);
ENGINE_REGISTER_METHOD(EventTargetBase, Flag);
ENGINE_REGISTER_METHOD(EventTargetBase, Say);
ENGINE_REGISTER_METHOD(EventTargetBase, Point);
ENGINE_REGISTER_METHOD(EventTargetBase, Fail);
ENGINE_REGISTER_METHOD(EventTarget, Ping);
ENGINE_REGISTER_METHOD(OtherTarget, Ping);

class EventListTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> calls;
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
    }
    // onFireCalls is pasted in unchanged and must be a JSON array. OtherTarget stands before
    // EventTarget on purpose, as the component order decides which Ping is found first.
    EventSource* Load(const std::string& onFireCalls) {
        LoadSnippet(R"({"objects": [
            {"id": "t", "name": "Target", "components": [{"type": "Tests.Events.OtherTarget"},
                                                         {"type": "Tests.Events.EventTarget"}]},
            {"id": "lamp", "name": "Lamp"},
            {"id": "s", "name": "Source", "components": [{"type": "Tests.Events.EventSource",
                "onFire": {"calls": )" + onFireCalls + R"(}}]}]})");
        return GameObject::Find("Source")->GetComponent<EventSource>();
    }
};

TEST_F(EventListTest, PersistentCallsRunInOrderWithTheirArgumentsThenCodeListeners) {
    auto* src = Load(R"([
        {"target": "#t", "component": "Tests.Events.EventTarget", "method": "Ping"},
        {"target": "#t", "method": "Power", "int": 3},
        {"target": "#t", "method": "Speed", "float": 1.5},
        {"target": "#t", "method": "Flag", "bool": true},
        {"target": "#t", "method": "Say", "string": "hi"},
        {"target": "#t", "method": "Point", "object": "#lamp"},
        {"target": "#t", "method": "Ping"},
        {"target": "#lamp", "method": "SetActive", "bool": false}
    ])");
    // Eight authored calls, but the last one turns the lamp off and writes no entry, so the eighth
    // entry in the log is the code listener's.
    ASSERT_EQ(src->onFire.GetPersistentEventCount(), 8u);
    src->onFire.AddListener([&] { calls.push_back("code"); });
    src->onFire.Invoke();
    // The first component with the method wins without a `component`; the override is reached.
    EXPECT_EQ(calls, (std::vector<std::string>{"derived ping", "power 3", "speed 15", "flag on", "say hi",
                                               "point Lamp", "other ping", "code"}));
    // The lamp still exists but is now inactive, and Find no longer returns it.
    EXPECT_FALSE(GameObject::Find("Lamp"));
}

TEST_F(EventListTest, UnknownMethodOrComponentIsLoggedOnceAndTheRestStillRun) {
    auto* src = Load(R"([
        {"target": "#t", "component": "Tests.Events.EventTarget", "method": "Explode"},
        {"target": "#t", "component": "NoSuchType", "method": "Ping"},
        {"target": "#lamp", "component": "Tests.Events.EventTarget", "method": "Ping"},
        {"target": "#t", "method": "Fail"},
        {"target": "#t", "method": "Power", "int": 1}
    ])");
    // Invoked twice to show that the three entries that can't be resolved are logged once, while
    // Power still runs both times after the throwing Fail.
    src->onFire.Invoke();
    src->onFire.Invoke();
    EXPECT_EQ(log().Count("Event list: type 'EventTarget' has no method 'Explode'"), 1);
    EXPECT_EQ(log().Count("Event list: unknown component type 'NoSuchType' for method 'Ping'"), 1);
    EXPECT_EQ(log().Count("Event list: object 'Lamp' has no component 'Tests.Events.EventTarget' for method 'Ping'"), 1);
    EXPECT_TRUE(log().ContainsSubstring("call failed"));
    EXPECT_EQ(calls, (std::vector<std::string>{"power 1", "power 1"}));
}

TEST_F(EventListTest, DestroyedTargetIsSkippedQuietly) {
    auto* src = Load(R"([{"target": "#t", "method": "Power", "int": 2}])");
    src->onFire.Invoke();
    // The list keeps its entry for the destroyed object; the next Invoke has to pass over it
    // without an error.
    Object::DestroyImmediate(GameObject::Find("Target"));
    src->onFire.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"power 2"}));
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST_F(EventListTest, CodeListenersAreRemovedByIdentityAndRemoveAllKeepsAuthoredCalls) {
    auto* src = Load(R"([{"target": "#t", "method": "Power", "int": 4}])");
    auto* target = GameObject::Find("Target")->GetComponent<EventTarget>();
    // The method is named through the base class and the object through the derived one; the
    // removal below uses the same pair to find it again.
    src->onScore.AddListener(target, &EventTargetBase::Power);
    Connection c = src->onScore.AddListener([&](int v) { calls.push_back("lambda " + std::to_string(v)); });
    src->onScore.Invoke(9);
    EXPECT_TRUE(src->onScore.RemoveListener(target, &EventTargetBase::Power));
    src->onScore.Invoke(8);
    src->onScore.RemoveListener(c);
    // Both listeners are gone by now, so 7 leaves no entry.
    src->onScore.Invoke(7);

    src->onFire.AddListener([&] { calls.push_back("code"); });
    // Drops the code listener but not the authored Power call, which still adds "power 4".
    src->onFire.RemoveAllListeners();
    src->onFire.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"power 9", "lambda 9", "lambda 8", "power 4"}));
}

TEST_F(EventListTest, ChannelRaisedFromAPersistentCall) {
    auto* channel = DataAsset::CreateInstance<IntEventChannelSO>();
    int got = 0;
    channel->OnEventRaised.Add([&](int v) { got = v; });
    EventList<> list;
    list.calls.push_back({});
    // The target is an asset rather than an object in the scene, so the method is looked up on the
    // asset itself and no component is involved.
    list.calls[0].target = channel;
    list.calls[0].method = "RaiseEvent";
    // The list passes no argument of its own, so the 42 can reach the channel only from the entry.
    list.calls[0].intArg = 42;
    list.Invoke();
    EXPECT_EQ(got, 42);
}

}  // namespace
