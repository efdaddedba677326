#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MaterialTest : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        WriteContent("resources/Materials/Fur.json", R"({"shader": "Toon", "color": "#FF8000"})");
        WriteContent("resources/Materials/Plain.json", R"({"shader": "Unlit"})");
        WriteContent("resources/Materials/Broken.json", R"({"shader": "Toon", "colour": [1, 0, 0]})");
        WriteContent("resources/Materials/Wood.json",
                     R"({"shader": "Lit", "mainTexture": "@Textures/Wood", "mainTextureScale": [2, 3], "mainTextureOffset": [0.5, 0]})");
        WriteContent("resources/Textures/Wood.png", "not decoded until drawn");
    }
};

TEST_F(MaterialTest, AMainTextureWithScaleAndOffsetIsKeptByNameWithItsFileUnread) {
    Material* m = Resources::Load<Material>("Materials/Wood");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->mainTexture.Get(), nullptr);
    EXPECT_EQ(m->mainTexture->path(), "Textures/Wood");
    EXPECT_EQ(m->mainTexture->file().filename(), "Wood.png");
    EXPECT_EQ(m->mainTextureScale, (Vector2{2, 3}));
    EXPECT_EQ(m->mainTextureOffset, (Vector2{0.5f, 0}));
    EXPECT_FALSE(m->hasColor) << "the renderer's colour still tints the texture";
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error) + log().CountAtLevel(LogLevel::Warning), 0);
}

TEST_F(MaterialTest, AMaterialFileGivesItsShaderAndColour) {
    Material* m = Resources::Load<Material>("Materials/Fur");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "Fur");
    EXPECT_EQ(m->shader, "Toon");
    EXPECT_TRUE(m->hasColor);
    EXPECT_NEAR(m->color.r, 1.f, 1e-3f);
    EXPECT_NEAR(m->color.g, 128.f / 255.f, 1e-3f);
    EXPECT_NEAR(m->color.b, 0.f, 1e-3f);
    EXPECT_EQ(Resources::Load<Material>("Materials/Fur"), m);
}

TEST_F(MaterialTest, ABrokenFileLeavesAPlainMaterialAndNamesTheFileAndField) {
    Material* m = Resources::Load<Material>("Materials/Broken");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->hasColor);
    EXPECT_EQ(m->shader, "");
    EXPECT_TRUE(log().ContainsSubstring("Broken.json: colour: unknown field"));
}

TEST_F(MaterialTest, ARendererDrawsItsMaterialsColourWhenTheMaterialHasOne) {
    GameObject* go = GameObject::Create("Body");
    auto* mesh = go->AddComponent<MeshRenderer>();
    auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
    mesh->color = Color{0, 0, 1, 1};
    skinned->color = Color{0, 1, 0, 1};
    EXPECT_FLOAT_EQ(mesh->DrawColor().b, 1.f);
    skinned->material = Resources::Load<Material>("Materials/Fur");
    EXPECT_FLOAT_EQ(skinned->DrawColor().r, 1.f);
    mesh->material = Resources::Load<Material>("Materials/Plain");  // no colour of its own
    EXPECT_FLOAT_EQ(mesh->DrawColor().b, 1.f);
    mesh->material = Resources::Load<Material>("Materials/None");  // a name only
    ASSERT_NE(mesh->material.Get(), nullptr);
    EXPECT_FLOAT_EQ(mesh->DrawColor().b, 1.f);
}

TEST_F(MaterialTest, SkinnedAndPlainRenderersAreDistinctComponents) {
    GameObject* go = LoadOne(R"({"objects": [{"name": "Form", "components": [
        {"type": "SkinnedMeshRenderer", "primitive": "Capsule", "material": "@Materials/Fur"}]}]})");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<MeshRenderer>(), nullptr);
    auto* r = go->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->primitive, PrimitiveType::Capsule);
    EXPECT_EQ(r->material->shader, "Toon");
}

}  // namespace
