#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"
#include "gameplay/input/InputReader.h"
#include "sdk/remote/FireBaseBridge.h"
#include "support/EngineFixture.h"

using namespace engine;
using GameInputSpace::InputReader;

namespace {

// With the real analytics bridge: each button press hands "user_click" to the bridge before
// the reader raises its event.
class InputReaderAnalyticsTest : public testing_support::EngineTest {
protected:
    static constexpr const char* kSendLine = "[Pelmar3rdLib]==> LogEvent user_click <==";
};

TEST_F(InputReaderAnalyticsTest, AButtonPressSendsUserClickBeforeItsEvent) {
    auto* bridge = GameObject::Create("FireBaseBridge")->AddComponent<QUAV::FireBaseBridge>();
    auto* reader = DataAsset::CreateInstance<InputReader>();
    std::vector<std::pair<std::string, int>> raised;  // event, sends handed over when it was raised
    reader->FireEvent.Add([&] { raised.emplace_back("Fire", log().Count(kSendLine)); });
    reader->JumpEvent.Add([&] { raised.emplace_back("Jump", log().Count(kSendLine)); });
    auto press = [&](KeyCode k) {
        input().SetKey(k, true);
        Step();
        input().SetKey(k, false);
        Step();
    };
    press(KeyCode::J);
    press(KeyCode::Space);
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, int>>{{"Fire", 1}, {"Jump", 2}}));
    for (int i = 0; i < 600 && !bridge->isFetchDOne(); ++i) Step();
    StepSeconds(1.5f);
    EXPECT_EQ(eng().Module<AnalyticsService>().Count("user_click"), 2u);
}

}  // namespace
