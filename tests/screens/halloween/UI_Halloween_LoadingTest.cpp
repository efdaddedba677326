/*
 * Follows the Halloween loading bar through two full runs. Opening the popup through GM_UI logs
 * the start and raises the start event; the bar then fills over 2 s, raises the done event, logs
 * the success and closes. The fixture writes both events into one list, so the test checks their
 * order as well as their number.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_UI.h"
#include "screens/halloween/UI_Halloween_Loading.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The loading bar of the town's Halloween entrance, shown through the GM_UI queue.
class UI_Halloween_LoadingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        GM* gm = GM::TryGetInstance();
        ASSERT_TRUE(gm && gm->ui && gm->action);
        ui_ = gm->ui.Get();
        gm->action->OnHalloweenLoadingStart.Add([this] { events_.push_back("start"); });
        gm->action->OnHalloweenLoadingDone.Add([this] { events_.push_back("done"); });
        loading_ = ui_->GetUI<UI_Halloween_Loading>();
        ASSERT_TRUE(loading_);
        // Cleared last, so that lines logged while the scene loaded are not counted.
        log().Clear();
    }
    std::string Text() const { return UITestDriver::TextOf(loading_->_tmpProgress->gameObject()); }
    bool Shown() const { return loading_->gameObject()->activeSelf(); }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    int Count(const std::string& line) {
        int n = 0;
        for (const LogLine& l : log().Lines()) n += l.text == line;
        return n;
    }

    GM_UI* ui_ = nullptr;
    UI_Halloween_Loading* loading_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(UI_Halloween_LoadingTest, TheBarRunsToAHundredThenAnnouncesTheEndAndCloses) {
    ASSERT_FALSE(Shown()) << "hidden in the town";
    ui_->OpenUI<UI_Halloween_Loading>();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Count("[Pelmar3rdLib]==> LogEvent halloween_log <=="), 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"start"}));
    EXPECT_EQ(Text(), "0%");
    EXPECT_FLOAT_EQ(loading_->_sliderProgress->value(), 0.f);
    // _fDuration is 2 s: after 0.99 s the value is just under half and the text truncates it.
    StepSeconds(59.f / 60.f);
    EXPECT_EQ(Text(), "49%");
    // The slider runs to 100 and keeps the fraction: 59 frames are 0.983 s, and 0.983 / 2 * 100 is
    // about 49.2.
    EXPECT_NEAR(loading_->_sliderProgress->value(), 49.2f, 0.1f);
    // This brings the run to about 1.88 s, just short of the end; the 0.2 s step below takes it to
    // 2.08 s.
    StepSeconds(0.9f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Count("[Pelmar3rdLib]==> LogEvent halloween_success <=="), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Text(), "100%");
    EXPECT_FALSE(Shown()) << "closed through GM_UI at the end";
    EXPECT_EQ(Count("[Pelmar3rdLib]==> LogEvent halloween_success <=="), 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "done"}));

    // Each showing starts from 0 again.
    ui_->OpenUI<UI_Halloween_Loading>();
    EXPECT_EQ(Text(), "0%");
    EXPECT_EQ(Count("[Pelmar3rdLib]==> LogEvent halloween_log <=="), 2);
    StepSeconds(2.1f);
    EXPECT_FALSE(Shown());
    // The list is never cleared between the runs, so the second pair follows the first.
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "done", "start", "done"}));
}

}  // namespace
