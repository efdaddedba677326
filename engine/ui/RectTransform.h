#pragma once
#include "engine/core/Enum.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// A transform with a rectangle: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta. The anchored values are the truth; the local position is kept
// in step with them. A direct move through the plain transform setters is taken back into
// the anchored position, and a parent whose rectangle changed re-places its children at the
// next validation (setters validate their own subtree at once).
class RectTransform : public Transform {
public:
    ENGINE_NESTED_ENUM(Axis, int, Horizontal = 0, Vertical = 1)
    ENGINE_NESTED_ENUM(Edge, int, Left = 0, Right = 1, Top = 2, Bottom = 3)

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The rectangle's centre in world space.
    Vector3 worldCenter() const;
    // Screen pixels to the local point on the rectangle's plane (overlay canvases: the world is the screen).
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint);

    // Brings this rectangle and every rectangle below it in step with their parents.
    void ValidateTree();
    // Counts changes of the rectangle's size or anchors (layout groups watch it).
    uint64_t rectVersion() const { return rectVersion_; }

    void VisitFields(FieldVisitor& v) override;

private:
    Rect ParentRect() const;
    static Vector2 AnchorReference(const Rect& parentRect, Vector2 aMin, Vector2 aMax, Vector2 pivot);
    void Sync() const;
    // Syncs the rectangles from the top of the chain down to this one, so reads are current.
    void SyncChain() const;
    void Apply() const;
    void RectChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    mutable Vector2 anchored_;
    // What the local position was last derived against.
    mutable bool synced_ = false;
    mutable Rect appliedParentRect_;
    mutable const Transform* syncedParent_ = nullptr;
    mutable Vector3 syncedLocal_;
    uint64_t rectVersion_ = 0;
};

}  // namespace engine
