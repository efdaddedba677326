#pragma once
#include "sdk/networks/Init_.h"

namespace QUAV {

// The simulated network's initialiser (network Base): it needs no outside service, so its
// modules exist as soon as InitSDK returns.
class Init_Base : public Init_ {
public:
    bool isInitDone() override { return _isInitDone.load(); }
    Init_* InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks) override;
    // Makes the format's simulated module at once, for the units of Base and of every network
    // that has no module class for the format (all of them, in configuration order).
    void checkUnitInit(AD_TYPE format) override;
    // Not supported by the simulated network.
    void ShowAdDebugger() override { throw NotImplementedException(); }

    // Whether the simulated network serves a unit of `network` in `format`.
    static bool Serves(AD_TYPE format, AD_NETWORK network);
};

}  // namespace QUAV
