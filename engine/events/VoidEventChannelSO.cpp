/*
 * Registers the channel type and its RaiseEvent method, so authored calls can name it, and
 * notifies the listeners.
 */
#include "engine/events/VoidEventChannelSO.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(VoidEventChannelSO, DataAsset, "VoidEventChannelSO");
ENGINE_REGISTER_METHOD(VoidEventChannelSO, RaiseEvent);

void VoidEventChannelSO::RaiseEvent() {
    if (OnEventRaised.HasHandlers()) OnEventRaised.Raise();
}

}  // namespace engine
