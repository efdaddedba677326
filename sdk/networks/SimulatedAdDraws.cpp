/*
 * Serves draws from a scripted queue until it is empty, then from the seeded generator, counting
 * both kinds alike.
 */
#include "sdk/networks/SimulatedAdDraws.h"

namespace QUAV {

int SimulatedAdDraws::Draw(int maxExclusive) {
    ++draws_;
    if (!scripted_.empty()) {
        int v = scripted_.front();
        scripted_.pop_front();
        if (v < 0) v = 0;
        if (maxExclusive > 0 && v >= maxExclusive) v = maxExclusive - 1;
        return v;
    }
    return random_.Range(0, maxExclusive);
}

}  // namespace QUAV
