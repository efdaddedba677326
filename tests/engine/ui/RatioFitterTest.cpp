/*
 * Checks that the ratio fitter sizes a rectangle from its parent and its width-to-height ratio,
 * both when a setter is called and when the parent changes later. It also loads the fitter, a raw
 * image and a 2D box collider from content by their type names, and checks that a texture made in
 * code reports the size it was given.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::AspectRatioFitter;
using engine::Vector2;

class AspectRatioFitterTest : public ui_test::UiTest {};

TEST_F(AspectRatioFitterTest, FitsItsParentAtTheRatio) {
    struct Case {
        const char* name;
        AspectRatioFitter::AspectMode mode;
        float ratio;
        Vector2 size;  // of the fitted rectangle in a 400 x 200 parent
    };
    using M = AspectRatioFitter::AspectMode;
    // Ratio 4 is limited by the width: 400 / 4 = 100 high. Ratio 1 is limited by the height,
    // giving 200 x 200, while enveloping takes the larger side and gives 400 x 400. A zero ratio
    // or no mode leaves the child at its own 50 x 50.
    const Case cases[] = {
        {"wider than the parent", M::FitInParent, 4.f, {400, 100}},
        {"taller than the parent", M::FitInParent, 1.f, {200, 200}},
        {"the parent's own ratio", M::FitInParent, 2.f, {400, 200}},
        {"covering a wider parent", M::EnvelopeParent, 1.f, {400, 400}},
        {"no ratio", M::FitInParent, 0.f, {50, 50}},
        {"no mode", M::None, 3.f, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = MakeRect(root(), "Parent", {0, 0}, {400, 200});
        auto* child = MakeRect(parent, "Child", {30, 30}, {50, 50});
        auto* fitter = child->gameObject()->AddComponent<AspectRatioFitter>();
        fitter->SetAspectRatio(c.ratio);
        fitter->SetAspectMode(c.mode);
        // Read without a Step: the setters themselves must have applied the fit.
        EXPECT_NEAR(child->rect().width, c.size.x, 1e-3f);
        EXPECT_NEAR(child->rect().height, c.size.y, 1e-3f);
    }
}

TEST_F(AspectRatioFitterTest, FollowsItsParentsNewSize) {
    auto* parent = MakeRect(root(), "Parent", {0, 0}, {400, 200});
    auto* child = MakeRect(parent, "Child", {0, 0}, {50, 50});
    auto* fitter = child->gameObject()->AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(1200.f / 628.f);
    fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    parent->SetSizeDelta({1000, 1000});
    // Nothing is set on the fitter after the parent's resize, so it has to notice the new size
    // during this frame.
    Step();
    EXPECT_NEAR(child->rect().width, 1000.f, 1e-2f);
    // The ratio is about 1.91, so in a square parent the width is the limit and the height is
    // about 523.3.
    EXPECT_NEAR(child->rect().height, 1000.f * 628.f / 1200.f, 1e-2f);
}

TEST_F(AspectRatioFitterTest, ContentNamesTheNewPiecesAndTexturesMadeInCodeKeepTheirSize) {
    // Vectors are written as arrays and the mode by its name.
    engine::GameObject* go = LoadOne(R"({"objects": [{"name": "Entry", "components": [
        {"type": "RectTransform"}, {"type": "RawImage"}, {"type": "BoxCollider2D", "size": [3, 4], "offset": [1, 2]},
        {"type": "AspectRatioFitter", "aspectMode": "FitInParent", "aspectRatio": 1.5}]}]})");
    auto* box = go->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vector2{3, 4}));
    EXPECT_EQ(box->offset, (Vector2{1, 2}));
    EXPECT_FLOAT_EQ(go->GetComponent<AspectRatioFitter>()->aspectRatio(), 1.5f);
    engine::Texture made("picture", 1200, 628);
    auto* image = go->GetComponent<engine::RawImage>();
    // The image is given the texture's address, so the local must stay alive while the size is
    // read back through the image.
    image->SetTexture(&made);
    EXPECT_EQ(image->texture()->width(), 1200);
    EXPECT_EQ(image->texture()->height(), 628);
    EXPECT_EQ(made.name(), "picture");
}

}  // namespace
