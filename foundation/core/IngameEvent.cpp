/*
 * Invokes m_MyEvent on Raise, which is also registered as a method, and exposes that list under
 * its field name.
 */
#include "foundation/core/IngameEvent.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(IngameEvent, engine::Behaviour, "IngameEvent");
ENGINE_REGISTER_METHOD(IngameEvent, Raise);

void IngameEvent::Raise() { m_MyEvent.Invoke(); }

void IngameEvent::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_MyEvent", m_MyEvent);
}
