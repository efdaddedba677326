/*
 * Exercises a delayed show, which hides a button at once and activates it when the wait runs out,
 * in game time or in unscaled time. The fixture makes a popup whose plain behaviour owns the wait,
 * with the button as the popup's child.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/ui/DelayedShow.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Holder : public Behaviour {};
ENGINE_REGISTER_TYPE(Holder, Behaviour, "DelayedShowTest.Holder");

class DelayedShowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner_ = GameObject::Create("Popup");
        holder_ = owner_->AddComponent<Holder>();
        button_ = GameObject::Create("Decline");
        button_->transform()->SetParent(owner_->transform());
    }
    GameObject* owner_ = nullptr;
    Holder* holder_ = nullptr;
    GameObject* button_ = nullptr;
    DelayedShow show_;
};

TEST_F(DelayedShowTest, UnscaledDelaysRunWhileTheGameIsPaused) {
    Time::SetTimeScale(0.f);
    show_.Begin(*holder_, button_, 1.f, true);
    EXPECT_FALSE(button_->activeSelf());
    StepSeconds(1.05f);
    EXPECT_TRUE(button_->activeSelf());
    EXPECT_FALSE(show_.Pending());
}

TEST_F(DelayedShowTest, GameTimeDelaysHoldWhileTheGameIsPaused) {
    Time::SetTimeScale(0.f);
    show_.Begin(*holder_, button_, 1.f);
    StepSeconds(2.f);
    EXPECT_FALSE(button_->activeSelf());
    Time::SetTimeScale(1.f);
    StepSeconds(1.05f);
    EXPECT_TRUE(button_->activeSelf());
}

TEST_F(DelayedShowTest, CancelDropsThePendingShowAndABeginReplacesIt) {
    show_.Begin(*holder_, button_, 1.f);
    StepSeconds(0.5f);
    show_.Cancel();
    StepSeconds(1.f);
    EXPECT_FALSE(button_->activeSelf());
    show_.Begin(*holder_, button_, 1.f);
    StepSeconds(0.5f);
    show_.Begin(*holder_, button_, 1.f);
    // The first wait would have ended 0.5 s after the second Begin, so a button still hidden at
    // 0.9 s proves the restart; 0.15 s more makes 1.05 s, past the new delay.
    StepSeconds(0.9f);
    EXPECT_FALSE(button_->activeSelf()) << "the first wait was replaced";
    StepSeconds(0.15f);
    EXPECT_TRUE(button_->activeSelf());
}

TEST_F(DelayedShowTest, DeactivatingThePopupEndsTheWait) {
    show_.Begin(*holder_, button_, 1.f);
    // The popup is active again straight away, so the 1.5 s below would be long enough for a wait
    // that survived the switch.
    owner_->SetActive(false);
    owner_->SetActive(true);
    StepSeconds(1.5f);
    EXPECT_FALSE(button_->activeSelf());
    EXPECT_FALSE(show_.Pending());
}

}  // namespace
