#pragma once
#include "engine/core/GameObject.h"
#include "foundation/core/EPackType.h"

// Stored counters and flags of the hub, read and written straight in the preference store.
class GM_DynamicData : public engine::Behaviour {
public:
    int iChestOpenedCount() const;
    void SetiChestOpenedCount(int value);

    // "{pack member name}Claimed" holds 1 once the pack was claimed.
    bool GetPackageClaimed(EPackType packType) const;
    void SetPackageClaimed(EPackType packType, bool value);

    int InterAdsShowedCount() const;
    void SetInterAdsShowedCount(int value);
};
