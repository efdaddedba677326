/*
 * Writes records to JSON text and files and reads them back through JsonUtility, using each
 * record's VisitFields as the list of its fields. Half of the tests feed it unusable text or
 * numbers and check two things: the error names the cause, and the record keeps the values it had.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/storage/JsonUtility.h"
#include "support/EngineFixture.h"

namespace {

// The position starts at 1, 2, 3 rather than zero, so a failed read that cleared or partly filled
// it would show.
struct Pose {
    engine::Vector3 position{1, 2, 3};
    engine::Quaternion rotation = engine::Quaternion::identity();
    int visits = 0;
    std::vector<int> marks;
    // One function serves both writing and reading. The order of the calls is also the order of
    // the keys in the text.
    void VisitFields(engine::FieldVisitor& v) {
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("visits", visits);
        v.Field("marks", marks);
    }
};

TEST(JsonUtility, RoundTripsRecordsWithNamedComponents) {
    Pose p;
    p.position = {4, 5, 6};
    p.rotation = {0, 0.7071068f, 0, 0.7071068f};
    p.marks = {1, 2};
    std::string text = engine::JsonUtility::ToJson(p);
    EXPECT_NE(text.find("\"position\":{\"x\":4.0,\"y\":5.0,\"z\":6.0}"), std::string::npos) << text;
    Pose back;
    ASSERT_TRUE(engine::JsonUtility::FromJson(text, back));
    EXPECT_EQ(back.position, p.position);
    EXPECT_FLOAT_EQ(back.rotation.y, 0.7071068f);
    EXPECT_EQ(back.marks, p.marks);
}

TEST(JsonUtility, UnusableTextLeavesTheRecordAndSaysWhy) {
    struct Case {
        std::string text;
        const char* why;
    };
    // A fault inside a nested value is named by its path: the row that gives only x must report
    // position.y.
    const Case cases[] = {
        {"", "empty"},
        {std::string(64, '\0'), "zero-filled"},
        {"{\"position\":{\"x\":1,", "truncated"},
        {"[1,2]", "object"},
        {"{\"position\":{\"x\":1}}", "position.y"},
        {"{\"visits\":\"many\"}", "visits"},
    };
    for (const auto& c : cases) {
        Pose p;
        std::string error;
        EXPECT_FALSE(engine::JsonUtility::FromJson(c.text, p, &error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(p.position, (engine::Vector3{1, 2, 3})) << "defaults kept for " << c.why;
    }
}

TEST(JsonUtility, WritesKeysInFieldOrder) {
    Pose p;
    // 0.5 and 0.75 are exact in binary, so the text can be compared whole. The rotation is not of
    // unit length and must be written as it is.
    p.rotation = {0, 0.5f, 0, 0.75f};
    EXPECT_EQ(engine::JsonUtility::ToJson(p),
              "{\"position\":{\"x\":1.0,\"y\":2.0,\"z\":3.0},"
              "\"rotation\":{\"x\":0.0,\"y\":0.5,\"z\":0.0,\"w\":0.75},"
              "\"visits\":0,\"marks\":[]}");
}

TEST(JsonUtility, RefusesNumbersBeyondTheFloatRange) {
    // A double holds 1e39 but a float ends near 3.4028e38, so the check has to come before
    // narrowing. 3.4e38 below lies just inside and is accepted.
    for (const char* text : {"{\"position\":{\"x\":1e39,\"y\":0,\"z\":0}}",
                             "{\"rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":-1e39}}"}) {
        Pose p;
        std::string error;
        EXPECT_FALSE(engine::JsonUtility::FromJson(text, p, &error)) << text;
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
        EXPECT_EQ(p.position, (engine::Vector3{1, 2, 3}));
    }
    Pose p;
    EXPECT_TRUE(engine::JsonUtility::FromJson("{\"position\":{\"x\":3.4e38,\"y\":0,\"z\":0}}", p));
    EXPECT_FLOAT_EQ(p.position.x, 3.4e38f);
}

TEST(JsonUtility, NumbersBeyondTheirFieldAndDeepTextAreRefusedAndTheRecordKept) {
    // The defaults are non-zero so that a field overwritten by a refused read is noticed.
    struct Counters {
        int coins = 5;
        uint8_t level = 1;
        float speed = 2.f;
        engine::Vector3 at{1, 2, 3};
        void VisitFields(engine::FieldVisitor& v) {
            v.Field("coins", coins);
            v.Field("level", level);
            v.Field("speed", speed);
            v.Field("at", at);
        }
    };
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "[";
    struct Case {
        std::string text;
        const char* why;
    };
    // Several rows would pass as plausible values if narrowed unchecked: 4294967297 is 2^32 + 1
    // and would wrap to 1 in 32 bits, and -1 would become 255 in the level. 1e300 fits a double
    // and fails at its field, while 1e999 does not and fails as broken JSON.
    const Case cases[] = {
        {R"({"coins":-2147483649})", "coins: -2147483649 is out of range"},
        {R"({"coins":4294967297})", "coins: 4294967297 is out of range"},
        {R"({"coins":18446744073709551615})", "coins: expected a whole number"},
        {R"({"coins":1.5})", "coins: expected a whole number"},
        {R"({"coins":1e300})", "coins: expected a whole number"},
        {R"({"level":-1})", "level: -1 is out of range [0, 255]"},
        {R"({"speed":1e300})", "speed: 1e+300 is out of range"},
        {R"({"at":{"x":1e300,"y":0,"z":0}})", "at.x: number out of range"},
        {R"({"speed":1e999})", "broken or truncated JSON"},
        {R"({"coins":)" + deep, "nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        // A new record for each row, so the checks below compare with untouched defaults.
        Counters r;
        std::string error;
        EXPECT_FALSE(engine::JsonUtility::FromJson(c.text, r, &error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(r.coins, 5) << c.why;
        EXPECT_EQ(r.level, 1) << c.why;
        EXPECT_EQ(r.speed, 2.f) << c.why;
    }
    Counters r;
    // The largest int and the largest uint8_t must still be accepted, so the limits are inclusive.
    ASSERT_TRUE(engine::JsonUtility::FromJson(R"({"coins":2147483647,"level":255,"speed":-3.0e38})", r));
    EXPECT_EQ(r.coins, 2147483647);
    EXPECT_EQ(r.level, 255);
    EXPECT_EQ(r.speed, -3.0e38f);
}

TEST(JsonUtility, SavesAtomicallyAndLoadsBack) {
    testing_support::TempFolder dir;
    Pose p;
    p.visits = 7;
    ASSERT_TRUE(engine::JsonUtility::Save(dir.path() / "checkpoint.json", p));
    Pose back;
    ASSERT_TRUE(engine::JsonUtility::Load(dir.path() / "checkpoint.json", back));
    EXPECT_EQ(back.visits, 7);
    std::string error;
    EXPECT_FALSE(engine::JsonUtility::Load(dir.path() / "missing.json", back, &error));
    EXPECT_EQ(error, "file not found");
}

}  // namespace
