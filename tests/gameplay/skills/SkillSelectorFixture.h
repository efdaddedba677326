/*
 * Loads the town scene on top of the ad bridge fixture and gives tests short ways to reach the
 * selector, its buttons and the popups it leads to. The helpers look objects up afresh on each
 * call, apart from the selector itself, which SetUp finds once and keeps for the whole test.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/skills/SkillSelectedUI.h"
#include "screens/display/GamePlayUI.h"
#include "screens/rewards/CongratulationPopup.h"
#include "tests/sdk/AdBridgeFixture.h"

namespace skill_selector {

// The shipped town on a fresh install with its display open, and the ad bridge with the
// simulated units loaded; every simulated load and show succeeds unless a test scripts otherwise.
class SkillSelectorTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        // Scripted before the scene loads, so that draws made during loading already come from the
        // script.
        draws().Script(std::vector<int>(2000, 1));
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step(2);
        selector_ = engine::FindObjectOfType<SkillSelectedUI>();
        ASSERT_NE(selector_, nullptr);
    }
    void MakeLoadedBridge() {
        MakeBridge();
        Step();
        StepSeconds(1.1f);
    }

    SkillSelectedUI& selector() { return *selector_; }
    // This is the selector's own data object, so changes made through it are what the selector
    // displays.
    SkillData& skills() { return *selector_->skillData; }
    engine::GameObject* Child(const std::string& name) {
        return driver().Find("UIManager/Screens/GamePlayUI(Clone)/Controls/SkillSelector/" + name);
    }
    void ClickChild(const std::string& name) { driver().Click(Child(name)); }
    bool AdButtonShown() { return engine::UITestDriver::IsActive(selector_->skillBtnAds->gameObject()); }
    std::string Count() { return engine::UITestDriver::TextOf(selector_->amountText->gameObject()); }
    // Reads whether the image component is enabled, not whether its object is active.
    bool CastShown() { return selector_->skillImage->enabled(); }
    CongratulationPopup* OpenPopup() {
        UIManager* ui = UIManager::TryGetInstance();
        // The popup is fetched only once it is known to be open, so callers can treat null as "not
        // open".
        return ui && ui->IsOpened<CongratulationPopup>() ? ui->GetUI<CongratulationPopup>() : nullptr;
    }
    engine::GameObject* RewardedPanel(const std::string& button) { return driver().Find("Rewarded(Clone)/Panel/" + button); }

private:
    SkillSelectedUI* selector_ = nullptr;
};

}  // namespace skill_selector
