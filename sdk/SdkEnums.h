#pragma once
#include "engine/core/Enum.h"

namespace QUAV {

// Member names double as texts: analytics event names, log lines and class-name look-ups.
ENGINE_ENUM(AD_TYPE, int, Aoa = 0, Banner = 1, Inter = 2, Reward = 3, Native = 4, MRecs = 5, Collapse = 6)
ENGINE_ENUM(AD_NETWORK, int, Base = 0, Max = 1, Admob = 2, IronSource = 3, Yandex = 4)
ENGINE_ENUM(AdUnitState, int, None = 0, PreOpen = 1, Open = 2, Click = 3, Watched = 4, Closed = 5, Interupt = 6)
ENGINE_ENUM(AdUnitEvent, int, OnLoaded = 0, OnLoadFailed = 1, OnShowed = 2, OnShowFailed = 3, OnClick = 4, OnClosed = 5,
            OnImpression = 6, OnPaid = 7, OnRewarded = 8, OnPreOpen = 9)
ENGINE_ENUM(BannerPosition, int, TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4, CenterRight = 5,
            BottomLeft = 6, BottomCenter = 7, BottomRight = 8, Custom = -1)

}  // namespace QUAV
