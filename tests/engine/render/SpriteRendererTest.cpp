/*
 * Verifies what a sprite renderer takes from its content and what it falls back to without a
 * picture. The first test goes the long way: a prefab in JSON is loaded and instantiated, and its
 * sprite, material and colour are read from the copy. The second adds the component in code and
 * leaves the picture out, then names one that does not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The signature and header chunk of a PNG of that size; enough for the size, never decoded.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Appends a number highest byte first, as PNG requires; the width of 200 is written as 00 00
    // 00 C8.
    auto be = [&s](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    be(13);
    s += "IHDR";
    be(w);
    be(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);
    return s;
}

class SpriteRendererTest : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        WriteContent("resources/Sprites/Shadow.png", PngHeader(200, 50));
        WriteContent("resources/Materials/Tint.json", R"({"shader": "Sprite", "color": [1, 0.5, 1, 0.5]})");
        WriteContent("resources/Props/Shadowed.json", R"({"object": {"name": "Shadowed", "components": [
            {"type": "SpriteRenderer", "sprite": "@Sprites/Shadow", "material": "@Materials/Tint", "color": [0, 0, 0, 0.8]}]}})");
    }
};

TEST_F(SpriteRendererTest, ContentGivesTheSpriteMaterialAndColourOnAQuadOfThePicturesSize) {
    // The loaded object is the prefab; the checks are made on an instance, so they also show that
    // the sprite and material references survive the copying.
    GameObject* made = GameObject::Instantiate(Resources::Load<GameObject>("Props/Shadowed"));
    ASSERT_NE(made, nullptr);
    auto* sr = made->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    // Looking up the base type must find the sprite renderer, so code that handles renderers in
    // general reaches sprites too.
    EXPECT_EQ(made->GetComponent<Renderer>(), sr) << "a renderer like the others";
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite->path(), "Sprites/Shadow");
    ASSERT_NE(sr->sharedMaterial(), nullptr);
    EXPECT_EQ(sr->sharedMaterial()->name(), "Tint");
    EXPECT_EQ(sr->primitive, PrimitiveType::Quad);
    // 200 / 100 = 2 wide and 50 / 100 = 0.5 high.
    EXPECT_EQ(sr->spriteSize(), (Vector2{2.f, 0.5f})) << "100 pixels to the unit";
    const Color c = sr->SpriteColor();
    EXPECT_FLOAT_EQ(c.r, 0.f);
    // 0.8 * 0.5 = 0.4. Here the two colours are multiplied channel by channel, so black stays
    // black under the tint.
    EXPECT_FLOAT_EQ(c.a, 0.4f) << "its colour times the material's";
}

TEST_F(SpriteRendererTest, WithoutASpriteOrItsSizeItIsOneUnitSquareInItsOwnColour) {
    auto* sr = GameObject::Create("Bare")->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(sr->sprite);
    EXPECT_EQ(sr->spriteSize(), (Vector2{1.f, 1.f}));
    sr->color = Color{0.2f, 0.4f, 0.6f, 1.f};
    EXPECT_FLOAT_EQ(sr->SpriteColor().g, 0.4f);
    // The picture has no file and so no size, and the quad keeps its one-unit square instead of
    // shrinking to nothing.
    sr->sprite = Resources::Load<Sprite>("Sprites/NoSuchPicture");
    EXPECT_EQ(sr->spriteSize(), (Vector2{1.f, 1.f}));
}

}  // namespace
