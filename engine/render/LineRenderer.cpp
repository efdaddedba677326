/*
 * Stores a line's points behind checked access and interpolates its width and colour for drawing.
 * SetPosition and GetPosition both pass through CheckIndex, so a bad index costs a log entry and
 * leaves the points unchanged. GetWorldPosition builds on GetPosition and applies the object's
 * transform to local points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(LineRenderer, Behaviour, "LineRenderer");

// Shrinking drops points from the end and keeps the rest.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0u); }

bool LineRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::Error("LineRenderer '{}': {} index {} is outside 0..{}", gameObject()->name(), what, index, positionCount() - 1);
    return false;
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (CheckIndex(index, "SetPosition")) positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return CheckIndex(index, "GetPosition") ? positions_[static_cast<size_t>(index)] : Vector3::zero();
}

Vector3 LineRenderer::GetWorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    // A bad index reads as zero, which local space turns into the object's own position.
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

// From width 1 to 3, t = 0.25 gives 1.5.
float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

void LineRenderer::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("positions", positions_);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("sortingOrder", sortingOrder);
    v.Field("useWorldSpace", useWorldSpace);
    material_.Visit(v, "material");
}

}  // namespace engine
