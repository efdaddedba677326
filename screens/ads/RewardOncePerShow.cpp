/*
 * Wraps a grant in a callback that runs it at most once, on the first Watched state.
 */
#include "screens/ads/RewardOncePerShow.h"

#include <memory>

QUAV::AdShowCallback RewardOncePerShow(std::function<void()> grant) {
    // Kept on the heap so that copies of the returned lambda share one flag, and so that the
    // lambda can set it without being mutable.
    auto granted = std::make_shared<bool>(false);
    return [granted, grant = std::move(grant)](int, QUAV::AdUnitState state) {
        if (state != QUAV::AdUnitState::Watched || *granted) return;
        *granted = true;
        if (grant) grant();
    };
}
