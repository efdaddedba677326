#pragma once
#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

// A grid that takes its rows, columns and cell size from the number of children.
class FelexiableLayoutGroup : public engine::LayoutGroup {
public:
    ENGINE_NESTED_ENUM(FitType, int, Uniform = 0, Width = 1, Heigh = 2, FixedRow = 3, FixedColum = 4)

    FitType fitType = FitType::Uniform;
    int rows = 0;
    int columns = 0;
    engine::Vector2 cellSize;
    engine::Vector2 spacing;
    bool FitX = false;
    bool FitY = false;

    // The whole grid is computed here, after the horizontal step gathered the children. An
    // empty group, or zero rows or columns, lays out nothing.
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    void VisitFields(engine::FieldVisitor& v) override;
};
