/*
 * Builds small rows, columns and grids under the fixture's canvas and checks where the layout
 * groups put their children. Layout takes effect on a Step or on a forced rebuild, so positions
 * are read only after one of these. Results are compared through TopLeft, in the group's own
 * frame, which keeps the expected numbers independent of where the group sits on screen.
 */
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

class LayoutTest : public UiTest {
protected:
    // The child's top-left corner relative to the group's top-left, y downward.
    static Vector2 TopLeft(RectTransform* group, RectTransform* child) {
        // GetWorldCorners fills bottom-left, top-left, top-right, bottom-right, so index 1 is the
        // top-left. World y grows upward, hence the swapped subtraction for y.
        Vector3 g[4], c[4];
        group->GetWorldCorners(g);
        child->GetWorldCorners(c);
        return {c[1].x - g[1].x, g[1].y - c[1].y};
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithSpacingAndFollowsActivity) {
    auto* g = MakeRect(root(), "Row", {0, 0}, {500, 100});
    auto* row = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->padding.left = 10;
    row->SetSpacing(5);
    row->childForceExpandWidth = false;
    // Left edges add up as padding, widths and gaps: A at 10, B at 10 + 50 + 5 = 65, C at 65 + 70
    // + 5 = 140.
    auto* a = MakeRect(g, "A", {0, 0}, {50, 100});
    auto* b = MakeRect(g, "B", {0, 0}, {70, 100});
    auto* c = MakeRect(g, "C", {0, 0}, {30, 100});
    Step();
    EXPECT_EQ(TopLeft(g, a), (Vector2{10, 0}));
    EXPECT_EQ(TopLeft(g, b), (Vector2{65, 0}));
    EXPECT_EQ(TopLeft(g, c), (Vector2{140, 0}));
    // An inactive child takes neither width nor spacing, so C moves into B's place at 65.
    b->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(TopLeft(g, c), (Vector2{65, 0}));
    // Negative spacing is kept and makes children overlap: C starts at 32.38, inside A, which ends
    // at 60.
    row->SetSpacing(-27.62f);
    Step();
    EXPECT_NEAR(TopLeft(g, c).x, 10 + 50 - 27.62f, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupWithControlledExpandingChildren) {
    auto* g = MakeRect(root(), "Column", {0, 0}, {200, 300});
    auto* col = g->gameObject()->AddComponent<VerticalLayoutGroup>();
    col->childControlHeight = true;
    col->childControlWidth = true;
    col->padding = RectOffset{0, 0, 0, 0};
    auto* a = MakeRect(g, "A", {0, 0}, {10, 50});
    auto* b = MakeRect(g, "B", {0, 0}, {10, 50});
    // Rebuilds at once, so no Step is needed. The group controls the height and shares its 300
    // equally, 150 each, whatever the children's own 50 was.
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    EXPECT_NEAR(a->rect().height, 150.f, 1e-3f);
    EXPECT_NEAR(a->rect().width, 200.f, 1e-3f);
    EXPECT_EQ(TopLeft(g, b), (Vector2{0, 150}));
}

TEST_F(LayoutTest, GridPlacesCellsFromTheStartCorner) {
    struct Case {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        int children;
        std::vector<Vector2> expected;
    } cases[] = {
        {"two fixed columns", GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::UpperLeft, 3,
         {{0, 0}, {110, 0}, {0, 110}}},
        {"flexible fills the width", GridLayoutGroup::Constraint::Flexible, 0, GridLayoutGroup::Corner::UpperLeft, 4,
         {{0, 0}, {110, 0}, {220, 0}, {0, 110}}},
        {"two fixed rows", GridLayoutGroup::Constraint::FixedRowCount, 2, GridLayoutGroup::Corner::UpperLeft, 3,
         {{0, 0}, {110, 0}, {0, 110}}},
        {"from the upper right", GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::UpperRight, 2,
         {{110, 0}, {0, 0}}},
    };
    // A cell and its gap take 110. In the flexible case three cells need 320 of the 330 available,
    // so the fourth wraps. Two fixed rows with three children give two columns, filled row by row.
    // From the upper right, the first cell is at 110, the right end of the 210 wide block of
    // cells, not of the group.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* g = MakeRect(root(), "Grid", {0, 0}, {330, 400});
        auto* grid = g->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {10, 10};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < c.children; ++i) kids.push_back(MakeRect(g, "Cell", {0, 0}, {1, 1}));
        Step();
        for (int i = 0; i < c.children; ++i) {
            EXPECT_EQ(TopLeft(g, kids[i]), c.expected[i]) << i;
            EXPECT_NEAR(kids[i]->rect().width, 100.f, 1e-3f);
        }
        Object::Destroy(g->gameObject());
        Step();
    }
}

TEST_F(LayoutTest, ATextChangeInAChildRelaysTheGroup) {
    auto* g = MakeRect(root(), "Row", {0, 0}, {500, 100});
    auto* row = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    auto* a = MakeRect(g, "A", {0, 0}, {50, 100});
    auto* label = a->gameObject()->AddComponent<Text>();
    Step();
    // Moved by hand; the next text change makes the group place it again.
    a->SetAnchoredPosition({300, 0});
    Step();
    // After the first layout A is anchored to the group's left edge with a centred pivot, so 300 -
    // 25 = 275. The Step before this shows that a move alone does not trigger a new layout.
    EXPECT_NEAR(TopLeft(g, a).x, 275.f, 1e-3f);
    label->SetText("120");
    Step();
    EXPECT_NEAR(TopLeft(g, a).x, 0.f, 1e-3f);
}

}  // namespace
