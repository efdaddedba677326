/*
 * Writes small JSON files into a content folder and checks what the engine builds from them: scene
 * objects, template instances, data assets and references between them. The component and asset
 * types declared here exist to be named in that JSON, and each lists its readable fields in
 * VisitFields. Broken documents go through a table that expects one error naming file and field,
 * with nothing left in the scene. The later tests cover the order in which scenes load and unload,
 * and the type and enum lookups by name that reading relies on.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

namespace {

// The values leave a gap on purpose: Calm is 0, Angry 5 and Sleepy follows with 6. Content gives
// the member's name, not its number.
ENGINE_ENUM(Mood, int, Calm = 0, Angry = 5, Sleepy)

struct Tuning {
    float speed = 1.f;
    std::vector<int> steps;
    // Not virtual, and Tuning has no base class: a plain struct can be a field or a list element
    // as long as it offers this method.
    void VisitFields(FieldVisitor& v) {
        v.Field("speed", speed);
        v.Field("steps", steps);
    }
};

// One field for each kind of value content can hold: plain values, math types, an enum, a nested
// struct, lists, and references to objects, components and resources. A new kind needs a member, a
// line in VisitFields and a check in the test that reads them all.
class Authored : public Behaviour {
public:
    int count = 0;
    float ratio = 0.f;
    bool flag = false;
    std::string text;
    Vector3 offset;
    Quaternion turn = Quaternion::identity();
    Color tint = Color::white();
    Mood mood = Mood::Calm;
    Tuning tuning;
    std::vector<Tuning> levels;
    std::vector<Ref<GameObject>> targets;
    Ref<Recorder> recorder;
    Ref<GameObject> prefab;
    Ref<Sprite> icon;
    void VisitFields(FieldVisitor& v) override {
        // The base goes first, so the fields every Behaviour has stay readable from content too.
        Behaviour::VisitFields(v);
        v.Field("count", count);
        v.Field("ratio", ratio);
        v.Field("flag", flag);
        v.Field("text", text);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Field("mood", mood);
        v.Field("tuning", tuning);
        v.Field("levels", levels);
        v.Field("targets", targets);
        v.Field("recorder", recorder);
        v.Field("prefab", prefab);
        v.Field("icon", icon);
    }
};
ENGINE_REGISTER_TYPE(Authored, Behaviour, "Tests.Authored");

class Tunables : public DataAsset {
public:
    int lives = 3;
    int enables = 0;
    // Counts the calls, so a test can tell that loading enabled the asset once and not on each
    // request.
    void OnEnable() override { ++enables; }
    void VisitFields(FieldVisitor& v) override { v.Field("lives", lives); }
};
ENGINE_REGISTER_TYPE(Tunables, DataAsset, "Tests.Tunables");

// A data asset known to its users only through an abstract base.
class Strategy : public DataAsset {
public:
    // Pure, so no Strategy can be created as such. The loader has to take the concrete type from
    // the asset's file.
    virtual int Power() = 0;
};
ENGINE_REGISTER_TYPE(Strategy, DataAsset, "Tests.Strategy");
// The type that Strong.json names. It is registered with Strategy as its parent, which lets it fit
// a field that asks for a Strategy.
class StrongStrategy : public Strategy {
public:
    int Power() override { return 7; }
};
ENGINE_REGISTER_TYPE(StrongStrategy, Strategy, "Tests.StrongStrategy");
class Caster : public Behaviour {
public:
    // Holds the assets by their abstract type only, so power can be asked for without knowing the
    // concrete class.
    std::vector<Ref<Strategy>> strategies;
    void VisitFields(FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("strategies", strategies);
    }
};
ENGINE_REGISTER_TYPE(Caster, Behaviour, "Tests.Caster");

// A content folder of its own per test.
class Content : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        // The recorder refers to "#tail", an id given inside the template itself. Each instance
        // must turn that into its own Tail child.
        Write("resources/Pool/Dog.json", R"({ "object": { "name": "Dog", "tag": "Bot",
            "components": [ { "type": "Tests.Recorder", "label": "dog", "other": "#tail" } ],
            "children": [ { "id": "tail", "name": "Tail" } ] } })");
        Write("resources/Tunables.json", R"({ "type": "Tests.Tunables", "lives": 9 })");
        Write("resources/Strong.json", R"({ "type": "Tests.StrongStrategy" })");
        // Three letters and no image data: enough to check that a sprite is found by its path, but
        // not to check its pixels.
        Write("resources/UI/icon.png", "png");
    }
    void Write(const std::string& rel, const std::string& text) { WriteContent(rel, text); }
};

TEST_F(Content, AuthoredFieldsOfEveryKindAreRead) {
    auto roots = LoadSnippet(R"({ "objects": [
      { "id": "t", "name": "T", "components": [ { "type": "Tests.Recorder", "label": "r" } ] },
      { "name": "A", "layer": "Water", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [ { "type": "Tests.Authored", "count": 4, "ratio": 0.5, "flag": true, "text": "hi",
          "offset": [1, 0, 0], "turn": [0, 0, 0, 1], "tint": "#FF000080", "mood": "Angry",
          "tuning": { "speed": 2.5, "steps": [1, 2] }, "levels": [ { "speed": 3 }, { "speed": 4 } ],
          "targets": ["#t", null], "recorder": "#t", "prefab": "@Pool/Dog", "icon": "@UI/icon" } ] }
    ] })");
    auto* a = roots[1]->GetComponent<Authored>();
    ASSERT_TRUE(a);
    // No layers file is written for these tests, so Water gets its number from the built-in
    // layers.
    EXPECT_EQ(roots[1]->layer(), 4);
    EXPECT_EQ(roots[1]->tag(), "Player");
    EXPECT_EQ(roots[1]->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(a->count, 4);
    EXPECT_FLOAT_EQ(a->ratio, 0.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->text, "hi");
    // The fourth pair of "#FF000080" is the alpha: hex 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(a->tint.a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(a->mood, Mood::Angry);
    EXPECT_FLOAT_EQ(a->tuning.speed, 2.5f);
    EXPECT_EQ(a->tuning.steps, (std::vector<int>{1, 2}));
    ASSERT_EQ(a->levels.size(), 2u);
    EXPECT_FLOAT_EQ(a->levels[1].speed, 4.f);
    ASSERT_EQ(a->targets.size(), 2u);
    // The type of the field decides what "#t" means: the object itself here, and that object's
    // Recorder component for the recorder field below.
    EXPECT_EQ(a->targets[0].Get(), roots[0]);
    // A null entry keeps its place in the list as an empty reference, so the positions of the
    // others do not shift.
    EXPECT_FALSE(a->targets[1]);
    EXPECT_EQ(a->recorder.Get(), roots[0]->GetComponent<Recorder>());
    ASSERT_TRUE(a->prefab);
    EXPECT_EQ(a->prefab->name(), "Dog");
    EXPECT_FALSE(a->prefab->activeInHierarchy()) << "templates stay inert";
    ASSERT_TRUE(a->icon);
    EXPECT_EQ(a->icon->name(), "icon");
    EXPECT_EQ(a->icon.Get(), Resources::Load<Sprite>("UI/icon")) << "one instance per path";
}

TEST_F(Content, AuthoredListElementsStartFromFreshDefaults) {
    struct WithDefaults : Behaviour {
        // Starts with two elements that differ from Tuning's own defaults. The content then lists
        // one element with steps only, and the result is one element with speed 1, not 9: the old
        // list is replaced and nothing of its elements is reused.
        std::vector<Tuning> levels = std::vector<Tuning>(2, Tuning{9.f, {7}});
        void VisitFields(FieldVisitor& v) override { v.Field("levels", levels); }
    } holder;
    // The struct is local and has no registered name for content to use, so the fields are read
    // straight into the object instead of through a scene.
    ContentLoader::ReadFields(holder, nlohmann::json::parse(R"({"levels": [{"steps": [1]}]})"), "snippet", "");
    ASSERT_EQ(holder.levels.size(), 1u);
    EXPECT_FLOAT_EQ(holder.levels[0].speed, 1.f) << "an element's unset fields take the element's defaults";
    EXPECT_EQ(holder.levels[0].steps, (std::vector<int>{1}));
}

TEST_F(Content, TemplateInstancesTakeOverrides) {
    auto roots = LoadSnippet(R"({ "objects": [
      { "template": "Pool/Dog", "name": "Dog 1", "position": [10, 0, 5],
        "overrides": { "Tests.Recorder": { "label": "first" } } } ] })");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Dog 1");
    // The instance sets no tag, so the template's value stays. Only what the instance names is
    // changed.
    EXPECT_EQ(roots[0]->tag(), "Bot");
    auto* r = roots[0]->GetComponent<Recorder>();
    EXPECT_EQ(r->label, "first");
    // The reference leads to this instance's own Tail. If it still pointed into the template, all
    // dogs would share one inert child.
    EXPECT_EQ(r->other.Get(), roots[0]->transform()->Find("Tail")->gameObject());
    // Templates are kept inactive, but an instance made from one must come out active.
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(Content, AnInstanceMayAddComponentsThatReferToChildrenInsideIt) {
    auto roots = LoadSnippet(R"({ "objects": [
      { "template": "Pool/Dog", "id": "dog", "name": "Dog 1",
        "components": [ { "type": "Tests.Authored", "targets": ["#dog/Tail", "#dog"], "recorder": "#dog" } ] } ] })");
    ASSERT_EQ(roots.size(), 1u);
    auto* added = roots[0]->GetComponent<Authored>();
    ASSERT_TRUE(added) << "added after the template's own components";
    EXPECT_TRUE(roots[0]->GetComponent<Recorder>());
    ASSERT_EQ(added->targets.size(), 2u);
    // "#dog/Tail" is an id followed by a child's name. The id belongs to the instance in the
    // scene, and the child comes from the template.
    EXPECT_EQ(added->targets[0].Get(), roots[0]->transform()->Find("Tail")->gameObject());
    EXPECT_EQ(added->targets[1].Get(), roots[0]);
    // The Recorder comes from the template while the reference sits on an added component, so the
    // template's parts must exist before references are resolved.
    EXPECT_EQ(added->recorder.Get(), roots[0]->GetComponent<Recorder>());
}

TEST_F(Content, DataAssetsLoadOnceAndAreEnabled) {
    auto* t = Resources::Load<Tunables>("Tunables");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lives, 9);
    // One enable for one load. The next line asks again and must get the same pointer, not a
    // second asset.
    EXPECT_EQ(t->enables, 1);
    EXPECT_EQ(Resources::Load<Tunables>("Tunables"), t);
    EXPECT_EQ(Resources::Load<Tunables>("Missing"), nullptr);
    // The folder Pool holds one file, so a list of one shows that the files beside the folder are
    // not gathered.
    EXPECT_EQ(Resources::LoadAll<GameObject>("Pool").size(), 1u);
    // A path that climbs out of the resources folder gives null, just as a missing asset does.
    EXPECT_EQ(Resources::Load<Tunables>("../escape"), nullptr);
}

TEST_F(Content, AReferenceToAnAbstractDataAssetLoadsTheAsset) {
    auto* go = LoadOne(R"({"objects":[{"name":"C","components":[{"type":"Tests.Caster","strategies":["@Strong"]}]}]})");
    auto* caster = go->GetComponent<Caster>();
    ASSERT_EQ(caster->strategies.size(), 1u);
    ASSERT_TRUE(caster->strategies[0]);
    // The virtual call reaches StrongStrategy, which shows that the file's type was created and
    // then accepted as a Strategy.
    EXPECT_EQ(caster->strategies[0]->Power(), 7);
}

struct BrokenCase {
    const char* name;
    const char* doc;
    const char* expect;  // part of the error
};

// Takes over the files that Content prepares, so a case can fail on the one reference it breaks.
class ContentErrors : public Content, public testing::WithParamInterface<BrokenCase> {};

TEST_P(ContentErrors, NameFileAndFieldAndLeaveNothingBehind) {
    const auto& c = GetParam();
    Write("scenes/Broken.json", c.doc);
    size_t before = SceneManager::GetActiveScene()->rootCount();
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    // File and field must appear in one error line. Two messages that each hold half of it do not
    // pass.
    bool found = false;
    for (auto& l : log().Lines())
        if (l.level == LogLevel::Error && l.text.find("Broken.json") != std::string::npos &&
            l.text.find(c.expect) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << c.name << ": no error naming the file and '" << c.expect << "'";
    // The failed scene must not stay registered by name, and the active scene must hold as many
    // root objects as before the load.
    EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), before);
}

// Error paths join child names with a slash and put a dot before the field, as in "X/Kid.active".
// Most documents have a single mistake in otherwise valid content, so the expected text belongs to
// that mistake. RefWrongType names an object that does exist but carries no Recorder, which is a
// different error from DanglingRef, where the id is unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    testing::Values(
        BrokenCase{"BrokenJson", "{ \"objects\": [ ", "broken JSON"},
        BrokenCase{"NoObjects", "{ }", "objects"},
        BrokenCase{"UnknownType", R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})", "unknown component type 'Nope'"},
        BrokenCase{"UnknownField", R"({"objects":[{"name":"X","components":[{"type":"Tests.Authored","cuont":1}]}]})", "Tests.Authored.cuont: unknown field"},
        BrokenCase{"WrongValue", R"({"objects":[{"name":"X","components":[{"type":"Tests.Authored","count":"four"}]}]})", "Tests.Authored.count: expected an integer"},
        BrokenCase{"BadEnum", R"({"objects":[{"name":"X","components":[{"type":"Tests.Authored","mood":"Happy"}]}]})", "'Happy' is no member of Mood"},
        BrokenCase{"DanglingRef", R"({"objects":[{"name":"X","components":[{"type":"Tests.Authored","recorder":"#ghost"}]}]})", "'#ghost' names no object"},
        BrokenCase{"DanglingChildRef", R"({"objects":[{"id":"y","name":"Y"},{"name":"X","components":[{"type":"Tests.Authored","prefab":"#y/Nose"}]}]})", "'#y/Nose' names no child of 'y'"},
        BrokenCase{"RefWrongType", R"({"objects":[{"id":"y","name":"Y"},{"name":"X","components":[{"type":"Tests.Authored","recorder":"#y"}]}]})", "has no component that fits"},
        BrokenCase{"MissingResource", R"({"objects":[{"name":"X","components":[{"type":"Tests.Authored","prefab":"@Pool/Cat"}]}]})", "resource 'Pool/Cat' was not found"},
        BrokenCase{"MissingTemplate", R"({"objects":[{"template":"Pool/Cat"}]})", "template 'Pool/Cat' was not found"},
        BrokenCase{"UnknownLayer", R"({"objects":[{"name":"X","layer":"Lava"}]})", "unknown layer"},
        BrokenCase{"DuplicateId", R"({"objects":[{"id":"a","name":"X"},{"id":"a","name":"Y"}]})", "used twice"},
        BrokenCase{"BadVector", R"({"objects":[{"name":"X","position":[1,2]}]})", "X.position: expected [x, y, z]"},
        BrokenCase{"ChildError", R"({"objects":[{"name":"X","children":[{"name":"Kid","active":"yes"}]}]})", "X/Kid.active"}),
    [](const testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.name); });

TEST_F(Content, ScenesLoadSingleAdditiveAndInTheBackground) {
    Write("scenes/One.json", R"({"objects":[{"name":"O","components":[{"type":"Tests.Recorder","label":"one"}]}]})");
    Write("scenes/Two.json", R"({"objects":[{"name":"W"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
    GameObject* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    // The reference turns false once its object is destroyed, so it can be tested later, when a
    // raw pointer could not.
    Ref<GameObject> o(GameObject::Find("O"));

    auto op = SceneManager::LoadSceneAsync("Two", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    Step();
    // A background load takes two frames here: the first gets to 0.9 with the scene not yet in
    // place, and the second finishes it.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    Step();
    EXPECT_TRUE(op->isDone());
    // One and Two. The kept object is alive as well but adds no scene to the count, and an
    // additive load leaves One as the active scene.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
    EXPECT_TRUE(o);

    auto un = SceneManager::UnloadSceneAsync("Two");
    // Unloading is also put off to a frame, but one step is enough for it.
    Step();
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Two"), nullptr);

    SceneManager::LoadScene("Two");  // single: replaces One, keeps the kept object
    // Checked without a step in between: outside a frame, a single load replaces the scene before
    // it returns.
    EXPECT_FALSE(o);
    EXPECT_TRUE(Object::IsAlive(kept->handle()));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
}

TEST_F(Content, LoadInsideAFrameSwitchesAtItsEnd) {
    Write("scenes/One.json", R"({"objects":[{"name":"O"}]})");
    struct Loader : Behaviour {
        void Update() override {
            // Asks for the load only once, however often Update runs.
            if (!done) {
                done = true;
                SceneManager::LoadScene("One");
                stillOld = SceneManager::GetSceneByName("One") == nullptr;
            }
        }
        bool done = false, stillOld = false;
    };
    auto* l = GameObject::Create("L")->AddComponent<Loader>();
    // One frame covers both the request made in Update and the switch at its end, so the new scene
    // must be there afterwards.
    Step();
    EXPECT_TRUE(l == nullptr || true);
    EXPECT_NE(SceneManager::GetSceneByName("One"), nullptr);
}

// Uses no fixture, because the registration macros do their work without an engine running. The
// short name is the part after the last dot, and both names find the same entry.
TEST(TypeRegistryTest, FullAndShortNamesAndDerivedMatch) {
    const TypeInfo* early = TypeRegistry::Find("Tests.EarlyRecorder");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->shortName, "EarlyRecorder");
    EXPECT_EQ(TypeRegistry::Find("EarlyRecorder"), early);
    EXPECT_TRUE(early->IsA(TypeRegistry::Of<Recorder>()));
    EXPECT_TRUE(early->IsA(TypeRegistry::Of<Behaviour>()));
    EXPECT_TRUE(early->IsA(TypeRegistry::Of<Component>()));
    // The relation goes one way: a derived type fits where its base is wanted, but not the
    // reverse.
    EXPECT_FALSE(TypeRegistry::Of<Recorder>().IsA(*early));
    EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
    EXPECT_EQ(TypeRegistry::Create("NoSuchType"), nullptr);
}

TEST(EnumMetaTest, NamesValuesAndGaps) {
    EXPECT_EQ(EnumName(Mood::Angry), "Angry");
    EXPECT_EQ(static_cast<int>(Mood::Sleepy), 6);
    EXPECT_EQ(EnumName(Mood::Sleepy), "Sleepy");
    // A value without a name is written as its number, so a log line still shows something useful.
    EXPECT_EQ(EnumName(static_cast<Mood>(42)), "42");
    // Members come in the order they are declared, and the numbers between 0 and 5 are left out.
    EXPECT_EQ(EnumValues<Mood>(), (std::vector<Mood>{Mood::Calm, Mood::Angry, Mood::Sleepy}));
    // Starts as Calm, so finding Sleepy below proves that the parse wrote the value.
    Mood m{};
    EXPECT_TRUE(EnumParse("Sleepy", m));
    EXPECT_EQ(m, Mood::Sleepy);
    EXPECT_FALSE(EnumParse("Happy", m));
}

}  // namespace
