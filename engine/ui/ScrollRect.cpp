/*
 * Scrolls content by moving its anchored position and then correcting any overshoot. Drags and
 * normalized setters both end in MoveContent, which applies the axis switches, clamps and raises
 * onValueChanged. Bounds supplies the measurements for the clamp and for the normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(ScrollRect, Behaviour, "ScrollRect");

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Both results stay zero when content or view is absent. Content 300 high in a viewport 100 high
// has travel 200; with its low edge 50 below the viewport's, offset is 50 and the normalized
// position 50 / 200 = 0.25. Content smaller than the viewport has travel 0.
void ScrollRect::Bounds(Vector2& travel, Vector2& offset) const {
    travel = offset = Vector2::zero();
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    // Both rectangles measured in the viewport's space.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector3 lo = v->InverseTransformPoint(corners[0]), hi = v->InverseTransformPoint(corners[2]);
    Rect vr = v->rect();
    for (int a = 0; a < 2; ++a) {
        float cMin = a == 0 ? lo.x : lo.y, cMax = a == 0 ? hi.x : hi.y;
        float vMin = a == 0 ? vr.xMin() : vr.yMin(), vMax = a == 0 ? vr.xMax() : vr.yMax();
        travel[a] = std::max(0.f, (cMax - cMin) - (vMax - vMin));
        // How far the content's low edge sits below the viewport's low edge.
        offset[a] = vMin - cMin;
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 travel, offset;
    Bounds(travel, offset);
    Vector2 out;
    for (int a = 0; a < 2; ++a) out[a] = travel[a] > 0.f ? std::clamp(offset[a] / travel[a], 0.f, 1.f) : 0.f;
    return out;
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    Vector2 before = c->anchoredPosition();
    c->SetAnchoredPosition(before + delta);
    // Clamp: the content never leaves a gap inside the viewport.
    Vector2 travel, offset;
    // Measured after the move, because the correction depends on where the content landed. An
    // offset of -10 gives a fix of -10, back to 0; an offset of 220 with travel 200 gives +20,
    // back to 200.
    Bounds(travel, offset);
    Vector2 fix;
    for (int a = 0; a < 2; ++a) {
        if (offset[a] < 0.f) fix[a] = offset[a];
        else if (offset[a] > travel[a]) fix[a] = offset[a] - travel[a];
    }
    // Viewport units into the content parent's units.
    Vector3 vs = View()->lossyScale();
    Vector3 ps = c->parent() ? c->parent()->lossyScale() : Vector3::one();
    // A fix of 10 under a viewport scale of 2 and a parent scale of 1 becomes 20. A zero parent
    // scale skips the conversion, which would divide by zero.
    if (ps.x != 0.f && ps.y != 0.f) fix = Vector2{fix.x * vs.x / ps.x, fix.y * vs.y / ps.y};
    c->SetAnchoredPosition(c->anchoredPosition() + fix);
    // Compared after the clamp, so pushing against an end that is already reached raises nothing.
    if (!(c->anchoredPosition() == before)) onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Vector2 travel, offset;
    Bounds(travel, offset);
    // Moving the content up lowers its offset, hence current minus target: at offset 50 and travel
    // 200, a target of 0.75 gives 50 - 150 = -100. An axis without travel gets no movement.
    Vector2 delta;
    for (int a = 0; a < 2; ++a)
        if (travel[a] > 0.f) delta[a] = offset[a] - std::clamp(p[a], 0.f, 1.f) * travel[a];
    MoveContent(delta);
}

// The other axis is passed its current position, so it stays where it is.
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& d) {
    if (!dragging_) return;
    RectTransform* c = content.Get();
    if (!c || !c->parent()) return;
    // Screen pixels into the content parent's units.
    Vector3 a = c->parent()->InverseTransformPoint({0.f, 0.f, 0.f});
    // Subtracting the transformed origin cancels the parent's own position, leaving just the
    // movement in its units.
    Vector3 b = c->parent()->InverseTransformPoint({d.delta.x, d.delta.y, 0.f});
    MoveContent({b.x - a.x, b.y - a.y});
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
}

}  // namespace engine
