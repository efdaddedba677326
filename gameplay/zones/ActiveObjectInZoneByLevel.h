#pragma once
#include <string>

#include "engine/events/EventList.h"
#include "gameplay/zones/ObjectInZoneByLevel.h"

// An object group switched on at the level event with exactly `level` and on for good: the key
// "Active_Object_In_Zone" + its object's name (no separator) remembers it, so groups on objects
// of the same name share it. With the key stored it is on, and OnObjectActive raised, at every
// start.
class ActiveObjectInZoneByLevel : public ObjectInZoneByLevel {
public:
    static constexpr const char* ACTIVE_OBJECT_IN_ZONE = "Active_Object_In_Zone";

    engine::EventList<> OnObjectActive;

    std::string Key() const { return ACTIVE_OBJECT_IN_ZONE + gameObject()->name(); }
    void OnLevelUpHandle(int obj) override;

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
