/*
 * Turns the stored offsets into world points and holds the object at the position it had on the
 * first set-up. The points follow the object's current position, not the recorded one.
 */
#include "gameplay/world/PathCreator.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PathCreator, engine::Behaviour, "PathCreator");

std::vector<engine::Vector3> PathCreator::getPoints() const {
    std::vector<engine::Vector3> points;
    points.reserve(List_Points.size());
    const engine::Vector3 origin = transform()->position();
    for (const engine::Vector3& p : List_Points) points.push_back(origin + p);
    return points;
}

void PathCreator::Start() { Initialization(); }

void PathCreator::Initialization() {
    if (List_Points.empty()) return;
    // Only the first call with a non-empty list records the position; later calls move the object
    // back to it.
    if (!_originalTransformPositionStatus) {
        _originalTransformPosition = transform()->position();
        _originalTransformPositionStatus = true;
    }
    transform()->SetPosition(_originalTransformPosition);
}

void PathCreator::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("isLoop", isLoop);
    v.Field("List_Points", List_Points);
}
