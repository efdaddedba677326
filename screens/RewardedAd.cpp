/*
 * Wraps a reward so that it is paid at most once per request, then asks the ad bridge for the ad.
 * Show puts the owner and condition checks around the grant, and OncePerShow puts the Watched
 * filter and the once-only flag around that.
 */
#include "screens/RewardedAd.h"

#include <memory>

#include "screens/ads/AdsManager.h"
#include "sdk/bridge/AdBridge.h"

namespace RewardedAd {

QUAV::AdShowCallback OncePerShow(std::function<void()> grant) {
    // Shared, so copies of the callback see one flag. It is set before grant runs, so a Watched
    // answer arriving during the grant pays nothing.
    auto granted = std::make_shared<bool>(false);
    return [granted, grant = std::move(grant)](int, QUAV::AdUnitState state) {
        if (state != QUAV::AdUnitState::Watched || *granted) return;
        *granted = true;
        if (grant) grant();
    };
}

void Show(const engine::Object* owner, Request request) {
    AdsManager* ads = AdsManager::TryGetInstance();
    if (request.allowCreative && ads && ads->isCreative) {
        if (request.grant) request.grant();
        return;
    }
    engine::Ref<engine::Object> alive(const_cast<engine::Object*>(owner));
    auto grant = [alive, grant = std::move(request.grant), condition = std::move(request.condition)] {
        if (!alive.Get()) return;
        // The once-only flag is already set by now, so a false condition uses up the request: a
        // later Watched does not ask again.
        if (condition && !condition()) return;
        if (grant) grant();
    };
    QUAV::AdBridge::Instant()->ShowAd(QUAV::AD_TYPE::Reward, 0, OncePerShow(std::move(grant)), true, request.placement);
}

}  // namespace RewardedAd
