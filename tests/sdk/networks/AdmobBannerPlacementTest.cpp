/*
 * Checks two conversions for ad placement: configured banner positions to the ad service's places
 * and their names, and a percent point on the screen to the top-left corner of a medium rectangle
 * in density-independent units.
 */
#include "sdk/networks/AdmobBannerPlacement.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

using engine::BannerAdPosition;
using QUAV::BannerPosition;

struct PositionCase {
    BannerPosition configured;
    BannerAdPosition place;
    const char* name;
};

TEST(ConvertBannerPositionTest, EveryConfiguredPositionHasItsPlaceAndName) {
    // Positions without a counterpart, such as CenterLeft and Custom, fall back to the top, and so
    // does a value outside the enum like 42.
    const PositionCase cases[] = {
        {BannerPosition::TopLeft, BannerAdPosition::TopLeft, "topleft"},
        {BannerPosition::TopCenter, BannerAdPosition::Top, "top"},
        {BannerPosition::TopRight, BannerAdPosition::TopRight, "topright"},
        {BannerPosition::Centered, BannerAdPosition::Center, "center"},
        {BannerPosition::CenterLeft, BannerAdPosition::Top, "top"},
        {BannerPosition::CenterRight, BannerAdPosition::Top, "top"},
        {BannerPosition::BottomLeft, BannerAdPosition::BottomLeft, "bottomleft"},
        {BannerPosition::BottomCenter, BannerAdPosition::Bottom, "bottom"},
        {BannerPosition::BottomRight, BannerAdPosition::BottomRight, "bottomright"},
        {BannerPosition::Custom, BannerAdPosition::Top, "top"},
        {static_cast<BannerPosition>(42), BannerAdPosition::Top, "top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.configured));
        EXPECT_EQ(QUAV::ConvertBannerPosition(c.configured), c.place);
        EXPECT_EQ(engine::BannerAdPositionName(QUAV::ConvertBannerPosition(c.configured)), c.name);
    }
}

class MrecCustomPointTest : public testing_support::EngineTest {};

TEST_F(MrecCustomPointTest, PercentPointIsTheCentreOfTheRectangle) {
    // At 480 dpi a unit is 3 pixels, so the screen is 360 by 640 units with its centre at (180,
    // 320). Taking off half of the 300 by 250 rectangle gives (30, 195).
    EXPECT_EQ(QUAV::MrecCustomPoint({50.f, 50.f}, 1080, 1920, 480.f), (QUAV::BannerPoint{30, 195}));
    // 160 dpi: one unit per pixel.
    EXPECT_EQ(QUAV::MrecCustomPoint({50.f, 50.f}, 1080, 1920, 160.f), (QUAV::BannerPoint{390, 835}));
    EXPECT_FALSE(log().ContainsSubstring("custom MRecs position uses 160"));
}

TEST_F(MrecCustomPointTest, NoDpiIsTakenAs160WithAWarning) {
    // Zero and negative densities can't be divided by sensibly; both must give the same point as a
    // real 160 dpi.
    for (float dpi : {0.f, -3.f}) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(QUAV::MrecCustomPoint({50.f, 50.f}, 1080, 1920, dpi), (QUAV::BannerPoint{390, 835}));
    }
    EXPECT_TRUE(log().ContainsSubstring("custom MRecs position uses 160"));
}

}  // namespace
