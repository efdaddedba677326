#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
class WorldText;
}  // namespace engine
class Item;

// A floating "Level N" label under an item the cat cannot break yet; it turns to be read from
// the camera and goes away with the item.
class ItemTutorial : public engine::Behaviour {
public:
    engine::Ref<engine::WorldText> levelText;
    engine::Ref<Item> item;
    engine::Ref<engine::Transform> textCamera;

    void Start() override;
    void Update() override;
    void OnItemDieHandle();
    void VisitFields(engine::FieldVisitor& v) override;
};
