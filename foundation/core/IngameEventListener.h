#pragma once
#include "engine/core/Component.h"
#include "engine/events/EventList.h"
#include "foundation/core/IngameEvent.h"

// Relays `eventToListen` to its own authored response while enabled.
class IngameEventListener : public engine::Behaviour {
public:
    engine::Ref<IngameEvent> eventToListen;
    engine::EventList<> m_event;

    void OnEnable() override;
    void OnDisable() override;
    void TriggerEvent();

    void VisitFields(engine::FieldVisitor& v) override;
};
