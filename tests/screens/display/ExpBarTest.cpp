/*
 * Builds a small canvas with an experience bar from JSON and checks the fill width and level
 * labels that Set produces.
 */
#include "engine/ui/RectTransform.h"
#include "screens/display/ExpBar.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ExpBarTest : public testing_support::EngineTest {};

TEST_F(ExpBarTest, TheBarWidthIsTheFilledFractionWithinZeroAndOne) {
    // The bar is 400 by 40 while its fill starts at 0 by 10, so the height of 40 expected below
    // has to come from Set. The "#" values refer to the ids of the children.
    GameObject* root = LoadOne(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
        {"id": "bar", "name": "ExpBar",
         "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
                        {"type": "ExpBar", "progressBar": "#bar.fill", "currentLevelField": "#bar.current",
                         "nextLevelField": "#bar.next"}],
         "children": [
          {"id": "bar.fill", "name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 10]}]},
          {"id": "bar.current", "name": "Current", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"id": "bar.next", "name": "Next", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})");
    Step();
    auto* bar = root->GetComponentInChildren<ExpBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->barRect);
    // The value is (total - previous) / (next - previous), held within 0 and 1. A total of 15 in
    // 10..20 gives 5 / 10 = 0.5, a width of 200. Totals of 25 and 5 are cut to 1 and 0, and
    // 10..10, which has no span to divide by, counts as full.
    struct Case {
        int total, previous, next;
        float value;
    } cases[] = {{15, 10, 20, 0.5f}, {10, 10, 10, 1.f}, {25, 10, 20, 1.f}, {5, 10, 20, 0.f}, {10, 10, 20, 0.f}};
    for (const Case& c : cases) {
        bar->Set(AnimationCurve::Linear(0, 0, 1, 1), 3, c.total, c.previous, c.next);
        EXPECT_FLOAT_EQ(bar->value, c.value) << c.total << " in " << c.previous << ".." << c.next;
        EXPECT_FLOAT_EQ(bar->progressBar->width(), 400.f * c.value);
        EXPECT_FLOAT_EQ(bar->progressBar->height(), 40.f);
    }
    EXPECT_EQ(bar->currentLevelField->text(), "LVL 3");
    EXPECT_EQ(bar->nextLevelField->text(), "LVL 4");
}

}  // namespace
