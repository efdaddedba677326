/*
 * Provides the corner handling that MoveZone shares, and a behaviour with two corners of its own
 * that uses it. Awake hides the corners' renderers, and LoadMoveZone fills the corner references
 * from the object's children.
 */
#include "gameplay/bots/MoveZoneDrawRectangle.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_TYPE(MoveZoneDrawRectangle, engine::Behaviour, "MoveZoneDrawRectangle");
ENGINE_REGISTER_METHOD(MoveZoneDrawRectangle, LoadMoveZone);

void MoveZoneDrawRectangle::HideCornerRenderers(const engine::Ref<engine::Transform>& a,
                                                const engine::Ref<engine::Transform>& b) {
    // An unset corner or one without a mesh renderer is skipped. Only the renderer is switched
    // off, so the corner's position can still be read when points are drawn.
    for (const auto* corner : {&a, &b})
        if (engine::Transform* t = corner->Get())
            if (auto* r = t->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
}

void MoveZoneDrawRectangle::LoadCorners(engine::Component& zone, std::string_view type,
                                        engine::Ref<engine::Transform>& min, engine::Ref<engine::Transform>& max) {
    engine::Transform* t = zone.transform();
    // Checked before either assignment, so the two corners are replaced together or not at all.
    if (t->childCount() < 2) {
        engine::Log::Warning("{} '{}': LoadMoveZone needs two child objects as corners, first the minimum and then the "
                             "maximum; it has {}, so the corners stay as they are",
                             type, zone.gameObject()->name(), t->childCount());
        return;
    }
    // Child order alone decides which is which; positions are not compared, and MoveZone orders
    // the bounds itself when it draws.
    min = t->GetChild(0);
    max = t->GetChild(1);
}

void MoveZoneDrawRectangle::Awake() { HideCornerRenderers(moveZoneMinPoint, moveZoneMaxPoint); }

void MoveZoneDrawRectangle::LoadMoveZone() { LoadCorners(*this, "MoveZoneDrawRectangle", moveZoneMinPoint, moveZoneMaxPoint); }

void MoveZoneDrawRectangle::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("moveZoneMinPoint", moveZoneMinPoint);
    v.Field("moveZoneMaxPoint", moveZoneMaxPoint);
}
