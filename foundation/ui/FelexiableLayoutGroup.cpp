/*
 * Places children in a grid, filling each row before the next, during the vertical layout pass. It
 * settles the row and column counts from fitType and the child count, derives the cell size from
 * the rect, spacing and padding where FitX or FitY asks for it, then positions each gathered child
 * by its index. The results are written back into the same fields that hold the authored settings.
 */
#include "foundation/ui/FelexiableLayoutGroup.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(FelexiableLayoutGroup, engine::LayoutGroup, "FelexiableLayoutGroup");

void FelexiableLayoutGroup::CalculateLayoutInputVertical() {
    // Every child counts, inactive ones too; only the active ones are placed.
    const int n = static_cast<int>(transform()->childCount());
    // These three modes start from a square grid and turn on both fits: 7 children give ceil(2.65)
    // = 3 rows and 3 columns.
    if (fitType == FitType::Uniform || fitType == FitType::Width || fitType == FitType::Heigh) {
        FitX = true;
        FitY = true;
        float sqrRt = std::sqrt(static_cast<float>(n));
        rows = static_cast<int>(std::ceil(sqrRt));
        columns = static_cast<int>(std::ceil(sqrRt));
    }
    if (n == 0) return;
    // Keeps the column count and derives just enough rows: 5 children in Width mode start at 3 by
    // 3 and end with 3 columns and 2 rows.
    if (fitType == FitType::Width || fitType == FitType::FixedColum) {
        if (columns <= 0) return;
        rows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(columns)));
    }
    if (fitType == FitType::Heigh || fitType == FitType::FixedRow) {
        // In FixedRow mode rows is an authored value, so zero or less must stop here, before the
        // division.
        if (rows <= 0) return;
        columns = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(rows)));
    }
    if (rows <= 0 || columns <= 0) return;

    engine::Rect r = rectTransform()->rect();
    const float parentWidth = r.width, parentHeight = r.height;
    const float cols = static_cast<float>(columns), rws = static_cast<float>(rows);
    // Each term divided on its own, as the layout has always computed it.
    const float cellWidth = parentWidth / cols - 2.f * spacing.x / cols - static_cast<float>(padding.left) / cols -
                            static_cast<float>(padding.right) / cols;
    const float cellHeight = parentHeight / rws - 2.f * spacing.y / rws - static_cast<float>(padding.top) / rws -
                             static_cast<float>(padding.bottom) / rws;
    // With a fit flag off, the cellSize already in the field is used unchanged on that axis.
    if (FitX) cellSize.x = cellWidth;
    if (FitY) cellSize.y = cellHeight;

    for (size_t i = 0; i < rectChildren_.size(); ++i) {
        // Index 4 with 3 columns falls in row 1, column 1; with cells 100 wide, spacing 10 and
        // left padding 5, its x is 100 + 10 + 5 = 115.
        const int rowCount = static_cast<int>(i) / columns;
        const int columnCount = static_cast<int>(i) % columns;
        engine::RectTransform* item = rectChildren_[i];
        float xPos = cellSize.x * columnCount + spacing.x * columnCount + padding.left;
        float yPos = cellSize.y * rowCount + spacing.y * rowCount + padding.top;
        SetChildAlongAxis(item, 0, xPos, cellSize.x);
        SetChildAlongAxis(item, 1, yPos, cellSize.y);
    }
}

void FelexiableLayoutGroup::VisitFields(engine::FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("fitType", fitType);
    v.Field("rows", rows);
    v.Field("columns", columns);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("FitX", FitX);
    v.Field("FitY", FitY);
}
