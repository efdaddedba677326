#pragma once
#include "sdk/Singleton.h"

namespace QUAV {

class QUAV_Data;

// Starts the attribution service: placed in the start scene and kept across loads. Its
// creation adds the attribution component with the configuration's developer key, unless
// one is already loaded, and starts the service's revenue module.
class AppFlyerBridge : public Singleton<AppFlyerBridge> {
public:
    // The shared configuration asset.
    QUAV::QUAV_Data* _QUAV_Data() const;

    void OnCreated() override;
};

}  // namespace QUAV
