#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/storage/JsonUtility.h"
#include "support/EngineFixture.h"

namespace {

struct Pose {
    engine::Vector3 position{1, 2, 3};
    engine::Quaternion rotation = engine::Quaternion::identity();
    int visits = 0;
    std::vector<int> marks;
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
