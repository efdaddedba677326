/*
 * Checks that money granted through ApplyEffectMoney stays pending for 2.5 s of game time before
 * it reaches the stored balance, and that it is credited at once when the wait is cut short. Most
 * tests compare the "Money" preference before and after on the shared town fixture. The teardown
 * test runs its own engine in an inner scope and reads the saved store once that engine is gone.
 */
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/data/MoneySystem.h"
#include "foundation/data/UserData.h"
#include "tests/screens/display/TownDisplayFixture.h"

using namespace engine;
using town_display::TownDisplayTest;

namespace {

class GamePlayUICoinsTest : public TownDisplayTest {
protected:
    static int StoredMoney() { return Prefs::GetInt("Money", 0); }
};

TEST_F(GamePlayUICoinsTest, TheStarEffectPrecedesTheCoinsByTwoAndAHalfSecondsOfGameTime) {
    const int before = StoredMoney();
    hud().ApplyEffectMoney(5);
    EXPECT_TRUE(Shown(hud().vfx_StarEXP));
    EXPECT_EQ(hud().PendingCoins(), 5);
    // The checks at 2.4 s and 2.55 s lie on either side of the 2.5 s wait.
    StepSeconds(2.4f);
    EXPECT_EQ(StoredMoney(), before);
    StepSeconds(0.15f);
    EXPECT_EQ(StoredMoney(), before + 5);
    EXPECT_EQ(MoneySystem::TryGetInstance()->GetCurrentMoneyAmount(), before + 5);
    EXPECT_FALSE(Shown(hud().vfx_StarEXP));
    EXPECT_EQ(hud().PendingCoins(), 0);
}

TEST_F(GamePlayUICoinsTest, PausedGameTimeHoldsTheCoinsAndOverlappingGrantsEachArriveAfterTheirOwnWait) {
    const int before = StoredMoney();
    Time::SetTimeScale(0.f);
    hud().ApplyEffectMoney(5);
    // Twice the wait passes here, yet none of it counts at scale zero.
    StepSeconds(5.f);
    EXPECT_EQ(StoredMoney(), before) << "the wait counts game time";
    Time::SetTimeScale(1.f);
    StepSeconds(1.f);
    // The first grant has 1 s of game time behind it, so the two end at 2.5 s and 3.5 s. They are
    // checked at 2.55 s and 3.55 s.
    hud().ApplyEffectMoney(7);
    StepSeconds(1.55f);
    EXPECT_EQ(StoredMoney(), before + 5);
    StepSeconds(1.f);
    EXPECT_EQ(StoredMoney(), before + 12);
}

// Each way the grant can be cut short credits the pending coins at once, and only once.
TEST_F(GamePlayUICoinsTest, PendingCoinsAreCreditedAtOnceWhenCutShortAndNeverTwice) {
    struct Case {
        const char* what;
        std::function<void(TownDisplayTest&)> cut;
    } cases[] = {
        {"going to the background", [](TownDisplayTest& t) { Engine::Current().SetApplicationPause(true); }},
        {"destroying the display",
         [](TownDisplayTest& t) {
             // One frame is stepped after the destroy call so that the balance is read with the
             // display gone.
             Object::Destroy(UIManager::TryGetInstance()->GetUI<GamePlayUI>()->gameObject());
             Engine::Current().StepFrames(1);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIManager& ui = *UIManager::TryGetInstance();
        GamePlayUI* display = ui.OpenUI_Immediately<GamePlayUI>();
        const int before = StoredMoney();
        display->ApplyEffectMoney(5);
        // The later grant puts two waits in flight, so the cut has to credit 5 + 3 = 8 together.
        StepSeconds(1.f);
        display->ApplyEffectMoney(3);
        c.cut(*this);
        EXPECT_EQ(StoredMoney(), before + 8);
        // Longer than the 1.5 s and 2.5 s left on the two waits, so either one still alive would
        // credit again.
        StepSeconds(3.f);
        EXPECT_EQ(StoredMoney(), before + 8) << "not again when the waits end";
        Engine::Current().SetApplicationPause(false);
    }
}

// Uses no fixture because the engine has to be destroyed inside the test body.
TEST(GamePlayUICoinsAtTeardown, TheEndOfARunCreditsThePendingCoins) {
    testing_support::TempFolder data;
    LogCapture log;
    Log::SetPrintLevel(LogLevel::Off);
    {
        EngineSettings settings;
        settings.dataFolder = data.path();
        Engine eng(settings);
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        eng.StepFrames(2);
        GamePlayUI* display = UIManager::TryGetInstance()->GetUI<GamePlayUI>();
        // The preference and the user data in memory both start at 40, so the two agree before the
        // grant.
        Prefs::SetInt("Money", 40);
        UserData::Ins()->money = 40;
        display->ApplyEffectMoney(5);
        // Still short of 2.5 s, so the 5 coins are pending when the engine's scope closes.
        eng.StepSeconds(1.f);
        EXPECT_EQ(Prefs::GetInt("Money"), 40);
    }
    PrefsStore store(data.path());
    EXPECT_EQ(store.GetInt("Money"), 45);
    EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 0);
}

}  // namespace
