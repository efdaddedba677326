#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "gameplay/items/ItemInZone.h"

// Loads the items of every zone of the loaded scenes once more when it is created.
class GameSupport : public engine::Behaviour {
public:
    std::vector<engine::Ref<ItemInZone>> itemInZones;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
