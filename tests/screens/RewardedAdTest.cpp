/*
 * Checks when a rewarded ad pays out, first on the bare callback fed with hand-written answers,
 * then through full requests in the loaded town with clicks on the simulated ad. A request carries
 * a placement, a grant, whether the creative shortcut may be used, and an optional condition. The
 * callback limits a show to one grant, while the request adds the checks on owner and condition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "screens/RewardedAd.h"
#include "screens/ads/AdsManager.h"
#include "tests/sdk/AdBridgeFixture.h"

using QUAV::AdUnitState;
using engine::UITestDriver;

namespace {

// The grant hangs on the first Watched answer and not on the order around it: a second Watched
// adds nothing, and one that arrives after Closed still pays.
TEST(RewardedAd, OnlyTheFirstWatchedOfAShowGrants) {
    struct Case {
        const char* name;
        std::vector<AdUnitState> answers;
        int grants;
    };
    const Case cases[] = {
        {"refused", {AdUnitState::None}, 0},
        {"failed", {AdUnitState::PreOpen, AdUnitState::Interupt}, 0},
        {"closed early", {AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Closed}, 0},
        {"watched", {AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Watched, AdUnitState::Closed}, 1},
        {"watched again in the same show", {AdUnitState::Open, AdUnitState::Watched, AdUnitState::Watched, AdUnitState::Closed}, 1},
        {"closed before the watched answer", {AdUnitState::Open, AdUnitState::Closed, AdUnitState::Watched}, 1},
    };
    for (const Case& c : cases) {
        int grants = 0;
        QUAV::AdShowCallback show = RewardedAd::OncePerShow([&] { ++grants; });
        for (AdUnitState s : c.answers) show(0, s);
        EXPECT_EQ(grants, c.grants) << c.name;
    }
    // A new show grants again.
    int grants = 0;
    // The once-only memory belongs to each wrapped callback, so two shows with two Watched answers
    // each give 2 grants, not 1 or 4.
    for (int show = 0; show < 2; ++show) {
        QUAV::AdShowCallback cb = RewardedAd::OncePerShow([&] { ++grants; });
        cb(0, AdUnitState::Watched);
        cb(0, AdUnitState::Watched);
    }
    EXPECT_EQ(grants, 2);
}

}  // namespace

namespace {

// The shipped town with the ad bridge's simulated units loaded.
class RewardedRequestTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        draws().Script(std::vector<int>(2000, 1));
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step(2);
        MakeBridge();
        Step();
        StepSeconds(1.1f);
    }
    engine::GameObject* Rewarded(const std::string& button) { return driver().Find("Rewarded(Clone)/Panel/" + button); }
    // Counts every request logged so far, so tests compare it with an earlier reading instead of a
    // fixed number.
    int Asks() { return log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"); }
};

// The ad opens in all three cases, even with a failing condition, so neither check prevents the
// show; they decide the grant when the answer comes.
TEST_F(RewardedRequestTest, TheGrantNeedsItsOwnerAndConditionAtTheWatchedAnswer) {
    struct Case {
        const char* name;
        bool destroyOwner;
        bool condition;
        int grants;
    };
    const Case cases[] = {
        {"owner alive, condition holds", false, true, 1},
        {"condition fails", false, false, 0},
        {"owner gone", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = engine::GameObject::Create("Owner")->AddComponent<engine::Behaviour>();
        int grants = 0;
        const bool condition = c.condition;
        RewardedAd::Show(owner, {"Test placement", [&] { ++grants; }, false, [condition] { return condition; }});
        Step(2);
        // The owner goes after the request and before the reward click, so a check made only at
        // the request would wrongly grant.
        if (c.destroyOwner) {
            engine::Object::Destroy(owner->gameObject());
            Step();
        }
        ASSERT_NE(Rewarded("Reward"), nullptr);
        driver().Click(Rewarded("Reward"));
        Step(2);
        EXPECT_EQ(grants, c.grants);
        if (UITestDriver::IsActive(Rewarded("Close"))) driver().Click(Rewarded("Close"));
        StepSeconds(2.5f);
        // In the owner-gone case the pointer is already dead and must not be used again.
        if (!c.destroyOwner) engine::Object::Destroy(owner->gameObject());
    }
}

// The shortcut grants inside the call, before any step, and an empty condition does not block it.
// Without the caller's consent the same setting still asks for an ad, and the count stays at 1.
TEST_F(RewardedRequestTest, TheCreativeShortcutGrantsAtOnceOnlyWhereTheCallerAllowsIt) {
    AdsManager* ads = AdsManager::TryGetInstance();
    ASSERT_NE(ads, nullptr);
    ads->isCreative = true;
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<engine::Behaviour>();
    int grants = 0;
    const int asks = Asks();
    RewardedAd::Show(owner, {"Allowed", [&] { ++grants; }, true, {}});
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Asks(), asks) << "no ad";
    RewardedAd::Show(owner, {"Not allowed", [&] { ++grants; }, false, {}});
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(Asks(), asks + 1);
    // The setting lives on the shared manager, so it is put back.
    ads->isCreative = false;
}

}  // namespace
