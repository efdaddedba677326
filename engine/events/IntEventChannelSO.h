#pragma once
#include "engine/content/Resources.h"
#include "engine/events/Delegate.h"

namespace engine {

// A shared event asset carrying one integer: raisers and listeners meet through the asset
// (content: {"type": "IntEventChannelSO"}). Raising with no listener does nothing.
class IntEventChannelSO : public DataAsset {
public:
    Delegate<void(int)> OnEventRaised;

    void RaiseEvent(int value);
};

}  // namespace engine
