/*
 * Gives the Halloween popup tests a running town and short helpers to drive it. SetUp loads the
 * scene, takes the three popups from GM_UI, switches to the Halloween mode and opens the display.
 * Break and Die then raise game events, while Shown, DisplayText, Countdown and Sent read back
 * what the popups did. The popup pointers are not owned here and stay null if an assertion stops
 * SetUp early.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/hub/GM_UI.h"
#include "screens/halloween/UI_Halloween_Gameplay.h"
#include "screens/halloween/UI_Halloween_Revive.h"
#include "screens/halloween/UI_Halloween_RewardPopup.h"
#include "tests/sdk/AdBridgeFixture.h"

namespace halloween_test {

// The shipped town with its Halloween popups listed by GM_UI, the display shown once (so it
// listens) and the game in the Halloween mode. The ad bridge is made by the tests that ask.
class HalloweenScreensTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        draws().Script(std::vector<int>(2000, 1));
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step(2);
        gm_ = GM::TryGetInstance();
        ASSERT_TRUE(gm_ && gm_->ui && gm_->action && gm_->gameplayMode);
        display_ = gm_->ui->GetUI<UI_Halloween_Gameplay>();
        revive_ = gm_->ui->GetUI<UI_Halloween_Revive>();
        reward_ = gm_->ui->GetUI<UI_Halloween_RewardPopup>();
        ASSERT_TRUE(display_ && revive_ && reward_);
        gm_->action->OnPlayerClickRevive.Add([this] { ++revives_; });
        // The mode comes first, since a switch into it resets the count; tests that leave the mode
        // and return use the same order.
        SetMode(EGameplayMode::Halloween);
        gm_->ui->OpenUI<UI_Halloween_Gameplay>();
        Step();
    }
    void TearDown() override {
        // Some tests pause time with a scale of 0, and one that stops early would otherwise carry
        // that pause into the teardown.
        engine::Time::SetTimeScale(1.f);
        AdBridgeTest::TearDown();
    }

    void Bridge(bool loaded = true) {
        MakeBridge();
        Step();
        if (loaded) StepSeconds(1.1f);
    }
    void SetMode(EGameplayMode m) { gm_->gameplayMode->SeteGameplayMode(m); }
    EGameplayMode Mode() const { return gm_->gameplayMode->eGameplayMode(); }
    // The item passed is null, so the count depends only on how often the event is raised.
    void Break(int items) {
        for (int i = 0; i < items; ++i) gm_->action->OnPlayerDestroyMapItem.Raise(nullptr);
    }
    void Die() { gm_->action->OnPlayerDie.Raise(); }
    // Counts over the whole log so far, so a test that loops must subtract an earlier reading.
    int Sent(const std::string& event) { return log().Count("[Pelmar3rdLib]==> LogEvent " + event + " <=="); }
    // Null counts as hidden, and so does an active object under an inactive parent.
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    std::string DisplayText() const { return engine::UITestDriver::TextOf(display_->_tmpProgress->gameObject()); }
    std::string Countdown() const { return engine::UITestDriver::TextOf(revive_->_tmpProgress->gameObject()); }
    engine::GameObject* Rewarded(const std::string& button) { return driver().Find("Rewarded(Clone)/Panel/" + button); }

    GM* gm_ = nullptr;
    UI_Halloween_Gameplay* display_ = nullptr;
    UI_Halloween_Revive* revive_ = nullptr;
    UI_Halloween_RewardPopup* reward_ = nullptr;
    int revives_ = 0;
};

}  // namespace halloween_test
