#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"

// The receiver of authored animation events on a body form.
class EventHandle : public engine::Behaviour {
public:
    engine::Delegate<void(std::string)> Callback;

    // Raises Callback with the event's name when it has handlers.
    void OnEventCustom(std::string name);
};
