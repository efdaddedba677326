#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Keeps one copy of Item in place: a missing copy comes back 4 s of physics steps after it went.
class SpawnItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Item;

    void FixedUpdate() override;
    void SpawnTheItem();
    engine::GameObject* currentItem() const { return _currentItem.Get(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::GameObject> _currentItem;
    float _spawnTime = 4.f;
};
