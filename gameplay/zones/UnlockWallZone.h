#pragma once
#include "engine/core/Component.h"
#include "engine/render/WorldText.h"

// The sign of a locked area: "UNLOCK LEVEL {level}" on its label.
class UnlockWallZone : public engine::Behaviour {
public:
    int level = 0;
    engine::Ref<engine::WorldText> levelText;

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
