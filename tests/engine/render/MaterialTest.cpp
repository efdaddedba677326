/*
 * Covers materials and the textures they name, from JSON file to the colour a renderer draws. The
 * fixture writes a small content folder with good, plain and malformed entries, and the tests load
 * them through Resources, which hands back the same object for the same path. That sharing is why
 * writes matter: a renderer draws the shared asset until its own material is asked for, and from
 * then on changes go to a private copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The signature and header chunk of a PNG of that size; enough for the size, never decoded.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The length is given explicitly here and for the later header bytes, because those contain
    // zero bytes, at which a string built from a plain literal would end.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // PNG stores its integers with the highest byte first, so the shifts run 24, 16, 8, 0: a width
    // of 1024 becomes the bytes 00 00 04 00.
    auto be = [&s](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    // Length of the chunk's data: four bytes of width, four of height and the five that follow, 13
    // together. The chunk name and checksum are not counted.
    be(13);
    s += "IHDR";
    be(w);
    be(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);  // the checksum is not read
    return s;
}

class MaterialTest : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        WriteContent("resources/Materials/Fur.json", R"({"shader": "Toon", "color": "#FF8000"})");
        WriteContent("resources/Materials/Plain.json", R"({"shader": "Unlit"})");
        // "colour" is deliberately not the field name "color"; the valid shader beside it lets a
        // test see what survives a bad field.
        WriteContent("resources/Materials/Broken.json", R"({"shader": "Toon", "colour": [1, 0, 0]})");
        WriteContent("resources/Materials/Wood.json",
                     R"({"shader": "Lit", "mainTexture": "@Textures/Wood", "mainTextureScale": [2, 3], "mainTextureOffset": [0.5, 0]})");
        WriteContent("resources/Textures/Wood.png", PngHeader(64, 32));
        WriteContent("resources/Textures/Wide.png", PngHeader(1024, 3));
        // Longer than a complete PNG header, so it is rejected for its signature and not for its
        // length.
        WriteContent("resources/Textures/Text.png", "not a picture, only a few words of text");
        // Eight bytes of signature, four of length, four of chunk name and four of width make 20,
        // so the cut falls just before the height.
        WriteContent("resources/Textures/Short.png", PngHeader(8, 8).substr(0, 20));
        WriteContent("resources/Textures/Name.txt", "no picture at all");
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
    // The green byte 80 in hexadecimal is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->color.g, 128.f / 255.f, 1e-3f);
    EXPECT_NEAR(m->color.b, 0.f, 1e-3f);
    // A second load must give the same pointer; renderers that name one material share one asset.
    EXPECT_EQ(Resources::Load<Material>("Materials/Fur"), m);
}

TEST_F(MaterialTest, ABrokenFileLeavesAPlainMaterialAndNamesTheFileAndField) {
    Material* m = Resources::Load<Material>("Materials/Broken");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->hasColor);
    // The file's shader is valid, yet it is not kept: one unknown field leaves the whole material
    // at its defaults, and the caller still gets an object instead of null.
    EXPECT_EQ(m->shader, "");
    EXPECT_TRUE(log().ContainsSubstring("Broken.json: colour: unknown field"));
}

TEST_F(MaterialTest, ARendererDrawsItsMaterialsColourWhenTheMaterialHasOne) {
    GameObject* go = GameObject::Create("Body");
    auto* mesh = go->AddComponent<MeshRenderer>();
    auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
    // Each renderer gets a colour whose red is 0, so a red of 1 further down can only have come
    // from the material.
    mesh->color = Color{0, 0, 1, 1};
    skinned->color = Color{0, 1, 0, 1};
    EXPECT_FLOAT_EQ(mesh->DrawColor().b, 1.f);
    skinned->SetSharedMaterial(Resources::Load<Material>("Materials/Fur"));
    EXPECT_FLOAT_EQ(skinned->DrawColor().r, 1.f);
    // A material without a colour must not override the renderer, so the blue set above shows
    // again.
    mesh->SetSharedMaterial(Resources::Load<Material>("Materials/Plain"));  // no colour of its own
    EXPECT_FLOAT_EQ(mesh->DrawColor().b, 1.f);
    // There is no such file, but the load still gives a material that can be assigned; having no
    // colour, it leaves the renderer's blue in place.
    mesh->SetSharedMaterial(Resources::Load<Material>("Materials/None"));  // a name only
    ASSERT_NE(mesh->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(mesh->DrawColor().b, 1.f);
}

TEST_F(MaterialTest, SkinnedAndPlainRenderersAreDistinctComponents) {
    GameObject* go = LoadOne(R"({"objects": [{"name": "Form", "components": [
        {"type": "SkinnedMeshRenderer", "primitive": "Capsule", "material": "@Materials/Fur"}]}]})");
    ASSERT_NE(go, nullptr);
    // The two renderer types must not answer for each other: a look-up for the plain one finds
    // nothing on an object that has the skinned one.
    EXPECT_EQ(go->GetComponent<MeshRenderer>(), nullptr);
    auto* r = go->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->primitive, PrimitiveType::Capsule);
    EXPECT_EQ(r->sharedMaterial()->shader, "Toon");
}

TEST_F(MaterialTest, APngGivesItsSizeFromItsHeaderAndABrokenOneReadsZeroWithItsFileNamed) {
    struct Case {
        const char* path;
        int width, height;
        const char* logged;  // a fragment of the error line, or null
    };
    const Case cases[] = {
        {"Textures/Wood", 64, 32, nullptr},
        {"Textures/Wide", 1024, 3, nullptr},
        {"Textures/Text", 0, 0, "Text.png': no PNG signature"},
        {"Textures/Short", 0, 0, "Short.png': too short for a PNG header"},
        {"Textures/Name", 0, 0, nullptr},  // not a PNG: a name only
    };
    // Sizes are read before the log is checked, so the checks hold whether the header is read at
    // load or on the first size query.
    for (const Case& c : cases) {
        Texture* t = Resources::Load<Texture>(c.path);
        ASSERT_NE(t, nullptr) << c.path << ": a texture stays usable by name";
        EXPECT_EQ(t->width(), c.width) << c.path;
        EXPECT_EQ(t->height(), c.height) << c.path;
        if (c.logged) { EXPECT_TRUE(log().ContainsSubstring(c.logged)) << c.path; }
    }
    // One error each for Text.png and Short.png; the text file that is not a PNG is no error,
    // although its size is zero too.
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 2);
}

TEST_F(MaterialTest, ARenderersOwnMaterialIsACopyThatLeavesTheSharedAssetAsItWas) {
    GameObject* go = LoadOne(R"({"objects": [{"name": "Crate", "components": [
        {"type": "MeshRenderer", "material": "@Materials/Wood"}]}]})");
    // A second object on the same asset, there to show that changes made through the first
    // renderer do not reach it.
    GameObject* other = LoadOne(R"({"objects": [{"name": "Other", "components": [
        {"type": "MeshRenderer", "material": "@Materials/Wood"}]}]})");
    auto* r = go->GetComponent<MeshRenderer>();
    Material* shared = Resources::Load<Material>("Materials/Wood");
    ASSERT_EQ(r->sharedMaterial(), shared);
    EXPECT_EQ(r->drawnMaterial(), shared) << "nothing copied before a write";

    // Asking for the material is what makes the copy, even with no write after it. Code that just
    // wants to look should use the shared or drawn material, which leaves the renderer on the
    // asset.
    Material* own = r->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(r->material(), own) << "one copy per renderer";
    EXPECT_EQ(own->name(), "Wood (Instance)");
    EXPECT_EQ(own->shader, "Lit");
    // The copy is separate but its texture is not: both materials refer to the same texture
    // object.
    EXPECT_EQ(own->mainTexture.Get(), shared->mainTexture.Get());
    EXPECT_EQ(own->GetTextureScale("_MainTex"), (Vector2{2, 3})) << "the copy starts with the asset's values";

    // Three kinds of property are written to the copy: the main texture's scale, the main colour
    // and a colour known by name. The checks on the shared asset below look at each of them.
    own->SetTextureScale("_MainTex", {7, 1});
    own->SetColor("_Color", Color{1, 0, 0, 1});
    own->SetColor("_TintColor", Color{0, 1, 0, 1});
    EXPECT_EQ(r->drawnMaterial(), own);
    EXPECT_EQ(own->mainTextureScale, (Vector2{7, 1})) << "\"_MainTex\" is the main texture";
    EXPECT_FLOAT_EQ(r->DrawColor().r, 1.f);
    EXPECT_EQ(shared->mainTextureScale, (Vector2{2, 3}));
    EXPECT_FALSE(shared->hasColor);
    EXPECT_FALSE(shared->HasColor(Material::PropertyToID("_TintColor")));
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->drawnMaterial(), shared) << "other renderers keep the asset";

    // Assigning a shared asset also discards the private copy with its changes, so a pointer kept
    // from the earlier call no longer stands for what the renderer draws.
    r->SetSharedMaterial(Resources::Load<Material>("Materials/Fur"));
    EXPECT_EQ(r->drawnMaterial()->name(), "Fur") << "a new shared asset drops the old copy";
}

TEST_F(MaterialTest, PropertiesAreKeptByNameAndIdWithDefaultsWhenUnset) {
    Material* m = Resources::Load<Material>("Materials/Plain");
    // An id stands for a name: asking again gives the same number, and another name gives a
    // different one. Ids and names can then be mixed freely, as the calls below do.
    const int tex = Material::PropertyToID("_NoiseTex");
    EXPECT_EQ(Material::PropertyToID("_NoiseTex"), tex);
    EXPECT_NE(Material::PropertyToID("_MainTex"), tex);
    EXPECT_EQ(Material::PropertyToID("_MainTex"), Material::MainTexId());
    // Reading an unset property is allowed and gives a neutral value: no texture, scale one,
    // offset zero, white.
    EXPECT_FALSE(m->HasTexture(tex));
    EXPECT_EQ(m->GetTexture(tex), nullptr);
    EXPECT_EQ(m->GetTextureScale(tex), Vector2::one());
    EXPECT_EQ(m->GetTextureOffset(tex), Vector2::zero());
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::white());
    Texture* wood = Resources::Load<Texture>("Textures/Wood");
    m->SetTexture(tex, wood);
    m->SetTextureOffset(tex, {0.25f, 0.5f});
    EXPECT_EQ(m->GetTexture("_NoiseTex"), wood);
    EXPECT_EQ(m->GetTextureOffset("_NoiseTex"), (Vector2{0.25f, 0.5f}));
    // Setting the offset leaves the scale at its default of one; the two are kept apart for the
    // same texture.
    EXPECT_EQ(m->GetTextureScale("_NoiseTex"), Vector2::one());
    EXPECT_EQ(m->mainTexture.Get(), nullptr) << "another texture leaves the main one";
    EXPECT_EQ(m->Clone()->GetTexture(tex), wood) << "copies carry every property";
}

}  // namespace
