/*
 * Converts the configured banner position to the ad network's own, and a custom MREC position from
 * screen percent to density-independent units. Both are plain calculations without stored state.
 */
#include "sdk/networks/AdmobBannerPlacement.h"

#include "engine/core/Log.h"
#include "sdk/CONSTANT.h"

namespace QUAV {

engine::BannerAdPosition ConvertBannerPosition(BannerPosition position) {
    using P = engine::BannerAdPosition;
    switch (position) {
        case BannerPosition::TopLeft: return P::TopLeft;
        case BannerPosition::TopCenter: return P::Top;
        case BannerPosition::TopRight: return P::TopRight;
        case BannerPosition::Centered: return P::Center;
        case BannerPosition::BottomLeft: return P::BottomLeft;
        case BannerPosition::BottomCenter: return P::Bottom;
        case BannerPosition::BottomRight: return P::BottomRight;
        default: return P::Top;  // CenterLeft, CenterRight, Custom and unknown values
    }
}

BannerPoint MrecCustomPoint(engine::Vector2 percent, int screenWidth, int screenHeight, float screenDpi) {
    float dpi = screenDpi;
    // Written as a negated comparison so that a NaN dpi is caught as well as zero and negative
    // values.
    if (!(dpi > 0.f)) {
        engine::Log::Warning("{}==> Screen dpi is {}; the custom MRecs position uses 160 <==", CONSTANT::Prefix,
                             screenDpi);
        dpi = 160.f;
    }
    // At 50 percent of 1080 x 1920 with 320 dpi the scale is 0.5. The centre is then 270, 480 and
    // the corner 120, 355 after taking off half of 300 x 250. The casts drop fractions toward
    // zero, and points near the left or top edge give negative values.
    const double scale = 160.0 / dpi;
    BannerPoint p;
    p.x = static_cast<int>(percent.x * screenWidth / 100.0 * scale - 150.0);
    p.y = static_cast<int>(percent.y * screenHeight / 100.0 * scale - 125.0);
    return p;
}

}  // namespace QUAV
