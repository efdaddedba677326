#pragma once
#include "engine/content/Resources.h"
#include "engine/events/Delegate.h"

namespace engine {

// A shared event asset carrying no argument: raisers and listeners meet through the asset
// (content: {"type": "VoidEventChannelSO"}). Raising with no listener does nothing.
class VoidEventChannelSO : public DataAsset {
public:
    Delegate<void()> OnEventRaised;

    void RaiseEvent();
};

}  // namespace engine
