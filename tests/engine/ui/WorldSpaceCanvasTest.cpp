#include "UiFixture.h"

using namespace engine;

namespace {

class WorldSpaceCanvasTest : public ui_test::UiTest {};

// A bar drawn in the scene over the screen's centre, on a canvas of higher order than the
// overlay: it keeps its authored rectangle and takes no click from the screen.
TEST_F(WorldSpaceCanvasTest, AWorldSpaceCanvasIsNotFittedAndTakesNoScreenPointer) {
    Image* under = MakeImage(root(), "Under", {0, 0}, {400, 400});
    GameObject* go = LoadOne(R"({"objects": [{"name": "Bar", "position": [960, 540, 0],
        "components": [{"type": "RectTransform", "sizeDelta": [2, 0.3]},
                       {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 10}, {"type": "Image"}]}]})");
    auto* rt = go->GetComponent<RectTransform>();
    auto* fill = go->GetComponent<Image>();
    Step(2);
    EXPECT_EQ(rt->sizeDelta(), (Vector2{2.f, 0.3f})) << "not fitted to the screen";
    EXPECT_EQ(rt->position(), (Vector3{960.f, 540.f, 0.f}));
    EXPECT_EQ(rt->localScale(), Vector3::one());
    for (const RaycastResult& hit : EventSystem::Current().RaycastAll({960.f, 540.f}))
        EXPECT_NE(hit.gameObject, fill->gameObject());
    EXPECT_EQ(EventSystem::Current().Raycast({960.f, 540.f}).gameObject, under->gameObject());
}

}  // namespace
