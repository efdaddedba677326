/*
 * Lays children out in a grid, one axis per call. SetCells works out how many columns and rows fit
 * or are prescribed, shrinks those counts to what the children fill, aligns that block and then
 * places each child. Both passes repeat the whole count, so they agree only while the rectangle
 * and settings stay the same between them.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(GridLayoutGroup, LayoutGroup, "GridLayoutGroup");

void GridLayoutGroup::SetCells(int axis) {
    int n = static_cast<int>(rectChildren_.size());
    if (n == 0) return;
    Rect r = rectTransform()->rect();
    int countX = 1, countY = 1;
    int fixedCount = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        countX = fixedCount;
        // Rounds up so that a part-filled row counts: 7 children in 3 columns need 3 rows.
        countY = (n + countX - 1) / countX;
    } else if (constraint == Constraint::FixedRowCount) {
        countY = fixedCount;
        countX = (n + countY - 1) / countY;
    } else {
        float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
        // A row has one gap fewer than cells, so one spacing is added back: width 320 without
        // padding, cells of 100 and gaps of 10 give 330 / 110, or 3. The small extra keeps float
        // rounding from losing a cell that fits exactly.
        countX = stepX > 0.f ? std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) / stepX))) : 1;
        countY = stepY > 0.f ? std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) / stepY))) : 1;
    }
    // Splits the corner into a right bit and a bottom bit: LowerRight, 3, gives 1 and 1.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = countX;
        // Two children in a grid with room for five columns occupy two, so alignment works on the
        // filled block.
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, (n + perMain - 1) / perMain);
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, (n + perMain - 1) / perMain);
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    float start = GetStartOffset(axis, required[axis]);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors within the filled block: of three columns, the first becomes the last.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        int p = axis == 0 ? px : py;
        SetChildAlongAxis(rectChildren_[i], axis, start + (cellSize[axis] + spacing[axis]) * p, cellSize[axis]);
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("startCorner", startCorner);
    v.Field("startAxis", startAxis);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

}  // namespace engine
