#pragma once
#include "engine/events/Delegate.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Drag-scrolls its content inside a viewport; the viewport clips (give it a RectMask2D).
// The content stays within the viewport's bounds on the scrolled axes.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: its own rectangle
    bool horizontal = true;
    bool vertical = true;
    Delegate<void(Vector2)> onValueChanged;

    // 0 at the left/bottom end, 1 at the right/top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& v) override;

private:
    RectTransform* View() const;
    // How far the content can travel on each axis, and where it is along that travel.
    void Bounds(Vector2& travel, Vector2& offset) const;
    void MoveContent(Vector2 delta);
    bool dragging_ = false;
};

}  // namespace engine
