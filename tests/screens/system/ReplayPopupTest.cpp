/*
 * Tests the replay offer on a small object tree loaded from JSON, without the town or the UI
 * manager. Opening shows the replay button at once and the decline button two seconds later, and
 * the tests check just before and just after that moment.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/UITestDriver.h"
#include "screens/system/ReplayPopup.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A fixture template: nothing in the game's content opens the replay offer.
constexpr const char* kReplay = R"({"objects": [
  {"id": "replay", "name": "ReplayPopup", "active": false, "layer": "UI",
   "components": [{"type": "RectTransform"}, {"type": "ReplayPopup", "replayBtn": "#replay.yes", "nothankBtn": "#replay.no"}],
   "children": [
     {"id": "replay.yes", "name": "ReplayButton", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "ButtonBase"}]},
     {"id": "replay.no", "name": "NoThanksButton", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "ButtonBase"}]}]}]})";

class ReplayPopupTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        popup_ = LoadOne(kReplay)->GetComponent<ReplayPopup>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use popup_
        // without checking it.
        ASSERT_NE(popup_, nullptr);
    }
    bool DeclineShown() const { return UITestDriver::IsActive(popup_->nothankBtn->gameObject()); }
    ReplayPopup* popup_ = nullptr;
};

TEST_F(ReplayPopupTest, TheDeclineButtonShowsTwoSecondsAfterOpening) {
    popup_->Open();
    EXPECT_TRUE(UITestDriver::IsActive(popup_->replayBtn->gameObject()));
    EXPECT_FALSE(DeclineShown());
    // 1.95 s and then 0.1 s put the checks at 1.95 s and 2.05 s, leaving room for whole frames on
    // both sides of the 2 s mark.
    StepSeconds(1.95f);
    EXPECT_FALSE(DeclineShown());
    StepSeconds(0.1f);
    EXPECT_TRUE(DeclineShown());
}

TEST_F(ReplayPopupTest, ACloseAndReopenWithinTheDelayKeepsItHiddenForTwoSecondsAfterTheReopening) {
    popup_->Open();
    StepSeconds(1.5f);
    popup_->gameObject()->SetActive(false);  // its own CloseDirectly does nothing
    popup_->Open();
    // This is 2.1 s after the first opening but 0.6 s after the second, so a timer left from the
    // first would show the button here.
    StepSeconds(0.6f);  // past the first opening's 2 s
    EXPECT_FALSE(DeclineShown());
    // 0.6 + 1.35 = 1.95 s since the reopening; the last 0.1 s crosses its own 2 s mark.
    StepSeconds(1.35f);
    EXPECT_FALSE(DeclineShown());
    StepSeconds(0.1f);
    EXPECT_TRUE(DeclineShown());
}

TEST_F(ReplayPopupTest, ItsHandlersAndCloseDirectlyDoNothing) {
    popup_->Open();
    popup_->CloseDirectly();
    popup_->CloseBtnWithScale();
    // Leaves time for a delayed close to show, not only an immediate one.
    StepSeconds(0.5f);
    EXPECT_TRUE(UITestDriver::IsActive(popup_->gameObject()));
}

}  // namespace
