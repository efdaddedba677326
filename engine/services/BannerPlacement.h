#pragma once
#include <string>

#include "engine/core/Enum.h"

namespace engine {

// The first network's seven fixed places for a banner view.
ENGINE_ENUM(BannerAdPosition, int, Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5,
            Center = 6)

// The lower-case name the network uses for a place ("top", "bottomleft", "center", ...).
std::string BannerAdPositionName(BannerAdPosition position);

}  // namespace engine
