/*
 * Looks up shaders by the names listed in shaders.json. One fixture writes a list with a wrong
 * entry and a duplicate, the other a value that is no list at all. The difference matters: a bad
 * entry costs just itself, while a bad list leaves nothing to find, and both are logged with the
 * file's path.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ShaderTest : public testing_support::ContentFolderTest {
protected:
    // The 7 stands in the middle so that finding "Toon/Flat" proves reading goes on after it.
    void Prepare() override { WriteContent("shaders.json", R"({"shaders": ["Toon/Lit", 7, "Toon/Flat", "Toon/Lit"]})"); }
};

TEST_F(ShaderTest, ListedNamesAreFoundWithoutALimitAndOthersAreNull) {
    Shader* lit = Shader::Find("Toon/Lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->name(), "Toon/Lit");
    EXPECT_EQ(lit->maximumLOD, -1);
    ASSERT_NE(Shader::Find("Toon/Flat"), nullptr);
    EXPECT_EQ(Shader::Find("Toon/Unlit"), nullptr);
    EXPECT_EQ(Shader::Find("toon/lit"), nullptr) << "names match exactly";
    lit->maximumLOD = 150;
    // The limit set through one pointer is seen through the next look-up, although the name is
    // listed twice.
    EXPECT_EQ(Shader::Find("Toon/Lit")->maximumLOD, 150) << "one shader per name";
    EXPECT_EQ(log().Count((contentDir() / "shaders.json").string() + ": shaders: expected a name, got 7"), 1);
    // Shaders and materials must agree on property ids, since an id taken from one is used with
    // the other.
    EXPECT_EQ(Shader::PropertyToID("_MainTex"), Material::MainTexId());
    EXPECT_EQ(Shader::PropertyToID("_TopTex"), Material::PropertyToID("_TopTex"));
    EXPECT_NE(Shader::PropertyToID("_TopTex"), Shader::PropertyToID("_NormalTopTex"));
}

class BrokenShaderList : public testing_support::ContentFolderTest {
protected:
    void Prepare() override { WriteContent("shaders.json", R"({"shaders": "Toon/Lit"})"); }
};

TEST_F(BrokenShaderList, IsLoggedWithItsFileAndFindsNothing) {
    EXPECT_EQ(Shader::Find("Toon/Lit"), nullptr);
    EXPECT_EQ(log().Count((contentDir() / "shaders.json").string() + ": shaders: expected a list of shader names"), 1);
}

}  // namespace
