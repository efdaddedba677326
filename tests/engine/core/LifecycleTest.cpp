/*
 * Checks when the engine calls a behaviour's hooks as objects are loaded, copied, switched on and
 * off, and destroyed. Recorder components append "label.Hook" entries to one static journal, and
 * most tests build objects from JSON, step some frames and compare that journal with the expected
 * order. SelfDestroyer and InFrameRunner vary the moment of arrival and removal, which the
 * parameterized EarlyDestroy suite combines. Liveness is read through Ref handles, which turn
 * empty once their object is gone.
 */
#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/core/Find.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

// Content names components by these strings, so the JSON in the tests can create them.
ENGINE_REGISTER_TYPE(Recorder, Behaviour, "Tests.Recorder");
// The last argument is the execution order; -100 puts this type ahead of a plain Recorder.
ENGINE_REGISTER_TYPE_ORDER(EarlyRecorder, Recorder, "Tests.EarlyRecorder", -100);

namespace {

// A duplicate that removes its own object from its created or enabled hook.
class SelfDestroyer : public Recorder {
public:
    // Names the hook that destroys the object; any value other than the two tested below leaves it
    // alone.
    std::string destroyIn;
    void Awake() override {
        // The base hook runs first so that the journal holds the entry even though the object is
        // about to go.
        Recorder::Awake();
        if (destroyIn == "Awake") Object::Destroy(gameObject());
    }
    void OnEnable() override {
        Recorder::OnEnable();
        if (destroyIn == "OnEnable") Object::Destroy(gameObject());
    }
    void VisitFields(FieldVisitor& v) override {
        Recorder::VisitFields(v);
        v.Field("destroyIn", destroyIn);
    }
};

// Runs one piece of work from inside a frame's update.
class InFrameRunner : public Behaviour {
public:
    std::function<void()> work;
    void Update() override {
        // The work is moved out before it is called, so it runs in one frame and later updates
        // find nothing to do.
        if (auto w = std::exchange(work, nullptr)) w();
    }
};

}  // namespace

ENGINE_REGISTER_TYPE(SelfDestroyer, Recorder, "Tests.SelfDestroyer");

namespace {

class Lifecycle : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is static and outlives each engine, so entries of an earlier test would
        // otherwise show up here.
        Recorder::Journal().clear();
    }
    std::vector<std::string>& J() { return Recorder::Journal(); }
    // Keeps the entries that end with `hook`, in journal order: ".Start" picks "A.Start" and
    // "B.Start", while a full "A.OnDisable" picks one object's entry.
    static std::vector<std::string> Only(const std::vector<std::string>& j, const std::string& hook) {
        std::vector<std::string> out;
        // The length check comes first because the subtraction would wrap for an entry shorter
        // than the hook.
        for (auto& e : j)
            if (e.size() >= hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0) out.push_back(e);
        return out;
    }
    // Gives -1 for an entry that is not there, which the tests also use to assert that a hook did
    // not run.
    static long IndexOf(const std::vector<std::string>& j, const std::string& e) {
        auto it = std::find(j.begin(), j.end(), e);
        return it == j.end() ? -1 : it - j.begin();
    }
};

const char* kTwoObjects = R"({ "objects": [
    { "name": "A", "components": [ { "type": "Tests.Recorder", "label": "A" } ] },
    { "name": "B", "components": [ { "type": "Tests.Recorder", "label": "B" } ],
      "children": [ { "name": "C", "components": [ { "type": "Tests.Recorder", "label": "C" } ] } ] }
] })";

TEST_F(Lifecycle, LoadRunsCreatedAndEnabledOfAllBeforeAnyStart) {
    LoadSnippet(kTwoObjects);
    // Each component gets its two hooks back to back, in document order and with a parent before
    // its child.
    EXPECT_EQ(J(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
    J().clear();
    // One frame of 1/60 s is shorter than a fixed step of 0.02 s. Two frames make 0.033 s, enough
    // for the FixedUpdate looked up below.
    Step(2);
    // Start of every component precedes the first physics step and update.
    auto starts = Only(J(), ".Start");
    EXPECT_EQ(starts, (std::vector<std::string>{"A.Start", "B.Start", "C.Start"}));
    long lastStart = IndexOf(J(), "C.Start");
    EXPECT_LT(lastStart, IndexOf(J(), "A.FixedUpdate"));
    EXPECT_LT(lastStart, IndexOf(J(), "A.Update"));
    // The last Update comes before the first LateUpdate: the phases run across all objects, not
    // object by object.
    EXPECT_LT(IndexOf(J(), "C.Update"), IndexOf(J(), "A.LateUpdate"));
}

TEST_F(Lifecycle, ExecutionOrderRunsEarlyTypesFirstWithinALoad) {
    LoadSnippet(R"({ "objects": [
        { "name": "A", "components": [ { "type": "Tests.Recorder", "label": "A" } ] },
        { "name": "M", "components": [ { "type": "Tests.EarlyRecorder", "label": "M" } ] }
    ] })");
    // M stands second in the document, yet both of its hooks run before A's first.
    EXPECT_EQ(J(), (std::vector<std::string>{"M.Awake", "M.OnEnable", "A.Awake", "A.OnEnable"}));
    J().clear();
    Step();
    EXPECT_LT(IndexOf(J(), "M.Update"), IndexOf(J(), "A.Update"));
}

TEST_F(Lifecycle, InstantiateCopiesHierarchyAndRunsHooksInBatch) {
    // Both fields name "#leg", and the field's type decides what that means: `other` gets the
    // object, `peer` the Recorder on it.
    auto* src = LoadOne(R"({ "objects": [
        { "id": "root", "name": "Dog", "active": false,
          "components": [ { "type": "Tests.Recorder", "label": "root", "other": "#leg", "peer": "#leg" } ],
          "children": [ { "id": "leg", "name": "Leg", "components": [ { "type": "Tests.Recorder", "label": "leg" } ] } ] }
    ] })");
    ASSERT_TRUE(src);
    EXPECT_TRUE(J().empty()) << "an inactive template gets no hooks";
    GameObject* copy = GameObject::Instantiate(src);
    copy->SetActive(true);
    // The suffix goes on the copied root; the child keeps its plain name.
    EXPECT_EQ(copy->name(), "Dog(Clone)");
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "Leg");
    auto* rec = copy->GetComponent<Recorder>();
    // References inside the copied hierarchy point at the copies.
    EXPECT_EQ(rec->other.Get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(rec->peer.Get(), copy->transform()->GetChild(0)->gameObject()->GetComponent<Recorder>());
    EXPECT_EQ(J(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "leg.Awake", "leg.OnEnable"}));
}

TEST_F(Lifecycle, InstantiateKeepsReferencesOutsideTheCopy) {
    auto roots = LoadSnippet(R"({ "objects": [
        { "id": "a", "name": "Target" },
        { "id": "b", "name": "Holder", "components": [ { "type": "Tests.Recorder", "label": "h", "other": "#a" } ] }
    ] })");
    GameObject* copy = GameObject::Instantiate(roots[1], Vector3{1, 2, 3}, Quaternion::identity());
    // The target is not part of the copied hierarchy, so the copy shares it with the original.
    EXPECT_EQ(copy->GetComponent<Recorder>()->other.Get(), roots[0]);
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 3}));
}

TEST_F(Lifecycle, DeferredDestroyWaitsForEndOfFrameImmediateDoesNot) {
    auto roots = LoadSnippet(kTwoObjects);
    Step();
    // Handles are used because a raw pointer could not be tested once its object is freed.
    Ref<GameObject> a(roots[0]);
    Ref<GameObject> b(roots[1]);
    Ref<Recorder> c(roots[1]->transform()->GetChild(0)->gameObject()->GetComponent<Recorder>());
    J().clear();
    Object::Destroy(a.Get());
    EXPECT_TRUE(a) << "still alive until the end of the frame";
    // Destroy was called between frames, so the removal happens at the end of this one.
    Step();
    EXPECT_FALSE(a);
    EXPECT_EQ(Only(J(), "A.OnDisable").size(), 1u);
    EXPECT_LT(IndexOf(J(), "A.OnDisable"), IndexOf(J(), "A.OnDestroy"));
    EXPECT_EQ(IndexOf(J(), "A.Update") < IndexOf(J(), "A.OnDestroy"), true);

    J().clear();
    Object::DestroyImmediate(b.Get());
    EXPECT_FALSE(b);
    EXPECT_FALSE(c) << "children go with their parent";
    // The whole subtree is disabled before any of it is destroyed, parent first in both passes.
    EXPECT_EQ(J(), (std::vector<std::string>{"B.OnDisable", "C.OnDisable", "B.OnDestroy", "C.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    auto* go = LoadOne(kTwoObjects);
    Ref<Recorder> rec(go->GetComponent<Recorder>());
    Object::Destroy(rec.Get());
    Step();
    EXPECT_FALSE(rec);
    EXPECT_TRUE(Object::IsAlive(go->handle()));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    J().clear();
    Step();
    // B and C are still alive and keep logging, so what matters is that A's entry is missing.
    EXPECT_TRUE(J().empty() || IndexOf(J(), "A.Update") == -1);
}

TEST_F(Lifecycle, ParentActivationEnablesChildrenAndWakesInactiveObjects) {
    // K is active itself, but its inactive parent keeps it from getting any hook until P is
    // switched on.
    auto* go = LoadOne(R"({ "objects": [
        { "name": "P", "active": false, "components": [ { "type": "Tests.Recorder", "label": "P" } ],
          "children": [ { "name": "K", "components": [ { "type": "Tests.Recorder", "label": "K" } ] } ] }
    ] })");
    EXPECT_TRUE(J().empty());
    go->SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "K.Awake", "K.OnEnable"}));
    J().clear();
    go->SetActive(false);
    EXPECT_EQ(J(), (std::vector<std::string>{"P.OnDisable", "K.OnDisable"}));
    J().clear();
    go->SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"P.OnEnable", "K.OnEnable"})) << "created runs once";
    EXPECT_TRUE(go->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
    auto* go = LoadOne(R"({ "objects": [
        { "name": "P", "components": [ { "type": "Tests.Recorder", "label": "P", "enabled": false } ] } ] })");
    Step(2);
    // Two frames have passed, so the missing Start is due to the disabled flag and not to lack of
    // time.
    EXPECT_EQ(J(), (std::vector<std::string>{"P.Awake"}));
    J().clear();
    go->GetComponent<Recorder>()->SetEnabled(true);
    Step();
    EXPECT_EQ(J().front(), "P.OnEnable");
    // Start was put off rather than skipped: it runs in the first frame after the behaviour is
    // enabled.
    EXPECT_NE(IndexOf(J(), "P.Start"), -1);
}

TEST_F(Lifecycle, AddComponentOnActiveObjectRunsCreatedAtOnce) {
    GameObject* go = GameObject::Create("X");
    auto* r = go->AddComponent<Recorder>();
    // The label part is empty because both hooks run inside AddComponent, before a caller can set
    // the label.
    EXPECT_EQ(J(), (std::vector<std::string>{".Awake", ".OnEnable"}));
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(Lifecycle, FindByTypeSkipsInactiveUnlessAsked) {
    LoadSnippet(R"({ "objects": [
        { "name": "Off", "active": false, "components": [ { "type": "Tests.Recorder", "label": "off" } ] },
        { "name": "On", "components": [ { "type": "Tests.Recorder", "label": "on" } ] }
    ] })");
    ASSERT_NE(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>()->label, "on");
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    // Lookup by name skips inactive objects too.
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_NE(GameObject::Find("On"), nullptr);
}

TEST_F(Lifecycle, ObjectIdsAreNeverReused) {
    std::vector<uint64_t> ids;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("t");
        ids.push_back(go->GetInstanceID());
        // Destroying at once frees the object before the next is created, giving storage a chance
        // to be reused while the id must still be new.
        Object::DestroyImmediate(go);
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, equal ids would be neighbours, and unique returns the end only when there are
    // none.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST_F(Lifecycle, StaleHandleToReusedSlotReadsEmpty) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    Object::DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");  // likely takes the freed slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
    // Using an empty handle throws instead of reaching whatever object now sits in the slot.
    EXPECT_THROW(ra->name(), std::logic_error);
}

TEST_F(Lifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    struct Thrower : Behaviour {
        int updates = 0;
        void Update() override {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    auto* t = GameObject::Create("T")->AddComponent<Thrower>();
    Step(3);
    // A throwing behaviour is not switched off; it is called again in each of the three frames.
    EXPECT_EQ(t->updates, 3);
    EXPECT_TRUE(log().ContainsSubstring("Update of"));
    EXPECT_TRUE(log().ContainsSubstring("on 'T' threw: boom"));
}

TEST_F(Lifecycle, HooksAddedDuringUpdateRunNextFrame) {
    struct Spawner : Behaviour {
        void Update() override {
            if (!spawned) {
                spawned = true;
                // The label is set after AddComponent has run Awake and OnEnable, so "late"
                // appears from Start onwards.
                GameObject::Create("child")->AddComponent<Recorder>()->label = "late";
            }
        }
        bool spawned = false;
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(IndexOf(J(), "late.Update"), -1);
    // The child was created in the middle of the last frame's updates, so its Start and first
    // Update both fall in this one.
    Step();
    EXPECT_LT(IndexOf(J(), "late.Start"), IndexOf(J(), "late.Update"));
}

// How the object comes to be, crossed with when: between two steps, or during another behaviour's
// Update.
enum class Arrival { LoadedBetweenFrames, LoadedInsideFrame, InstantiatedBetweenFrames, InstantiatedInsideFrame };
struct EarlyDestroyCase {
    const char* name;
    Arrival arrival;
    const char* destroyIn;  // "Awake", "OnEnable", or "" for a destroy by the caller before the first start
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const EarlyDestroyCase& c, std::ostream* os) { *os << c.name; }

class EarlyDestroy : public Lifecycle, public ::testing::WithParamInterface<EarlyDestroyCase> {};

// The object also carries a plain Recorder, because the removal must stop the components beside
// the one that asked for it.
TEST_P(EarlyDestroy, ObjectDestroyedBeforeItsFirstStartNeverStartsOrUpdates) {
    const EarlyDestroyCase& tc = GetParam();
    nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
        { "name": "Dup", "components": [ { "type": "Tests.SelfDestroyer", "label": "dup" },
                                         { "type": "Tests.Recorder", "label": "sibling" } ] } ] })");
    // Set on the parsed document, so one JSON text serves every case.
    doc["objects"][0]["components"][0]["destroyIn"] = tc.destroyIn;
    const bool instantiate = tc.arrival == Arrival::InstantiatedBetweenFrames || tc.arrival == Arrival::InstantiatedInsideFrame;
    // A template kept inert, as a resource template is.
    GameObject* source = nullptr;
    // Should the template's own hooks run, SelfDestroyer would remove it before it could be
    // copied.
    if (instantiate) source = ContentLoader::BuildDocument(doc, "template", eng().sceneManager().templateScene()).front();

    Ref<GameObject> arrived;
    auto arrive = [&] {
        GameObject* go = nullptr;
        if (instantiate) go = GameObject::Instantiate(source);
        else go = LoadSnippet(doc.dump()).front();
        // The pointer is still valid even if a hook has already asked for the destroy, since
        // Destroy waits for the end of a frame.
        arrived = Ref<GameObject>(go);
        if (std::string(tc.destroyIn).empty()) Object::Destroy(go);
    };
    if (tc.arrival == Arrival::LoadedInsideFrame || tc.arrival == Arrival::InstantiatedInsideFrame) {
        // `arrive` captures locals by reference, so it has to run before the test returns; the
        // first Step below sees to that.
        GameObject::Create("Runner")->AddComponent<InFrameRunner>()->work = arrive;
    } else {
        arrive();
    }
    // Four frames are 0.067 s, time for three fixed steps, so a wrongly surviving component would
    // have logged every hook checked below.
    Step(4);

    EXPECT_FALSE(arrived) << "the object is gone";
    for (const char* label : {"dup", "sibling"}) {
        for (const char* hook : {".Start", ".FixedUpdate", ".Update", ".LateUpdate"})
            EXPECT_EQ(IndexOf(J(), std::string(label) + hook), -1) << label << hook;
        // Awake shows that the component really arrived, even the sibling of one that destroyed
        // the object in its own Awake. Having had Awake, it must also get OnDestroy.
        EXPECT_NE(IndexOf(J(), std::string(label) + ".Awake"), -1) << label;
        EXPECT_NE(IndexOf(J(), std::string(label) + ".OnDestroy"), -1) << label;
    }
}

// Ten of the twelve combinations of arrival and destroy point. The names become test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, EarlyDestroy,
    ::testing::Values(EarlyDestroyCase{"LoadedBetweenFramesInAwake", Arrival::LoadedBetweenFrames, "Awake"},
                      EarlyDestroyCase{"LoadedBetweenFramesInOnEnable", Arrival::LoadedBetweenFrames, "OnEnable"},
                      EarlyDestroyCase{"LoadedBetweenFramesBeforeStart", Arrival::LoadedBetweenFrames, ""},
                      EarlyDestroyCase{"LoadedInsideFrameInAwake", Arrival::LoadedInsideFrame, "Awake"},
                      EarlyDestroyCase{"LoadedInsideFrameBeforeStart", Arrival::LoadedInsideFrame, ""},
                      EarlyDestroyCase{"InstantiatedBetweenFramesInAwake", Arrival::InstantiatedBetweenFrames, "Awake"},
                      EarlyDestroyCase{"InstantiatedBetweenFramesInOnEnable", Arrival::InstantiatedBetweenFrames, "OnEnable"},
                      EarlyDestroyCase{"InstantiatedBetweenFramesBeforeStart", Arrival::InstantiatedBetweenFrames, ""},
                      EarlyDestroyCase{"InstantiatedInsideFrameInOnEnable", Arrival::InstantiatedInsideFrame, "OnEnable"},
                      EarlyDestroyCase{"InstantiatedInsideFrameBeforeStart", Arrival::InstantiatedInsideFrame, ""}),
    [](const ::testing::TestParamInfo<EarlyDestroyCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Switches its object off while it is still being enabled, then counts how often it is told so.
class HidesItselfOnEnable : public engine::Behaviour {
public:
    int disables = 0;
    void OnEnable() override { gameObject()->SetActive(false); }
    void OnDisable() override { ++disables; }
};

class DestroysItselfOnAwake : public engine::Behaviour {
public:
    // Static because the object is gone by the time the count is read; the test resets it first.
    static inline int starts = 0;
    void Awake() override { engine::Object::Destroy(gameObject()); }
    void Start() override { ++starts; }
};

class NamedCallCounter : public engine::Behaviour {
public:
    static inline int calls = 0;
    void Ping() { ++calls; }
};
ENGINE_REGISTER_TYPE(NamedCallCounter, engine::Behaviour, "NamedCallCounter");
// Lets Invoke find the method by its name as a string.
ENGINE_REGISTER_METHOD(NamedCallCounter, Ping);

class LifecycleChecks : public testing_support::EngineTest {};

TEST_F(LifecycleChecks, DeactivatingInsideOwnOnEnableRunsOnDisable) {
    auto* go = engine::GameObject::Create("Self");
    auto* c = go->AddComponent<HidesItselfOnEnable>();
    EXPECT_FALSE(go->activeSelf());
    // Exactly one: the nested deactivation must neither lose OnDisable nor deliver it twice.
    EXPECT_EQ(c->disables, 1);
}

TEST_F(LifecycleChecks, AnObjectDestroyedWhileBeingCreatedGetsNoStart) {
    DestroysItselfOnAwake::starts = 0;
    engine::GameObject::Create("Gone")->AddComponent<DestroysItselfOnAwake>();
    Step(3);
    EXPECT_EQ(DestroysItselfOnAwake::starts, 0);
}

TEST_F(LifecycleChecks, ADelayedCallByNameSurvivesDeactivationAndEndsWithDestruction) {
    NamedCallCounter::calls = 0;
    auto* go = engine::GameObject::Create("Caller");
    auto* c = go->AddComponent<NamedCallCounter>();
    c->Invoke("Ping", 0.1f);
    // The call is due at 0.1 s and the object stays inactive through the 0.2 s step, yet the call
    // still arrives.
    go->SetActive(false);
    StepSeconds(0.2f);
    EXPECT_EQ(NamedCallCounter::calls, 1);
    go->SetActive(true);
    c->Invoke("Ping", 0.1f);
    // The object goes at the end of the next frame, about 0.017 s on, well before the call is due
    // at 0.1 s. The count therefore stays at 1.
    engine::Object::Destroy(go);
    StepSeconds(0.2f);
    EXPECT_EQ(NamedCallCounter::calls, 1);
}

}  // namespace

namespace {
// On its destruction tries to move its object's first child out, under `keeper`.
class ChildMover : public Behaviour {
public:
    Ref<GameObject> keeper;
    void OnDestroy() override {
        // The child is still attached when its parent's OnDestroy runs, which is what makes this
        // move possible to attempt.
        if (transform()->childCount() > 0 && keeper) transform()->GetChild(0)->SetParent(keeper->transform());
    }
};
}  // namespace
ENGINE_REGISTER_TYPE(ChildMover, Behaviour, "Tests.ChildMover");

TEST_F(Lifecycle, ADyingObjectCannotBeMovedOutOfItsSubtree) {
    auto* host = GameObject::Create("Host");
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(host->transform());
    auto* keeper = GameObject::Create("Keeper");
    host->AddComponent<ChildMover>()->keeper = keeper;
    Ref<GameObject> kept(child);
    Object::DestroyImmediate(host);
    EXPECT_FALSE(kept) << "it went with its parent";
    EXPECT_EQ(keeper->transform()->childCount(), 0u) << "no freed child is left in the keeper's list";
    // Proves that the move was tried and refused; without this the checks above would also pass if
    // the hook had done nothing.
    EXPECT_TRUE(log().ContainsSubstring("is being destroyed; it stays where it is"));
}
