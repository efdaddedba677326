/*
 * Registers the channel type and its RaiseEvent method, so authored calls can name it, and
 * forwards the value to listeners.
 */
#include "engine/events/IntEventChannelSO.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(IntEventChannelSO, DataAsset, "IntEventChannelSO");
ENGINE_REGISTER_METHOD(IntEventChannelSO, RaiseEvent);

void IntEventChannelSO::RaiseEvent(int value) {
    if (OnEventRaised.HasHandlers()) OnEventRaised.Raise(value);
}

}  // namespace engine
