/*
 * Both layout passes go through SetCells, once for x and once for y, and the cell size comes from
 * the settings instead of from the children.
 */
#pragma once
#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled along the start axis from the start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    // The numbering matters: SetCells takes the remainder by 2 as right and the quotient as
    // bottom, so renumbering would move the start corner.
    ENGINE_NESTED_ENUM(Corner, int, UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3)
    ENGINE_NESTED_ENUM(Axis, int, Horizontal = 0, Vertical = 1)
    ENGINE_NESTED_ENUM(Constraint, int, Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2)

    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // Affects only the two fixed constraints; values below 1 count as 1.
    int constraintCount = 2;

    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }
    void VisitFields(FieldVisitor& v) override;

private:
    void SetCells(int axis);
};

}  // namespace engine
