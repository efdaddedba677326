/*
 * A slider that takes its value from presses and drags and shows it by moving anchors. The value
 * setters and the limit setters all go through Set, so clamping and change detection happen in one
 * place.
 */
#pragma once
#include "engine/core/Enum.h"
#include "engine/events/EventList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value in [minValue, maxValue]; onValueChanged only on a real change.
class Slider : public Selectable, public IDragHandler {
public:
    // Each name runs from the minValue end to the maxValue end; the first two use the x axis, the
    // others y.
    ENGINE_NESTED_ENUM(Direction, int, LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3)

    EventList<float> onValueChanged;
    // Optional. The anchor of its moving edge follows the value; its other anchors stay as set up.
    Ref<RectTransform> fillRect;
    // Optional. Both its anchors on the slider's axis go to the value's point.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);
    float value() const { return value_; }
    void SetValue(float v);
    // Moves the fill and handle as SetValue does, but leaves the listeners uncalled.
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& v) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& d);

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
};

}  // namespace engine
