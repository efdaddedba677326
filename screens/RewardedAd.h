#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "sdk/networks/AdUnitModule.h"

// The rewarded request every screen that grants on an ad goes through: one grant per request.
namespace RewardedAd {

// The show callback of one request: the first Watched answer runs `grant`; a later answer of
// the same show (a unit may answer Watched more than once) and every other state grant nothing.
QUAV::AdShowCallback OncePerShow(std::function<void()> grant);

struct Request {
    std::string placement;
    std::function<void()> grant;
    // Grant at once, without an ad, when AdsManager's creative flag is set.
    bool allowCreative = false;
    // Checked at the Watched answer; a false result grants nothing.
    std::function<bool()> condition;
};

// Asks the bridge for a rewarded ad (unit 0, the no-ad notice on). The grant runs once, on the
// first Watched of this request, while `owner` still exists and the condition holds.
void Show(const engine::Object* owner, Request request);

}  // namespace RewardedAd
