#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render/WorldText.h"
#include "foundation/pools/GameUnit.h"

// A world label with a text over its target, turned along the camera's line of sight.
class LevelTextRequired : public GameUnit {
public:
    engine::Ref<engine::WorldText> levelText;
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;

    void OnInit(const std::string& text, engine::Transform* newTarget);
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
