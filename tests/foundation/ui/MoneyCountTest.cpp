/*
 * Checks the money label against a real wallet: both are given the same event channel, so a change
 * made through the wallet reaches the counter without a direct call. Covered are the layout
 * spacing for different balances, a counter with no layout group, the timed count from the stored
 * FakeMoney value up to the balance, and the label's scale pulse. Balances are set before the
 * counter is made, so it starts from a known amount.
 */
#include "engine/content/Resources.h"
#include "engine/events/VoidEventChannelSO.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/MoneyCount.h"
#include "foundation/data/MoneySystem.h"
#include "foundation/data/UserData.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MoneyCountTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        event_ = Resources::Load<VoidEventChannelSO>("Events/OnMoneyChange");
        // A fatal failure here also keeps the test body from running, so no test works with a null
        // channel.
        ASSERT_NE(event_, nullptr);
        auto* walletGo = GameObject::Create("MoneySystem");
        wallet_ = walletGo->AddComponent<MoneySystem>();
        wallet_->OnMoneyChange = event_;
    }
    MoneyCount* MakeCounter(bool withLayout) {
        auto* go = GameObject::Create("Coins");
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>();
        if (withLayout) go->AddComponent<HorizontalLayoutGroup>();
        auto* label = GameObject::Create("Amount");
        label->AddComponent<RectTransform>()->SetParent(go->transform(), false);
        auto* text = label->AddComponent<Text>();
        // The object is inactive while the component is added, so the label and channel are
        // assigned before it is first enabled.
        go->SetActive(false);
        auto* c = go->AddComponent<MoneyCount>();
        c->moneyText = text;
        c->OnMoneyChange = event_;
        go->SetActive(true);
        Step();
        return c;
    }
    void SetBalance(int coins) {
        UserData::Ins()->money = coins;
        Prefs::SetInt("Money", coins);
    }
    VoidEventChannelSO* event_ = nullptr;
    MoneySystem* wallet_ = nullptr;
};

TEST_F(MoneyCountTest, SpacingFollowsTheBalance) {
    SetBalance(120);
    MoneyCount* c = MakeCounter(true);
    // This name hides the fixture's Step(), hence the this-> below. The balance runs 120, 70, 150,
    // 99: the three-digit amounts expect the tight spacing, the two-digit ones zero.
    struct Step {
        int spend;
        float spacing;
    } steps[] = {{0, -27.62f}, {-50, 0.f}, {80, -27.62f}, {-51, 0.f}};
    for (auto& s : steps) {
        if (s.spend) wallet_->AddMoney(s.spend, false);
        this->Step();
        EXPECT_NEAR(c->layoutGroup->spacing(), s.spacing, 1e-4f) << UserData::Ins()->money;
    }
}

TEST_F(MoneyCountTest, ACounterWithoutLayoutGroupJustCounts) {
    SetBalance(500);
    MoneyCount* c = MakeCounter(false);
    Step(3);
    EXPECT_EQ(c->layoutGroup.Get(), nullptr);
    EXPECT_EQ(c->moneyText->text(), "500");
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST_F(MoneyCountTest, CountUpRunsFromFakeMoneyToTheBalanceAndStoresItAtTheEnd) {
    SetBalance(100);
    Prefs::SetInt("FakeMoney", 40);
    MoneyCount* c = MakeCounter(true);
    wallet_->AddMoney(60, false);  // balance 160
    EXPECT_EQ(c->moneyText->text(), "40");
    EXPECT_TRUE(c->m_IsEatMoneyEffectPlaying);
    // Half a second in, the label is between 40 and 160 while the stored value is still 40; at 1.1
    // s both have reached 160.
    StepSeconds(0.5f);
    int mid = std::stoi(c->moneyText->text());
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 160);
    EXPECT_EQ(Prefs::GetInt("FakeMoney", 0), 40);
    StepSeconds(0.6f);
    EXPECT_EQ(c->moneyText->text(), "160");
    EXPECT_EQ(Prefs::GetInt("FakeMoney", 0), 160);
    EXPECT_FALSE(c->m_IsEatMoneyEffectPlaying);
}

TEST_F(MoneyCountTest, TheLabelPulsesWhileTheTextChangesThenRests) {
    SetBalance(10);
    MoneyCount* c = MakeCounter(true);
    wallet_->AddMoney(5, false);
    Transform* label = c->moneyText->transform();
    float peak = 1.f;
    for (int i = 0; i < 90; ++i) {
        Step();
        // The largest scale over 90 frames is kept, so the test does not depend on which frame
        // holds the peak.
        peak = std::max(peak, label->localScale().x);
    }
    EXPECT_NEAR(peak, 1.2f, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_EQ(label->localScale(), Vector3::one());
}

}  // namespace
