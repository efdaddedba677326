/*
 * Tests the offer that replaces the display when the cat dies in the Halloween mode. Two clocks
 * run in it: a 10 s countdown in game time, and a 3 s unscaled delay before the decline button
 * shows. A watched ad brings the display back with its count; a decline or the end of the
 * countdown logs the loss and switches to the Normal mode. The parameterised test also answers the
 * ad after the offer has ended, which must change nothing.
 */
#include <ostream>
#include <string>

#include "screens/halloween/HalloweenScreensFixture.h"

namespace halloween_test {
namespace {

class ReviveOfferTest : public HalloweenScreensTest {
protected:
    // The cat caught in the Halloween world: the display hands over to the offer.
    void Catch() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        Die();
        ASSERT_TRUE(Shown(revive_));
    }
    // Past the scale-in, so its buttons can be pressed.
    void CatchAndWait() {
        Catch();
        // This wait also uses up half a second of the countdown and of the decline's delay.
        StepSeconds(0.5f);
    }
    bool DeclineShown() const { return Shown(revive_->_btnNoThanks.Get()); }
};

TEST_F(ReviveOfferTest, TheCountdownShowsWholeSecondsAndItsEndSendsTheCatHome) {
    Catch();
    EXPECT_EQ(Countdown(), "10");
    EXPECT_FLOAT_EQ(revive_->_imgCircleProgressOut->fillAmount(), 1.f);
    // The half second puts each reading mid-second, away from rounding edges: 9.5 s left shows 9,
    // 8.5 s shows 8, and 0.5 s shows 0.
    StepSeconds(0.5f);
    for (int left = 9; left >= 0; --left) {
        EXPECT_EQ(Countdown(), std::to_string(left));
        if (left == 5) {
            EXPECT_NEAR(revive_->_imgCircleProgressOut->fillAmount(), 0.55f, 0.02f) << "4.5 s of 10";
        }
        // No step follows the last reading, so the loop ends with 0.5 s left and the 0.55 s step
        // below crosses the end.
        if (left > 0) StepSeconds(1.f);
    }
    EXPECT_TRUE(Shown(revive_)) << "half a second is left";
    EXPECT_EQ(Sent("halloween_lose"), 0);
    StepSeconds(0.55f);
    EXPECT_EQ(Countdown(), "0");
    EXPECT_EQ(Sent("halloween_lose"), 1);
    EXPECT_FALSE(Shown(revive_)) << "closed without any tap";
    EXPECT_EQ(Mode(), EGameplayMode::Normal) << "on the way home";
    EXPECT_EQ(revives_, 0);
}

TEST_F(ReviveOfferTest, TheDeclineShowsAfterItsOwnUnscaledDelayAtEachOpening) {
    // A scale of 0 stops the countdown but not the decline's delay, which tells the two clocks
    // apart.
    engine::Time::SetTimeScale(0.f);
    Catch();
    EXPECT_FALSE(DeclineShown());
    StepSeconds(2.9f);
    EXPECT_FALSE(DeclineShown());
    EXPECT_EQ(Countdown(), "10") << "the countdown runs in game time";
    StepSeconds(0.2f);
    EXPECT_TRUE(DeclineShown());

    // A close and a reopen within the delay: the earlier opening's show is gone.
    gm_->ui->CloseUI<UI_Halloween_Revive>();
    gm_->ui->OpenUI<UI_Halloween_Revive>();
    EXPECT_FALSE(DeclineShown()) << "each opening hides it again";
    StepSeconds(2.f);
    gm_->ui->CloseUI<UI_Halloween_Revive>();
    gm_->ui->OpenUI<UI_Halloween_Revive>();
    // Had the first opening's delay lived on, it would have shown the button 1 s into the second
    // opening.
    StepSeconds(1.5f);
    EXPECT_FALSE(DeclineShown()) << "3.5 s after the first of the two openings, 1.5 s after this one";
    StepSeconds(1.6f);
    EXPECT_TRUE(DeclineShown());

    engine::Time::SetTimeScale(1.f);
    // Time runs again, long enough for the scale-in to end as in CatchAndWait, before the button
    // is clicked.
    StepSeconds(0.5f);
    driver().Click(revive_->_btnNoThanks->gameObject());
    EXPECT_EQ(Sent("halloween_lose"), 1);
    EXPECT_FALSE(Shown(revive_));
    EXPECT_EQ(Mode(), EGameplayMode::Normal);
    // Longer than the whole countdown, so one still running would log a second loss.
    StepSeconds(11.f);
    EXPECT_EQ(Sent("halloween_lose"), 1) << "the countdown was stopped";
}

// Each answer to the rewarded request; only a Watched while the offer is open revives, once.
struct ReviveCase {
    const char* name;
    bool adLoaded;
    const char* answer;  // the rewarded panel's buttons clicked, "" for none
    const char* before;  // "timeout" or "decline" before the answer; "" for none
    bool revives;
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const ReviveCase& c, std::ostream* os) { *os << c.name; }

class ReviveAnswerTest : public ReviveOfferTest, public testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveAnswerTest, OnlyAWatchedWhileTheOfferIsOpenRevivesOnce) {
    const ReviveCase& c = GetParam();
    Bridge(c.adLoaded);
    Break(2);
    CatchAndWait();
    const std::string before = c.before;
    driver().Click(revive_->_btnRevive->gameObject());
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"), 1);
    Step(2);
    // With the 0.5 s already spent in CatchAndWait, this passes the 10 s countdown before the ad
    // is answered.
    if (before == "timeout") StepSeconds(10.f);
    if (before == "decline") {
        // 0.5 s, two frames and 2.6 s add up to about 3.13 s, just past the decline's 3 s delay.
        StepSeconds(2.6f);
        revive_->OnClickNoThanks();
    }
    // Each letter is one click: W takes the reward and any other letter closes the panel. An empty
    // answer skips the loop.
    for (const char* p = c.answer; *p; ++p) {
        engine::GameObject* b = Rewarded(*p == 'W' ? "Reward" : "Close");
        // A missing or inactive button is passed over, so the second W of "WW" is harmless if the
        // first click closed the panel.
        if (b && engine::UITestDriver::IsActive(b)) driver().Click(b);
        Step();
    }
    Step(3);
    EXPECT_EQ(revives_, c.revives ? 1 : 0);
    EXPECT_EQ(Sent("halloween_revive"), c.revives ? 1 : 0);
    if (c.revives) {
        EXPECT_FALSE(Shown(revive_));
        EXPECT_TRUE(Shown(display_)) << "the display is back";
        EXPECT_EQ(DisplayText(), "2 / 3") << "with its count";
        EXPECT_EQ(Mode(), EGameplayMode::Halloween);
        StepSeconds(11.f);
        EXPECT_EQ(Sent("halloween_lose"), 0) << "the countdown was stopped";

        // Caught again: a fresh countdown and a hidden decline.
        Catch();
        EXPECT_EQ(Countdown(), "10");
        EXPECT_FALSE(DeclineShown());
        StepSeconds(3.1f);
        EXPECT_TRUE(DeclineShown());
    } else {
        // An offer still open after the answer is left to run out. Either way exactly one loss
        // must be logged.
        if (Shown(revive_)) StepSeconds(11.f);
        EXPECT_FALSE(Shown(revive_));
        EXPECT_EQ(Sent("halloween_lose"), 1);
        EXPECT_EQ(Mode(), EGameplayMode::Normal) << "the way home";
    }
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ReviveAnswerTest,
                         testing::Values(ReviveCase{"None", false, "", "", false},
                                         ReviveCase{"Closed", true, "C", "", false},
                                         ReviveCase{"Watched", true, "W", "", true},
                                         ReviveCase{"WatchedTwice", true, "WW", "", true},
                                         ReviveCase{"WatchedAfterTheTimeOut", true, "W", "timeout", false},
                                         ReviveCase{"WatchedAfterTheDecline", true, "W", "decline", false}),
                         [](const testing::TestParamInfo<ReviveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace halloween_test
