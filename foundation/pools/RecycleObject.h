#pragma once
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventList.h"

// Base of objects recycled through the hub's PoolObjects, keyed by their template's name.
class RecycleObject : public engine::Behaviour {
public:
    bool IsNotSpawnObj = false;  // placed in a scene, not spawned: recycling destroys it
    bool isAutoRecyle = false;
    float timeAutoRecyle = 0.f;  // scaled seconds after each spawn
    engine::EventList<> OnRecylable;

    bool IsAvailable() const { return isAvailabe; }
    void SetIsAvailable(bool value) { isAvailabe = value; }
    const std::string& OriginalName() const { return originalName; }
    void SetOriginalName(std::string name) { originalName = std::move(name); }

    void Start() override;
    // Marks the object out of the pool; with isAutoRecyle, recycles it timeAutoRecyle seconds later.
    virtual void OnSpawn();
    // Raises OnRecylable; then destroys a placed object, or gives a spawned one back once.
    virtual void Recycle();

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    std::string originalName;
    bool isAvailabe = false;

private:
    engine::Routine AutoRecycle();
};
