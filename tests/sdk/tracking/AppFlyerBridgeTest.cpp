/*
 * Creates the attribution bridge in a test engine and follows what reaches the attribution
 * service. Two starts are told apart: the revenue module starts as soon as the bridge exists,
 * while the service itself starts from a client component once the engine steps. Tests vary where
 * that component comes from, whether a key is set and how many bridges there are. Where a key is
 * set, it must not turn up in any log line, call argument or journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/services/AttributionService.h"
#include "engine/services/ServiceJournal.h"
#include "sdk/QUAV_Data.h"
#include "sdk/tracking/AppFlyerBridge.h"
#include "support/EngineFixture.h"

using namespace QUAV;

namespace {

// Distinctive enough that the substring searches below cannot match other text by chance.
const std::string kKey = "dev-key-7f3a9c";

class AppFlyerBridgeTest : public testing_support::EngineTest {
protected:
    engine::AttributionService& attribution() { return eng().Module<engine::AttributionService>(); }
    // Only the call names, in journal order, so that tests can compare the whole sequence at once.
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (auto& c : attribution().Journal()) out.push_back(c.api);
        return out;
    }
    // Covers the three places where text could leave the service: the log, the recorded arguments
    // and the journal collected from the whole engine. Call it last in a test, as it sees only
    // what has happened so far.
    void ExpectKeyNowhere() {
        for (auto& line : log().Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        for (auto& c : attribution().Calls()) EXPECT_EQ(c.arguments.find(kKey), std::string::npos) << c.arguments;
        EXPECT_EQ(engine::ServiceJournal::Collect(eng()).dump().find(kKey), std::string::npos);
    }
};

TEST_F(AppFlyerBridgeTest, WithoutAPlacedComponentItAddsOneWithTheKeyAndStartsTheRevenueModule) {
    // Set before the object is loaded, because the client must already hold the key when the load
    // returns, ahead of any step.
    QUAV_Data::Shared()->AppFlyer_DevKey = kKey;
    engine::GameObject* go = LoadOne(R"({"objects": [{"id": "a", "name": "AppFlyerBridge",
                                         "components": [{"type": "QUAV.AppFlyerBridge"}]}]})");
    EXPECT_EQ(go->scene()->name(), "DontDestroyOnLoad");
    auto* client = go->GetComponent<engine::AttributionClient>();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->hasDevKey());
    EXPECT_EQ(Calls(), std::vector<std::string>{"AdRevenueStart"});
    Step();
    // The component starts the service when its scene starts.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"AdRevenueStart", "Start"}));
    ASSERT_EQ(attribution().Journal().size(), 2u);
    EXPECT_TRUE(attribution().Journal()[1].devKeySet);
    EXPECT_TRUE(attribution().hasDevKey());
    Step(3);
    // The extra steps would expose a component that starts the service again on later frames.
    EXPECT_EQ(attribution().starts(), 1);
    ExpectKeyNowhere();
}

TEST_F(AppFlyerBridgeTest, APlacedComponentIsKeptAndNoSecondIsAdded) {
    QUAV_Data::Shared()->AppFlyer_DevKey = kKey;
    // The placed client is inactive, so the bridge has to find it among inactive objects too, or
    // it would add a second one.
    LoadSnippet(R"({"objects": [{"id": "c", "name": "Attribution", "active": false,
                                 "components": [{"type": "AttributionClient"}]}]})");
    engine::GameObject* go = LoadOne(R"({"objects": [{"id": "a", "name": "AppFlyerBridge",
                                         "components": [{"type": "QUAV.AppFlyerBridge"}]}]})");
    EXPECT_EQ(go->GetComponent<engine::AttributionClient>(), nullptr);
    // Passing true includes inactive objects; without it the placed client would not be counted.
    EXPECT_EQ(engine::FindObjectsOfType<engine::AttributionClient>(true).size(), 1u);
    Step(2);
    // The placed one is inactive: nothing starts the service, the revenue module starts anyway.
    EXPECT_EQ(Calls(), std::vector<std::string>{"AdRevenueStart"});
    ExpectKeyNowhere();
}

TEST_F(AppFlyerBridgeTest, AnEmptyKeyIsJournaledAsNotSet) {
    QUAV_Data::Shared()->AppFlyer_DevKey.clear();
    engine::GameObject::Create("AppFlyerBridge")->AddComponent<AppFlyerBridge>();
    Step();
    // Asserted, since the next line reads entry 1, the service start.
    ASSERT_EQ(Calls(), (std::vector<std::string>{"AdRevenueStart", "Start"}));
    EXPECT_FALSE(attribution().Journal()[1].devKeySet);
    EXPECT_FALSE(attribution().hasDevKey());
}

TEST_F(AppFlyerBridgeTest, ASecondBridgeGoesAwayWithoutStartingAgain) {
    engine::GameObject::Create("AppFlyerBridge")->AddComponent<AppFlyerBridge>();
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<AppFlyerBridge>();
    // Checked before any step: the second bridge must not add a client even during the frame in
    // which it still exists.
    EXPECT_EQ(second->GetComponent<engine::AttributionClient>(), nullptr);
    Step(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"AdRevenueStart", "Start"}));
}

}  // namespace
