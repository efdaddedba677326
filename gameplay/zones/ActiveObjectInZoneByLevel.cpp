/*
 * Switches the group on or off at the start according to the stored key, and on at the matching
 * level event. Both ways of switching on raise OnObjectActive.
 */
#include "gameplay/zones/ActiveObjectInZoneByLevel.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"

ENGINE_REGISTER_TYPE(ActiveObjectInZoneByLevel, ObjectInZoneByLevel, "ActiveObjectInZoneByLevel");

void ActiveObjectInZoneByLevel::Start() {
    if (!engine::Prefs::HasKey(Key())) {
        DisableAllObject();
        return;
    }
    ActiveAllObject();
    OnObjectActive.Invoke();
}

void ActiveObjectInZoneByLevel::OnLevelUpHandle(int obj) {
    const std::string key = Key();
    // A stored key means the group is already on, so the event is not raised again.
    if (engine::Prefs::HasKey(key) || obj != level) return;
    ActiveAllObject();
    OnObjectActive.Invoke();
    engine::Prefs::SetInt(key, 1);
}

void ActiveObjectInZoneByLevel::VisitFields(engine::FieldVisitor& v) {
    ObjectInZoneByLevel::VisitFields(v);
    v.Field("OnObjectActive", OnObjectActive);
}
