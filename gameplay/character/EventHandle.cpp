/*
 * Passes the name of an authored animation event on to the handlers of Callback.
 */
#include "gameplay/character/EventHandle.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(EventHandle, engine::Behaviour, "EventHandle");
ENGINE_REGISTER_METHOD(EventHandle, OnEventCustom);

void EventHandle::OnEventCustom(std::string name) {
    if (Callback.HasHandlers()) Callback.Raise(name);
}
