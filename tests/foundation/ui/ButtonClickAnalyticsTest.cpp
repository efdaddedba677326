/*
 * Clicks a game button through the UI driver and checks what reaches analytics. The fixture adds a
 * listener that notes how many bridge send lines the log holds at the moment it runs, so the order
 * of bridge and handler can be read from numbers afterwards. The events themselves are looked up
 * in the analytics service's journal after the bridge reports its fetch as done.
 */
#include <memory>
#include <string>

#include "engine/services/AnalyticsService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/ButtonBase.h"
#include "sdk/remote/FireBaseBridge.h"
#include "support/EngineFixture.h"
#include "tests/foundation/ui/ButtonOnCanvas.h"

using namespace engine;

namespace {

class ButtonClickAnalyticsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bridge_ = GameObject::Create("FireBaseBridge")->AddComponent<QUAV::FireBaseBridge>();
        driver_ = std::make_unique<UITestDriver>(eng());
        button_ = MakeButtonOnCanvas();
        // What had been handed to the analytics bridge when the handler ran.
        button_->AddListener([this] { sendsBeforeHandler_.push_back(log().Count(kSendLine)); }, false);
        Step();
    }
    void TearDown() override {
        // The driver was built on the engine, so it is released before the base teardown.
        driver_.reset();
        EngineTest::TearDown();
    }
    static constexpr const char* kSendLine = "[Pelmar3rdLib]==> LogEvent user_click <==";

    QUAV::FireBaseBridge* bridge_ = nullptr;
    std::unique_ptr<UITestDriver> driver_;
    ButtonBase* button_ = nullptr;
    std::vector<int> sendsBeforeHandler_;
};

TEST_F(ButtonClickAnalyticsTest, EveryClickHandsUserClickToTheBridgeBeforeTheHandlersRun) {
    driver_->Click(button_->gameObject());
    Step(5);
    driver_->Click(button_->gameObject());
    // The handler sees 1 at the first click and 2 at the second; a send made after the handlers
    // would give 0 and 1.
    EXPECT_EQ(sendsBeforeHandler_, (std::vector<int>{1, 2}));
    // The events themselves leave once the remote configuration has been fetched.
    for (int i = 0; i < 600 && !bridge_->isFetchDOne(); ++i) Step();
    // The wait above stops after 600 steps at the latest, so a fetch that never finishes cannot
    // hang the test.
    StepSeconds(1.5f);
    auto& analytics = eng().Module<AnalyticsService>();
    EXPECT_EQ(analytics.Count("user_click"), 2u);
    for (auto& e : analytics.Journal()) {
        EXPECT_EQ(e.name, "user_click");
        EXPECT_EQ(e.parameters, (std::vector<AnalyticsParameter>{AnalyticsParameter::String("value", "1")}));
    }
}

TEST_F(ButtonClickAnalyticsTest, ANonInteractableButtonSendsNothing) {
    button_->SetState(false);
    driver_->Click(button_->gameObject());
    EXPECT_EQ(log().Count(kSendLine), 0);
}

}  // namespace
