/*
 * Opens the fade panel through the UIManager of BaseScene and samples its alpha as time is
 * stepped. The steps add up from the opening: alpha climbs to 1 in the first second, returns to 0
 * in the next, and the panel then closes itself.
 */
#include "engine/scene/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/system/LoadingSceneDipToBlack.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LoadingSceneDipToBlackTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        ui_ = UIManager::TryGetInstance();
        ASSERT_TRUE(ui_);
    }
    UIManager* ui_ = nullptr;
};

TEST_F(LoadingSceneDipToBlackTest, FadesToBlackOverItsFadeInAndBackOverItsFadeOutThenCloses) {
    LoadingSceneDipToBlack* dip = ui_->OpenUI_Immediately<LoadingSceneDipToBlack>();
    ASSERT_TRUE(dip && dip->canvasGroup);
    EXPECT_FLOAT_EQ(dip->GetTimeDipIn(), 1.f);
    EXPECT_EQ(dip->GetTimeDipInConvertSecond(), 1000);
    EXPECT_TRUE(ui_->IsOpened<LoadingSceneDipToBlack>());
    EXPECT_FLOAT_EQ(dip->canvasGroup->alpha(), 0.f);
    StepSeconds(0.5f);
    EXPECT_NEAR(dip->canvasGroup->alpha(), 0.5f, 0.03f) << "a linear fade";
    StepSeconds(0.5f);
    EXPECT_NEAR(dip->canvasGroup->alpha(), 1.f, 0.03f) << "black after timeDipIn";
    EXPECT_TRUE(ui_->IsOpened<LoadingSceneDipToBlack>());
    StepSeconds(0.5f);
    EXPECT_NEAR(dip->canvasGroup->alpha(), 0.5f, 0.03f);
    // Slightly over half a second, 2.05 in total, so that the last frame of the fade has surely
    // passed.
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(dip->canvasGroup->alpha(), 0.f) << "clear after both fades";
    EXPECT_FALSE(ui_->IsOpened<LoadingSceneDipToBlack>()) << "and closed";
}

TEST_F(LoadingSceneDipToBlackTest, ACloseMidFadeLeavesItClearAndAReopenFadesAfresh) {
    LoadingSceneDipToBlack* dip = ui_->OpenUI_Immediately<LoadingSceneDipToBlack>();
    // Alpha is near 0.8 here, so the 0 below comes from the close and not from a finished fade.
    StepSeconds(0.8f);
    dip->CloseDirectly();
    EXPECT_FLOAT_EQ(dip->canvasGroup->alpha(), 0.f);
    EXPECT_FALSE(ui_->IsOpened<LoadingSceneDipToBlack>());
    ui_->OpenUI_Immediately<LoadingSceneDipToBlack>();
    // Halfway through the fade out. A fade continued from 0.8 seconds would already have ended by
    // now.
    StepSeconds(1.5f);
    EXPECT_NEAR(dip->canvasGroup->alpha(), 0.5f, 0.03f);
    EXPECT_TRUE(ui_->IsOpened<LoadingSceneDipToBlack>());
    StepSeconds(0.6f);
    EXPECT_FALSE(ui_->IsOpened<LoadingSceneDipToBlack>());
}

}  // namespace
