#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column with spacing. A child's size on an axis is its own unless the
// group controls that axis; controlled children with force-expand share the free space.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void CalculateLayoutInputVertical() override {}
    void VisitFields(FieldVisitor& v) override;

protected:
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    float spacing_ = 0.f;
};

}  // namespace engine
