/*
 * Builds one fully filled pack row, then changes one field at a time in a fresh copy and expects
 * the equality operator to notice each change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Resources.h"
#include "foundation/hub/PackageStaticData.h"
#include "support/EngineFixture.h"

namespace {

// The banner keeps a pack row once by this equality: every one of the five fields counts.
class PackageStaticDataTest : public testing_support::EngineTest {};

TEST_F(PackageStaticDataTest, TwoRowsAreEqualOnlyWhenAllFiveFieldsAre) {
    auto sprite = [](const char* path) { return engine::Resources::Load<engine::Sprite>(path); };
    PackageStaticData row;
    row.ePackType = EPackType::CatPack;
    row.spriteBanner = sprite("Sprites/Packs/banner_cat");
    row.spriteHeader = sprite("Sprites/Packs/header_cat");
    row.spriteGlow = sprite("Sprites/Packs/glow");
    row.sRemoteLevelKey = "first_level_show_cat_pack";
    // All three sprites have to load. If the glow were already null, the change that sets it to
    // null would alter nothing and its check would fail for the wrong reason.
    ASSERT_TRUE(row.spriteBanner && row.spriteHeader && row.spriteGlow);
    EXPECT_TRUE(row == PackageStaticData(row));

    // One change per field. A field added to the row's equality needs an entry here, or leaving it
    // out of the operator would go unnoticed.
    const std::function<void(PackageStaticData&)> changes[] = {
        [](PackageStaticData& r) { r.ePackType = EPackType::StarterPack; },
        [&](PackageStaticData& r) { r.spriteBanner = sprite("Sprites/Packs/banner_starter"); },
        [&](PackageStaticData& r) { r.spriteHeader = sprite("Sprites/Packs/header_starter"); },
        [](PackageStaticData& r) { r.spriteGlow = nullptr; },
        [](PackageStaticData& r) { r.sRemoteLevelKey = "first_level_show_starter_pack"; },
    };
    int field = 0;
    for (const auto& change : changes) {
        // Each change starts from a new copy, so exactly one field differs at a time.
        PackageStaticData other = row;
        change(other);
        EXPECT_FALSE(row == other) << "field " << field;
        // Compared in both directions, so an operator that is not symmetric fails too.
        EXPECT_FALSE(other == row) << "field " << field;
        ++field;
    }
}

}  // namespace
