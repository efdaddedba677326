/*
 * Builds a running town with working simulated ads for the reward popup tests, and reads results
 * back from the log, the popups and the skill store. SetUp depends on its order: random draws are
 * scripted and the remote table is chosen before the scene loads, then the ad bridge is made, and
 * interstitials are armed once the remote fetch has finished. Ad requests and analytics are
 * measured by counting log lines, so a test can compare the counts before and after an action.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/data/SkillData.h"
#include "screens/ads/AdsManager.h"
#include "sdk/QUAV_Data.h"
#include "sdk/remote/FireBaseBridge.h"
#include "support/TownFixture.h"
#include "tests/sdk/AdBridgeFixture.h"

namespace rewards_test {

// The shipped town with the quiet remote table fetched (no pack offer, gift or early
// interstitial of its own over the popups), the ad bridge's simulated units loaded and
// interstitials armed; every raise of the skill-update event is recorded.
class RewardsTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        draws().Script(std::vector<int>(2000, 1));
        testing_support::UseQuietRemote(eng());
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step(2);
        MakeBridge();
        Step();
        StepSeconds(1.1f);
        auto* remote = engine::FindObjectOfType<QUAV::FireBaseBridge>();
        ASSERT_NE(remote, nullptr);
        // Waits at most 600 steps, so a fetch that never finishes fails the assertion below
        // instead of hanging the test.
        for (int i = 0; i < 600 && !remote->isFetchDOne(); ++i) Step();
        ASSERT_TRUE(remote->isFetchDOne());
        AdsManager::TryGetInstance()->canShowInterAds = true;
        skills_ = engine::Resources::Load<SkillData>("SkillData");
        ASSERT_NE(skills_, nullptr);
        auto* channel = engine::Resources::Load<engine::IntEventChannelSO>("Events/UpdateSkillInterfaceEvent");
        ASSERT_NE(channel, nullptr);
        channel->OnEventRaised.AddOwned(UIManager::TryGetInstance(), [this](int s) { raised_.push_back(s); });
    }

    static UIManager& ui() { return *UIManager::TryGetInstance(); }
    static void SetRemote(const std::string& key, const std::string& value) {
        QUAV::QUAV_Data::Shared()->FirebaseRemoteDatas.Set(key, value);
    }
    // The closing " <==" is part of the match, so an event whose name merely starts with this one
    // is not counted.
    int Sent(const std::string& event) { return log().Count("[Pelmar3rdLib]==> LogEvent " + event + " <=="); }
    int RewardAsks() { return log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"); }
    int InterAsks() { return log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Inter!"); }
    engine::GameObject* Rewarded(const std::string& button) { return driver().Find("Rewarded(Clone)/Panel/" + button); }
    // Answers an open simulated rewarded ad with its reward button, `times` times, then closes it.
    void WatchRewarded(int times = 1) {
        Step(2);
        for (int i = 0; i < times; ++i) driver().Click(Rewarded("Reward"));
        CloseRewarded();
    }
    void CloseRewarded() {
        // Find may return a hidden button, or none once the ad is gone, so the click is made only
        // on an active one.
        if (Rewarded("Close") && engine::UITestDriver::IsActive(Rewarded("Close"))) driver().Click(Rewarded("Close"));
        Step(2);
    }
    // Every skill's stored charges, in SkillType order.
    std::vector<int> Charges() const {
        std::vector<int> out;
        for (int i = 0; i < skills_->SkillCount(); ++i) out.push_back(skills_->GetCurrentSkillAmount(i));
        return out;
    }
    std::vector<int> ChargesPlus(std::vector<int> before, std::vector<std::pair<int, int>> added) const {
        // The snapshot is taken by value, so the caller's copy stays as it was. With {0, 0, 3} and
        // the pair (2, 1) the result is {0, 0, 4}; an index given twice adds up.
        for (auto [index, n] : added) before[static_cast<size_t>(index)] += n;
        return before;
    }
    static std::string SpriteOf(const engine::Image* image) {
        return image ? engine::UITestDriver::SpriteOf(image->gameObject()) : std::string();
    }

    SkillData* skills_ = nullptr;
    std::vector<int> raised_;
};

}  // namespace rewards_test
