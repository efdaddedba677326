/*
 * Stacks children in a row or column, handling one axis per call. Across the stacking direction
 * each child is placed on its own; along it, a first loop totals the sizes and a second hands out
 * spare room and advances a running position. Children are resized only when the group controls
 * that axis.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup, "HorizontalOrVerticalLayoutGroup");

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    // An unchanged value stops here, so it doesn't mark the layout dirty.
    if (s == spacing_) return;
    spacing_ = s;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Rect r = rectTransform()->rect();
    float size = axis == 0 ? r.width : r.height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    // True when the axis runs across the stack: x for a vertical group, y for a horizontal one.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    // A copy, so reversing leaves the group's own child order alone.
    std::vector<RectTransform*> children = rectChildren_;
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    auto childSize = [&](RectTransform* c, float& preferred, float& flexible) {
        // The preferred size is the child's current size, so each child is measured before it is
        // placed.
        preferred = c->rect().size()[axis];
        flexible = control && expand ? 1.f : 0.f;
    };

    if (alongOtherAxis) {
        for (RectTransform* c : children) {
            float pref, flex;
            childSize(c, pref, flex);
            // A stretched child fills the space inside the padding, held at zero when the padding
            // is larger than the rectangle.
            float required = flex > 0.f ? std::max(innerSize, 0.f) : pref;
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                float offsetInCell = (required - pref) * alignment;
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }

    float totalPreferred = 0.f, totalFlexible = 0.f;
    for (size_t i = 0; i < children.size(); ++i) {
        float pref, flex;
        childSize(children[i], pref, flex);
        // Gaps lie only between children: three of 100 with spacing 10 total 320.
        totalPreferred += pref + (i > 0 ? spacing_ : 0.f);
        totalFlexible += flex;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float surplus = innerSize - totalPreferred;
    // With nothing to stretch or no room to spare, the stack is aligned as one block; otherwise it
    // fills the inner space and starts at the padding.
    if (totalFlexible == 0.f || surplus <= 0.f) pos = GetStartOffset(axis, totalPreferred);
    // Two stretching children of 100 with spacing 10 in 300 leave 90, so each gains 45 and 145 +
    // 10 + 145 fills the space.
    float perFlexible = surplus > 0.f && totalFlexible > 0.f ? surplus / totalFlexible : 0.f;
    for (RectTransform* c : children) {
        float pref, flex;
        childSize(c, pref, flex);
        float cs = pref + flex * perFlexible;
        if (control) SetChildAlongAxis(c, axis, pos, cs);
        else SetChildAlongAxis(c, axis, pos + (cs - pref) * alignment);
        pos += cs + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing_);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("reverseArrangement", reverseArrangement);
}

}  // namespace engine
