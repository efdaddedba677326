/*
 * Pins down how a line renderer stores its points and how it turns them into what is drawn. One
 * test builds the component in code and changes the point list step by step, each check relying on
 * the state the earlier calls left. The other loads it from JSON, reads a local point back in
 * world space, then separates the line's own material from the shared asset before cloning the
 * object.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LineRendererTest : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        WriteContent("resources/Materials/Beam.json", R"({"shader": "Additive", "mainTextureScale": [1, 1]})");
    }
};

TEST_F(LineRendererTest, AddedAtRunTimeItKeepsPointsWidthsColoursAndOrder) {
    GameObject* go = GameObject::Create("Beam");
    auto* line = go->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 1, 0});
    line->SetPosition(2, {0, 1, 10});
    // A new line has two points, the second at forward; growing the list to three must leave that
    // one alone.
    EXPECT_EQ(line->GetPosition(1), Vector3::forward()) << "the points kept";
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), Vector3::zero()) << "a new point starts at the origin";
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), (Vector3{0, 1, 10}));
    line->startWidth = 0.1f;
    line->endWidth = 0.5f;
    line->startColor = Color{1, 0, 0, 1};
    line->endColor = Color{0, 0, 1, 1};
    line->sortingOrder = 5;
    // Halfway between the two widths: 0.1 + (0.5 - 0.1) * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.3f);
    EXPECT_EQ(line->ColorAt(1.f), line->endColor);
    // With three points the last valid index is 2, so this write is dropped and logged, while the
    // out-of-range read below yields zero.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(-1), Vector3::zero());
    EXPECT_TRUE(log().ContainsSubstring("LineRenderer 'Beam': SetPosition index 3 is outside 0..2"));
    EXPECT_EQ(line->positionCount(), 3) << "a bad index changes nothing";
    // A negative count is treated as zero, leaving an empty line.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineRendererTest, ContentGivesItsFieldsAndLocalPointsFollowTheObject) {
    GameObject* go = LoadOne(R"({"objects": [{"name": "Laser", "position": [2, 0, 0], "rotation": [0, 90, 0],
        "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 3]], "useWorldSpace": false,
          "startWidth": 0.2, "endWidth": 0.2, "sortingOrder": 2, "material": "@Materials/Beam"}]}]})");
    auto* line = go->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->sortingOrder, 2);
    EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
    const Vector3 end = line->GetWorldPosition(1);
    // The yaw of 90 degrees turns local (0, 0, 3) into (3, 0, 0), and the object's position adds 2
    // to x, giving 5.
    EXPECT_NEAR(end.x, 5.f, 1e-4f);
    EXPECT_NEAR(end.z, 0.f, 1e-4f);
    Material* shared = Resources::Load<Material>("Materials/Beam");
    EXPECT_EQ(line->sharedMaterial(), shared);
    line->material()->SetTextureScale("_MainTex", {40, 1});
    EXPECT_EQ(line->drawnMaterial()->mainTextureScale, (Vector2{40, 1}));
    EXPECT_EQ(shared->mainTextureScale, Vector2::one()) << "the line's copy leaves the asset";
    // Cloned after the line got its own material, so the last check shows that this copy is not
    // carried over.
    GameObject* copy = GameObject::Instantiate(go);
    EXPECT_EQ(copy->GetComponent<LineRenderer>()->positions(), line->positions());
    EXPECT_EQ(copy->GetComponent<LineRenderer>()->drawnMaterial(), shared) << "a copy starts from the asset";
}

}  // namespace
