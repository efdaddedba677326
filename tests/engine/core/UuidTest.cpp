/*
 * Checks the form of generated ids and that they repeat for the same engine seed, without
 * disturbing the engine's own random numbers.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Uuid.h"

using engine::UuidSource;

TEST(UuidSourceTest, TextIsLowerCaseVersionFourWithVariantBits) {
    UuidSource ids(7);
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = ids.NewUuid();
        // 32 hex digits and 4 hyphens make 36 characters.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(UuidSourceTest, SameSeedRepeatsAndDrawsLeaveTheEngineRandomAlone) {
    engine::EngineSettings settings;
    settings.seed = 42;
    std::vector<int> plain;
    {
        // Records what seed 42 yields when no id is drawn.
        engine::Engine e(settings);
        for (int i = 0; i < 5; ++i) plain.push_back(e.random().Range(0, 1000000));
    }
    std::string first;
    {
        engine::Engine e(settings);
        // The id is drawn before the numbers: if both shared one random stream, the five values
        // below would be shifted against plain.
        first = engine::UuidSource::Next();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(e.random().Range(0, 1000000), plain[i]) << i;
    }
    engine::Engine again(settings);
    EXPECT_EQ(engine::UuidSource::Next(), first);
    settings.seed = 43;
    engine::Engine other(settings);
    EXPECT_NE(engine::UuidSource::Next(), first);
}
