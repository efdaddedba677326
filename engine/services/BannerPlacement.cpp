/*
 * Translates a banner place into the network's lower-case name through one switch.
 */
#include "engine/services/BannerPlacement.h"

namespace engine {

std::string BannerAdPositionName(BannerAdPosition position) {
    switch (position) {
        case BannerAdPosition::Top: return "top";
        case BannerAdPosition::Bottom: return "bottom";
        case BannerAdPosition::TopLeft: return "topleft";
        case BannerAdPosition::TopRight: return "topright";
        case BannerAdPosition::BottomLeft: return "bottomleft";
        case BannerAdPosition::BottomRight: return "bottomright";
        case BannerAdPosition::Center: return "center";
    }
    // Reached only by a value outside the seven places, such as one cast from 7.
    return "top";
}

}  // namespace engine
