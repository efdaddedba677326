#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// An authored rectangle in the horizontal plane between two corner objects; the corners'
// renderers are hidden when it is created.
class MoveZoneDrawRectangle : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> moveZoneMinPoint;
    engine::Ref<engine::Transform> moveZoneMaxPoint;

    void Awake() override;
    // Authoring aid: the first two children become the corners; with fewer, a warning and no change.
    void LoadMoveZone();

    void VisitFields(engine::FieldVisitor& v) override;

    // Shared with MoveZone.
    static void HideCornerRenderers(const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b);
    static void LoadCorners(engine::Component& zone, std::string_view type, engine::Ref<engine::Transform>& min,
                            engine::Ref<engine::Transform>& max);
};
