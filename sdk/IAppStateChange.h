#pragma once
#include "engine/core/Enum.h"

namespace QUAV {

ENGINE_ENUM(AppState, int, Foreground = 0, Background = 1)

// Told by the ad bridge when the application goes to the background or comes back.
class IAppStateChange {
public:
    virtual ~IAppStateChange() = default;
    virtual void OnAppStateChanged(AppState state) = 0;
};

}  // namespace QUAV
