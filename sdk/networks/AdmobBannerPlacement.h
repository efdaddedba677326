#pragma once
#include "engine/math/Vector2.h"
#include "engine/services/BannerPlacement.h"
#include "sdk/SdkEnums.h"

namespace QUAV {

// The network's place for a configured banner position; the centre-side and custom positions
// (and any unknown value) go to the top centre.
engine::BannerAdPosition ConvertBannerPosition(BannerPosition position);

// A whole-number point in density-independent units from the top-left corner.
struct BannerPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BannerPoint&) const = default;
};

// Where a custom MREC view goes so that the point at `percent` (x, y in percent of the screen)
// is the centre of its 300 x 250 rectangle. A dpi of 0 or less is taken as 160 (one unit per
// pixel), with a warning, instead of dividing by it.
BannerPoint MrecCustomPoint(engine::Vector2 percent, int screenWidth, int screenHeight, float screenDpi);

}  // namespace QUAV
