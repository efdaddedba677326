/*
 * Checks texture animation on materials: property names, scrolling, flip-book frames, and the
 * handling of renderer slots. Most of the arithmetic is tested by calling the static Animate with
 * an entry, a material, a frame length and a time, so no scene or clock is involved. The entry
 * carries the state from call to call, its UV, frame and leftover time, while the material
 * receives the result. The slot tests use a real MeshRenderer instead.
 */
#include <cmath>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/world/TarvikStudioAnimateTexture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Entry = TarvikStudioAnimateTexture::AnimatedTexture;

// The index is cast straight to the enum, so this list has to keep the enum's order, and each name
// has to match to the letter.
TEST(AnimateTexture, PropertyNamesAreMadeFromTheMemberNames) {
    const char* expected[] = {"_MainTex",    "_SpecularTex", "_EmissiveTex", "_DetailTex",
                              "_LightmapTex", "_MatCapTex",   "_NormalTex",   "_Layer1Tex",
                              "_Layer2Tex",  "_Layer3Tex",   "_TransparencyMaskText", "_HeightColorsTex",
                              "_ShadowOverlayTex", "_TopTex", "_NormalTopTex"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(TarvikStudioAnimateTexture::GetTextureName(static_cast<TarvikStudioTexture>(i)), expected[i]) << i;
}

class AnimateTextureFrames : public testing_support::EngineTest {};

TEST_F(AnimateTextureFrames, ScrollWrapsKeepingTheSignAt1Or32AndFollowsTheSine) {
    Material m;
    const int id = Material::PropertyToID("_MainTex");
    Entry e;
    e.textureID = id;
    e.speed = {-3.f, 0.5f};
    e.currentUV = {-0.9f, 0.f};
    // -0.9 plus -3 * 0.1 gives -1.2, and dropping the whole part leaves -0.2. The y offset is 0.5
    // * 0.1 = 0.05.
    TarvikStudioAnimateTexture::Animate(e, m, 0.1f, 0.f);
    EXPECT_NEAR(e.currentUV.x, -0.2f, 1e-5f);  // -1.2 wraps to -0.2, not 0.8
    EXPECT_NEAR(m.GetTextureOffset(id).y, 0.05f, 1e-6f);
    e.isTriplanar = true;
    // Triplanar entries wrap at 32 instead of 1: -31.9 - 0.3 = -32.2, which leaves -0.2. The
    // tolerance is wider because floats are coarser near 32.
    e.currentUV = {-31.9f, 0.f};
    TarvikStudioAnimateTexture::Animate(e, m, 0.1f, 0.f);
    EXPECT_NEAR(e.currentUV.x, -0.2f, 1e-3f);  // -32.2 by 32
    e.isTriplanar = false;
    e.pingPong = true;
    e.frequency = 2.f;
    e.currentUV = {0.f, 0.f};
    // The sine scales the speed: time 0.25 * frequency 2 = 0.5, so y moves by 0.5 * sin(0.5) *
    // 0.1, about 0.024.
    TarvikStudioAnimateTexture::Animate(e, m, 0.1f, 0.25f);
    EXPECT_NEAR(e.currentUV.y, 0.5f * std::sin(0.5f) * 0.1f, 1e-6f);
}

TEST_F(AnimateTextureFrames, FlipBookSkipsFramesKeepsTheRestAndRunsWithoutScrolling) {
    Material m;
    const int id = Material::PropertyToID("_EmissiveTex");
    // Declared before the entry, so they outlive the references its frames hold.
    Texture a, b, c;
    Entry e;
    e.textureID = id;
    e.FPS = 10;
    e.frames = {Ref<Texture>(&a), Ref<Texture>(&b), Ref<Texture>(&c)};
    // At 10 FPS a frame lasts 0.1 seconds, so 0.25 advances two frames and carries 0.05 over.
    TarvikStudioAnimateTexture::Animate(e, m, 0.25f, 0.f);  // 2.5 frame lengths
    EXPECT_EQ(e.currentFrame, 2);
    EXPECT_NEAR(e.currentFrameTime, 0.05f, 1e-5f);
    EXPECT_EQ(m.GetTexture(id), &c);
    EXPECT_EQ(m.GetTextureOffset(id), Vector2(0, 0));  // speed (0, 0): no scroll
    // The carried 0.05 plus 0.06 passes 0.1 once, which wraps from frame 2, the last, back to 0.
    // Without the carried time the frame would not change.
    TarvikStudioAnimateTexture::Animate(e, m, 0.06f, 0.f);
    EXPECT_EQ(e.currentFrame, 0);
    EXPECT_EQ(m.GetTexture(id), &a);
}

TEST_F(AnimateTextureFrames, AnInvalidSlotIsLoggedOnceAndNeverAnimated) {
    auto* go = GameObject::Create("Sign");
    go->AddComponent<MeshRenderer>();
    auto* anim = go->AddComponent<TarvikStudioAnimateTexture>();
    Entry good;
    good.speed = {1.f, 0.f};
    Entry bad;
    // The bare renderer has no slot 3, so this entry is rejected; its textureID of -1 marks it as
    // not to be animated, while the good entry beside it keeps scrolling.
    bad.matIndex = 3;
    bad.speed = {1.f, 0.f};
    anim->texturesToAnimate = {good, bad};
    // Several frames, so that a message repeated per frame would show in the count.
    Step(5);
    EXPECT_EQ(log().Count("TarvikStudio: Invalid material index 3"), 1);
    EXPECT_EQ(anim->texturesToAnimate[1].textureID, -1);
    EXPECT_GT(anim->texturesToAnimate[0].currentUV.x, 0.f);
    EXPECT_GT(go->GetComponent<MeshRenderer>()->material()->GetTextureOffset("_MainTex").x, 0.f);
}

}  // namespace

namespace {

TEST_F(AnimateTextureFrames, RendererSlotsAreOwnCopiesWithEmptySlotsLeftNull) {
    GameObject* go = LoadOne(R"({"objects": [{"name": "Sign", "components": [{"type": "MeshRenderer",
        "materials": ["@Materials/Town_Concrete", null, "@Materials/Item_Wood"]}]}]})");
    auto* r = go->GetComponent<MeshRenderer>();
    // An empty slot keeps its place as null, so indices still match the material list. The filled
    // ones are the renderer's own copies, and changing one leaves the shared resource alone.
    std::vector<Material*> slots = r->materials();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], r->material());
    EXPECT_EQ(slots[1], nullptr);
    ASSERT_NE(slots[2], nullptr);
    EXPECT_NE(slots[2], Resources::Load<Material>("Materials/Item_Wood"));
    EXPECT_EQ(r->materials()[2], slots[2]);  // made once
}

}  // namespace
