/*
 * Maps a pointer position to a value and the value back to anchors. A press or drag becomes a
 * fraction along the slider's axis, then a value between the limits; Set stores it, moves the fill
 * and handle, and notifies listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(Slider, Selectable, "Slider");

float Slider::Clamp(float v) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    // Compared after clamping, so pushing beyond a limit already reached does nothing.
    if (c == value_) return;
    value_ = c;
    // Value and visuals are up to date before listeners run, so a handler reads the new state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
// Passing the current value through Set fits it to the new limit: raising the minimum from 0 to 3
// moves a value of 1 to 3 and notifies.
void Slider::SetMinValue(float v) { min_ = v; Set(value_, true); }
void Slider::SetMaxValue(float v) { max_ = v; Set(value_, true); }
void Slider::SetWholeNumbers(bool w) { whole_ = w; Set(value_, true); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed ones work: from 10 to 0, a value of 7 gives -3 /
    // -10 = 0.3.
    if (max_ == min_) return 0.f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f)); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    if (RectTransform* f = fillRect.Get()) {
        Vector2 lo = f->anchorMin(), hi = f->anchorMax();
        // One edge moves and the other keeps its anchor. At t = 0.3, LeftToRight puts the right
        // edge at 0.3, and RightToLeft puts the left edge at 0.7.
        if (reverse) lo[axis] = 1.f - t; else hi[axis] = t;
        f->SetAnchorMin(lo);
        f->SetAnchorMax(hi);
    }
    if (RectTransform* h = handleRect.Get()) {
        Vector2 lo = h->anchorMin(), hi = h->anchorMax();
        lo[axis] = hi[axis] = reverse ? 1.f - t : t;
        h->SetAnchorMin(lo);
        h->SetAnchorMax(hi);
    }
}

void Slider::FollowPointer(const PointerEventData& d) {
    if (!IsInteractable()) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Vector2 local;
    if (!rt->ScreenPointToLocalPoint(d.position, local)) return;
    Rect r = rt->rect();
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0.f) return;
    // In a rectangle 200 wide starting at -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25
    // for RightToLeft. Points beyond the edges are clamped in SetNormalizedValue.
    float t = ((axis == 0 ? local.x : local.y) - (axis == 0 ? r.xMin() : r.yMin())) / size;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& d) { FollowPointer(d); }
void Slider::OnDrag(PointerEventData& d) { FollowPointer(d); }

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("minValue", min_);
    v.Field("maxValue", max_);
    v.Field("wholeNumbers", whole_);
    v.Field("value", value_);
    v.Field("direction", direction);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("onValueChanged", onValueChanged);
    // Has to follow the reads of the limits and the whole-number flag, which Clamp uses. The
    // direct assignment doesn't notify listeners.
    if (v.IsReading()) value_ = Clamp(value_);
}

}  // namespace engine
