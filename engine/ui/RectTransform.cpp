/*
 * Derives a local position from anchors, pivot and anchored position, and takes moves made through
 * the plain transform back into the anchored position. Sync works out what changed since the last
 * Apply; Apply writes the position and records what it was derived from. Setters sync first,
 * change their value, then apply it, and those that affect the rectangle also validate the
 * children. World and screen queries sync the whole parent chain before they convert points.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectTransform, Transform, "RectTransform");

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect{};
}

// The point that an anchored position of zero stands for: the pivot's fraction of the way between
// the two anchors. Anchors 0 and 1 on a parent running from -100 to 100 with pivot 0.5 give 0.
Vector2 RectTransform::AnchorReference(const Rect& pr, Vector2 aMin, Vector2 aMax, Vector2 pivot) {
    Vector2 lo = pr.position() + pr.size() * aMin;
    Vector2 hi = pr.position() + pr.size() * aMax;
    return Vector2::LerpUnclamped(lo, hi, 0.f) + (hi - lo) * pivot;
}

// Const because getters have to sync too; hence the mutable records and the cast. The local z is
// kept.
void RectTransform::Apply() const {
    auto* self = const_cast<RectTransform*>(this);
    Rect pr = ParentRect();
    Vector2 ref = AnchorReference(pr, anchorMin_, anchorMax_, pivot_);
    Vector3 lp = localPosition();
    Vector3 want{ref.x + anchored_.x, ref.y + anchored_.y, lp.z};
    if (!(want == lp)) self->SetLocalPosition(want);
    appliedParentRect_ = pr;
    syncedParent_ = parent();
    syncedLocal_ = localPosition();
    synced_ = true;
}

void RectTransform::Sync() const {
    Vector3 lp = localPosition();
    if (!synced_) {
        // A rectangle made from a plain transform takes its position as the anchored one.
        anchored_ = {lp.x, lp.y};
        Apply();
        return;
    }
    if (parent() != syncedParent_) {
        // If the local position is unchanged, the anchored position stays and the rectangle is
        // placed afresh under the new parent.
        if (!(lp == syncedLocal_)) {
            // Re-parented keeping the world position: take the new local position as it is.
            anchored_ = Vector2{lp.x, lp.y} - AnchorReference(ParentRect(), anchorMin_, anchorMax_, pivot_);
        }
        Apply();
        return;
    }
    if (!(lp == syncedLocal_)) {
        // Moved through the plain transform: measure against the rectangle it was placed in.
        anchored_ = Vector2{lp.x, lp.y} - AnchorReference(appliedParentRect_, anchorMin_, anchorMax_, pivot_);
        syncedLocal_ = lp;
    }
    // Comes after the move is taken in; applied earlier, it would overwrite that move with the old
    // anchored position.
    if (!(ParentRect() == appliedParentRect_)) Apply();
}

void RectTransform::SyncChain() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) p->SyncChain();
    Sync();
}

void RectTransform::ValidateTree() {
    Sync();
    for (size_t i = 0; i < childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->ValidateTree();
}

// Raises the version that layout groups compare, places this rectangle, then brings the children
// in step, since their anchors depend on its size.
void RectTransform::RectChanged() {
    ++rectVersion_;
    Apply();
    for (size_t i = 0; i < childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->ValidateTree();
}

Vector2 RectTransform::anchoredPosition() const {
    SyncChain();
    return anchored_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // A pending plain move must be measured against the old anchors, so each setter syncs before
    // it changes anything.
    Sync();
    anchorMin_ = v;
    RectChanged();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    RectChanged();
}
void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivot_ = v;
    RectChanged();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchored_ = v;
    // A move alters neither size nor anchors, so the version stays and the children need no
    // validation.
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    RectChanged();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2::one() - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    // Keeps the opposite corner still. With size 100, pivot 0.5 and anchored 0, moving the lower
    // edge from -50 to -30 gives size 80 and anchored 10, so the upper edge stays at 50.
    anchored_ += offset * (Vector2::one() - pivot_);
    RectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchored_ += offset * pivot_;
    RectChanged();
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // The anchors' share of the parent plus the delta: parent width 200, anchors 0 and 1 and delta
    // -20 give 180, from -90 to 90 at pivot 0.5.
    Vector2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect{-pivot_ * size, size};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    int a = static_cast<int>(axis);
    Vector2 ps = ParentRect().size();
    // The inverse of rect(): for size 150 in a parent of 200 with anchors 0.25 and 0.75, the delta
    // is 150 - 100 = 50.
    sizeDelta_[a] = size - ps[a] * (anchorMax_[a] - anchorMin_[a]);
    RectChanged();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.f : 0.f;
    anchorMin_[a] = anchor;
    anchorMax_[a] = anchor;
    sizeDelta_[a] = size;
    // Inset 10, size 40 and pivot 0.5 give 30 from the left or bottom edge and -30 from the right
    // or top.
    anchored_[a] = end ? -inset - size * (1.f - pivot_[a]) : inset + size * pivot_[a];
    RectChanged();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    SyncChain();
    Rect r = rect();
    out[0] = TransformPoint({r.xMin(), r.yMin(), 0.f});
    out[1] = TransformPoint({r.xMin(), r.yMax(), 0.f});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0.f});
    out[3] = TransformPoint({r.xMax(), r.yMin(), 0.f});
}

Vector3 RectTransform::worldCenter() const {
    SyncChain();
    Rect r = rect();
    Vector2 c = r.center();
    return TransformPoint({c.x, c.y, 0.f});
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
    SyncChain();
    Vector3 on{screenPoint.x, screenPoint.y, position().z};
    Vector3 l = InverseTransformPoint(on);
    local = {l.x, l.y};
    Vector3 s = lossyScale();
    // A zero scale on x or y flattens the rectangle, so the point has no usable local counterpart;
    // local is written even then, and the result must be checked.
    return s.x != 0.f && s.y != 0.f;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, local)) return false;
    Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint, Vector2& local) {
    return rt && rt->ScreenPointToLocalPoint(screenPoint, local);
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint) {
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void RectTransform::VisitFields(FieldVisitor& v) {
    // Settles a pending move against the old anchors before they are overwritten.
    if (v.IsReading()) Sync();
    Transform::VisitFields(v);
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchoredPosition", anchored_);
    v.Field("sizeDelta", sizeDelta_);
    if (v.IsReading()) {
        ++rectVersion_;
        // Apply, not Sync: the anchored values win over a local position that the base class may
        // have read.
        Apply();
    }
}

}  // namespace engine
