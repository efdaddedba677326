#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Base of the layout groups. A rebuild runs the steps in order: horizontal input (gathers the
// active layout children), horizontal set, vertical input, vertical set. Groups rebuild
// before drawing when marked dirty, or when their children, their rectangle or a child's
// rectangle or text changed since the last rebuild.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; SetDirty(); }

    RectTransform* rectTransform() const;
    // Active child rectangles, in sibling order (valid after the horizontal input step).
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    void SetDirty() { dirty_ = true; }
    bool isDirty() const { return dirty_; }
    bool NeedsRebuild() const;
    // Runs the four steps now.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    // Places the child with its top-left corner `pos` units from the group's top-left along the
    // axis (y measured downward), giving it `size` on that axis.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // The same, keeping the child's size.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    float GetAlignmentOnAxis(int axis) const;
    // Where content of the required size starts on the axis, after padding and alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;

    std::vector<RectTransform*> rectChildren_;

private:
    uint64_t Signature() const;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool dirty_ = true;
    mutable uint64_t lastSignature_ = 0;
};

}  // namespace engine
