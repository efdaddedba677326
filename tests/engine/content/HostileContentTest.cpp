// Content files written as an attacker would: each must end in an error naming the file and the
// field (or in a refused path), never in a crash, a hang or a silent load.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Component with one field for each kind of check: a 32-bit int, a byte, a float and a reference.
// The names given to the visitor are the keys used in the content text and in the error paths. The
// defaults differ from zero.
class Counts : public Behaviour {
public:
    int amount = 5;
    uint8_t level = 1;
    float speed = 2.f;
    Ref<Recorder> recorder;
    void VisitFields(FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("amount", amount);
        v.Field("level", level);
        v.Field("speed", speed);
        v.Field("recorder", recorder);
    }
};
ENGINE_REGISTER_TYPE(Counts, Behaviour, "Tests.Hostile.Counts");

// The same idea for a data file of its own, which Resources loads by name instead of a scene
// creating it.
class CountsAsset : public DataAsset {
public:
    int amount = 5;
    float speed = 2.f;
    void VisitFields(FieldVisitor& v) override {
        v.Field("amount", amount);
        v.Field("speed", speed);
    }
};
ENGINE_REGISTER_TYPE(CountsAsset, DataAsset, "Tests.Hostile.CountsAsset");

// Wraps inner in depth pairs of open and close: Nested(2, "[", "1", "]") gives "[[1]]". It loops
// and reserves the full length first, so a depth of 100000 costs neither stack nor repeated
// copying.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    s.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Puts the fields into a scene with one object X and one Counts component, so error paths start
// with "X.Tests.Hostile.Counts.". The text before them ends in a comma, so fields must hold at
// least one entry.
std::string Component(const std::string& fields) {
    return R"({"objects":[{"name":"X","components":[{"type":"Tests.Hostile.Counts",)" + fields + "}]}]}";
}

// Both parts must stand in the same error line. A file named in one message and a field in another
// does not count.
bool HasError(const LogCapture& log, const std::string& file, const std::string& part) {
    for (auto& l : log.Lines())
        if (l.level == LogLevel::Error && l.text.find(file) != std::string::npos && l.text.find(part) != std::string::npos)
            return true;
    return false;
}

class HostileContent : public testing_support::ContentFolderTest {
protected:
    // Writes straight into dataDir() and not through WriteContent. The temporary stream closes at
    // the end of the statement, so the file is complete before anything reads it.
    void WriteOutside(const std::string& name, const std::string& text) { std::ofstream(dataDir() / name) << text; }
};

TEST_F(HostileContent, SceneFilesEndInAnErrorNamingTheFileAndField) {
    struct Case {
        const char* name;
        std::string doc;
        std::string expect;
    };
    // The numbers sit just past a limit, where a plain cast would give a harmless value:
    // 4294967297 is 2^32 + 1 and would wrap to 1, and 256 would become 0 in a byte.
    // 18446744073709551615 does not fit a signed 64-bit integer, so it is reported as no integer
    // at all. 1e300 fits a double but not a float, and 1e999 fits neither, so that one already
    // fails as JSON.
    const Case cases[] = {
        {"handle of one number", Component(R"("recorder":{"$h":[1]})"), "X.Tests.Hostile.Counts.recorder: a handle"},
        {"empty handle", Component(R"("recorder":{"$h":[]})"), "X.Tests.Hostile.Counts.recorder: a handle"},
        {"handle of texts", Component(R"("recorder":{"$h":["a","b"]})"), "recorder: a handle"},
        {"amount below int", Component(R"("amount":-2147483649)"), "amount: -2147483649 is out of range"},
        {"amount above int", Component(R"("amount":4294967297)"), "amount: 4294967297 is out of range"},
        {"amount above 64 bits", Component(R"("amount":18446744073709551615)"), "amount: expected an integer"},
        {"amount with a fraction", Component(R"("amount":1.5)"), "amount: expected an integer"},
        {"amount far beyond any integer", Component(R"("amount":1e300)"), "amount: expected an integer"},
        {"byte field beyond a byte", Component(R"("level":256)"), "level: 256 is out of range [0, 255]"},
        {"float beyond float", Component(R"("speed":1e300)"), "speed: 1e+300 is out of range"},
        {"number overflow", Component(R"("speed":1e999)"), "broken JSON"},
        {"layer wrapping to a valid one", R"({"objects":[{"name":"X","layer":4294967297}]})", "X.layer: unknown layer 4294967297"},
        {"layer deeply nested", R"({"objects":[{"name":"X","layer":)" + Nested(100000, "[", "", "]") + "}]}",
         "nested deeper than 128 levels"},
        {"children deeply nested", R"({"objects":[)" + Nested(10000, R"({"name":"n","children":[)", "", "]}") + "]}",
         "nested deeper than 128 levels"},
        {"absolute template", R"({"objects":[{"template":")" + (dataDir() / "Outside").string() + R"("}]})",
         "template '" + (dataDir() / "Outside").string() + "' was not found"},
        {"absolute resource reference", Component(R"("recorder":"@)" + (dataDir() / "Outside").string() + R"(")"),
         "was not found or does not fit"},
    };
    // A well-formed template that really exists. The two cases with an absolute path therefore
    // fail because of the path, not because the file is absent or broken.
    WriteOutside("Outside.json", R"({"object":{"name":"Outside","components":[{"type":"Tests.Recorder"}]}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an error left by an earlier case could satisfy the check for this one.
        log().Clear();
        WriteContent("scenes/Hostile.json", c.doc);
        size_t before = SceneManager::GetActiveScene()->rootCount();
        EXPECT_FALSE(SceneManager::LoadScene("Hostile"));
        EXPECT_TRUE(HasError(log(), "Hostile.json", c.expect)) << "no error naming the file and '" << c.expect << "'";
        // A failed load must leave no half-built objects in the active scene.
        EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), before);
        // Some documents hold more than 100000 characters, so a message has to cut the value it
        // quotes.
        for (auto& l : log().Lines()) EXPECT_LT(l.text.size(), 2000u) << "a whole value printed";
    }
}

TEST_F(HostileContent, SceneNamesThatLeaveTheSceneFolderAreRefused) {
    WriteOutside("Outside.json", R"({"objects":[{"name":"Escaped"}]})");
    const fs::path scenes = contentDir() / "scenes";
    // Three ways out of the folder: an absolute path, a relative one that climbs, and one that
    // first enters a subfolder. In the last, "sub/.." is back in scenes and the next two steps
    // reach the parent of the content folder, where the relative rest begins. The names carry no
    // ".json", as scene names never do here.
    const std::string names[] = {
        (dataDir() / "Outside").string(),
        fs::relative(dataDir() / "Outside", scenes).string(),
        "sub/../../../" + fs::relative(dataDir() / "Outside", contentDir().parent_path()).string(),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        log().Clear();
        EXPECT_FALSE(SceneManager::LoadScene(name));
        auto op = SceneManager::LoadSceneAsync(name);
        // The refusal is known on return, before any frame runs. The step after it gives a wrongly
        // queued load the chance to show up.
        EXPECT_TRUE(op->isDone() && op->failed());
        Step();
        EXPECT_EQ(SceneManager::GetSceneByName(name), nullptr);
        EXPECT_TRUE(log().ContainsSubstring("Scene '" + name + "' cannot be loaded: refusing the name"));
    }
    // The object's name exists only inside the outside file, so seeing it in the log would mean
    // the file had been read.
    EXPECT_FALSE(log().ContainsSubstring("Escaped"));
}

TEST_F(HostileContent, DataAssetsEndInAnErrorNamingTheFileAndField) {
    struct Case {
        const char* name;
        std::string doc;
        std::string expect;
    };
    // -1e39 is a valid double but lies beyond the float range of about 3.4e38. For the long type,
    // only the start of the value is expected, since the message shortens it.
    const Case cases[] = {
        {"type deeply nested", R"({"type":)" + Nested(100000, "[", "", "]") + "}", "nested deeper than 128 levels"},
        {"type of a long value", R"({"type":[")" + std::string(100000, 'a') + R"("]})", "type: unknown type [\"aaaa"},
        {"amount below int", R"({"type":"Tests.Hostile.CountsAsset","amount":-2147483649})", "amount: -2147483649 is out of range"},
        {"amount above int", R"({"type":"Tests.Hostile.CountsAsset","amount":4294967297})", "amount: 4294967297 is out of range"},
        {"amount with a fraction", R"({"type":"Tests.Hostile.CountsAsset","amount":1.5})", "amount: expected an integer"},
        {"speed beyond float", R"({"type":"Tests.Hostile.CountsAsset","speed":-1e39})", "speed: -1e+39 is out of range"},
        {"number overflow", R"({"type":"Tests.Hostile.CountsAsset","speed":1e999})", "broken JSON"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        // Each case gets a file name of its own, because Resources keeps one instance per path.
        const std::string name = "Asset" + std::to_string(n++);
        WriteContent("resources/" + name + ".json", c.doc);
        // A bad field fails the whole asset. Returning one with the default amount of 5 would hide
        // the error.
        EXPECT_EQ(Resources::Load<CountsAsset>(name), nullptr);
        EXPECT_TRUE(HasError(log(), name + ".json", c.expect)) << "no error naming the file and '" << c.expect << "'";
        for (auto& l : log().Lines()) EXPECT_LT(l.text.size(), 2000u) << "a whole value printed";
    }
    EXPECT_EQ(Resources::Load<CountsAsset>((dataDir() / "Outside").string()), nullptr);
}

// One broken layers file. The name becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores.
struct LayersCase {
    const char* name;
    std::string file;
    std::string expect;
};

class HostileLayers : public testing_support::ContentFolderTest, public testing::WithParamInterface<LayersCase> {
protected:
    // Runs ahead of the test body, so the file is in place before the first layer or physics call
    // there.
    void Prepare() override { WriteContent("layers.json", GetParam().file); }
};

TEST_P(HostileLayers, EndInAnErrorNamingTheFile) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0) << "the built-in layers stay";
    // Called for its effect only; the returned world is not used. The log is searched afterwards,
    // so the error may come from this call or from the layer lookup above.
    PhysicsWorld::Get();
    EXPECT_TRUE(HasError(log(), "layers.json", GetParam().expect)) << "no error naming the file and '" << GetParam().expect << "'";
    for (auto& l : log().Lines()) EXPECT_LT(l.text.size(), 2000u) << "a whole value printed";
}

// The function at the end takes the test name from the case, so a failure shows which file caused
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileLayers,
    testing::Values(LayersCase{"NamesThatAreNoTexts", R"({"layers": ["Default", 7]})", "layers[1]: expected a layer name, not 7"},
                    LayersCase{"UnknownKey", R"({"layer": ["Default"]})", "layer: unknown field"},
                    LayersCase{"NoListNorObject", R"("Default")", "expected a list of layer names"},
                    LayersCase{"DeepPair", R"({"ignoreCollisions": [)" + Nested(100000, "[", "", "]") + "]}",
                               "nested deeper than 128 levels"},
                    LayersCase{"LongPair", R"({"ignoreCollisions": [[")" + std::string(100000, 'a') + R"("]]})",
                               "expected a pair of layer names, got [\"aaaa"}),
    [](const testing::TestParamInfo<LayersCase>& i) { return std::string(i.param.name); });

}  // namespace
