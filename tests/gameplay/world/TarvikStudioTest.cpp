/*
 * Checks the level-of-detail cap that TarvikStudio puts on its shaders, and how the cap is read
 * back as fallback or normal. Caps from 1 to 199 count as fallback, and the second fixture covers
 * content that holds no such shaders.
 */
#include "engine/render/Shader.h"
#include "gameplay/world/TarvikStudio.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TarvikStudioTest : public testing_support::EngineTest {};

TEST_F(TarvikStudioTest, FallbackIsACapBetween1And199) {
    ASSERT_NE(Shader::Find("TarvikStudio/Standard"), nullptr);
    EXPECT_EQ(Shader::Find("TarvikStudio/Unknown"), nullptr);
    // The starting value, -1, sets no cap, which is why -1 is not fallback in the table either.
    EXPECT_EQ(Shader::Find("TarvikStudio/Standard")->maximumLOD, -1);
    const struct {
        int lod;
        bool fallback;
    } cases[] = {{0, false}, {1, true}, {199, true}, {200, false}, {-1, false}, {100, true}};
    for (auto c : cases) {
        TarvikStudio::SetShaderLOD(c.lod);
        EXPECT_EQ(TarvikStudio::IsFallbackShader(), c.fallback) << c.lod;
        // Read from another shader than the Standard one, to show that one call caps several.
        EXPECT_EQ(Shader::Find("TarvikStudio/Triplanar URP")->maximumLOD, c.lod);
    }
    TarvikStudio::SetNormalShader();
    // 200 is the lowest cap in the table that counts as normal.
    EXPECT_EQ(Shader::Find("TarvikStudio/Standard URP")->maximumLOD, 200);
    TarvikStudio::SetFallbackShader();
    EXPECT_TRUE(TarvikStudio::IsFallbackShader());
}

class NoShaders : public testing_support::ContentFolderTest {};

TEST_F(NoShaders, IsFallbackWarnsWithoutTheStandardShader) {
    TarvikStudio::SetFallbackShader();  // nothing to cap
    // Without the shader the answer is false, plus a warning.
    EXPECT_FALSE(TarvikStudio::IsFallbackShader());
    EXPECT_TRUE(log().Contains("TarvikStudio: Cannot find TarvikStudio/Standard"));
}

}  // namespace
