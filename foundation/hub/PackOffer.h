#pragma once
#include "foundation/hub/PackageStaticData.h"

// The pack offer popup as the hub sees it; the popup itself lives with the screens, which the
// hub does not include.
class PackOffer {
public:
    virtual ~PackOffer() = default;
    // Shows the row's pack.
    virtual void Setup(const PackageStaticData& data) = 0;
};
