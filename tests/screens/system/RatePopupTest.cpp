/*
 * Exercises the rating popup through its star, Yes and Later buttons. Choosing stars sets
 * playerRate, which starts at 5; Yes then opens the store page at five stars but not at three. Yes
 * and Later each store the Rated flag, send their own event and close the popup 0.3 s later.
 * Results are read from the preferences, the last opened URL and the logged events.
 */
#include <string>

#include "app/GameInfo.h"
#include "engine/core/Time.h"
#include "screens/system/RatePopup.h"
#include "tests/screens/system/SystemPopupsFixture.h"

using namespace engine;
using system_popups_test::SystemPopupsTest;

namespace {

class RatePopupTest : public SystemPopupsTest {
protected:
    RatePopup* Open() {
        RatePopup* popup = ui().OpenUI_Immediately<RatePopup>();
        Step();  // its scene start
        return popup;
    }
    // Star objects are numbered from 1 but rateButtons from 0, so Star(3) is rateButtons[2].
    static std::string Star(int i) { return "Panel/Box/Star" + std::to_string(i); }
    static bool Interactable(const Ref<ButtonBase>& b) { return b->interactable; }
};

TEST_F(RatePopupTest, YesAtOnceRatesFiveStarsAndOpensTheStorePage) {
    RatePopup* popup = Open();
    EXPECT_EQ(popup->playerRate, 5);
    EXPECT_EQ(Application::LastOpenedURL(), "");
    Click(popup, "Panel/Box/YesButton");
    EXPECT_EQ(Application::LastOpenedURL(), GameStoreUrl());
    EXPECT_NE(std::string(GameStoreUrl()).find("gl=us"), std::string::npos);
    EXPECT_EQ(log().Count(std::string("OpenURL: ") + GameStoreUrl()), 1);
    EXPECT_EQ(Sent("user_rated"), 1);
    EXPECT_EQ(Prefs::GetInt(RatePopup::Rated, 0), 1);
    // Checked before any time passes: the pressed button is already off during the 0.3 s the popup
    // takes to close.
    EXPECT_FALSE(Interactable(popup->yesBtn));
    StepSeconds(0.3f);
    EXPECT_FALSE(ui().IsOpened<RatePopup>());
}

TEST_F(RatePopupTest, ThreeStarsThenYesOnlyCloses) {
    RatePopup* popup = Open();
    Click(popup, Star(3));
    EXPECT_EQ(popup->playerRate, 3);
    Click(popup, "Panel/Box/YesButton");
    EXPECT_EQ(Application::LastOpenedURL(), "");
    EXPECT_EQ(Prefs::GetInt(RatePopup::Rated, 0), 1);
    EXPECT_EQ(Sent("user_rated"), 1);
    StepSeconds(0.3f);
    EXPECT_FALSE(ui().IsOpened<RatePopup>());
}

TEST_F(RatePopupTest, LaterStoresRatedAndSendsTheCloseEvent) {
    RatePopup* popup = Open();
    Click(popup, "Panel/Box/LaterButton");
    EXPECT_EQ(Sent("user_rating_close"), 1);
    EXPECT_EQ(Sent("user_rated"), 0);
    EXPECT_EQ(Prefs::GetInt(RatePopup::Rated, 0), 1);
    EXPECT_FALSE(Interactable(popup->laterBtn));
    EXPECT_EQ(Application::LastOpenedURL(), "");
    StepSeconds(0.3f);
    EXPECT_FALSE(ui().IsOpened<RatePopup>());
}

TEST_F(RatePopupTest, EachStarLightsItselfAndThoseBefore) {
    RatePopup* popup = Open();
    // Fatal on a mismatch, because the loops below index five buttons.
    ASSERT_EQ(popup->rateButtons.size(), 5u);
    for (int rate = 1; rate <= 5; ++rate) {
        Click(popup, Star(rate));
        EXPECT_EQ(popup->playerRate, rate);
        // With rate 3, indices 0 to 2 must carry the active sprite and 3 and 4 the inactive one.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(SpriteOn(popup->rateButtons[i]->gameObject()), (i < rate ? popup->starActiveSpt : popup->starDeActiveSpt).Get())
                << "rate " << rate << ", star " << i + 1;
    }
}

TEST_F(RatePopupTest, TheNextOpeningMakesBothButtonsUsableAgain) {
    RatePopup* popup = Open();
    Click(popup, "Panel/Box/LaterButton");
    StepSeconds(0.3f);
    ASSERT_FALSE(ui().IsOpened<RatePopup>());
    // Later switched its own button off in the first opening, so this opening has to turn it back
    // on.
    popup = Open();
    EXPECT_TRUE(Interactable(popup->laterBtn));
    EXPECT_TRUE(Interactable(popup->yesBtn));
    Click(popup, Star(2));
    EXPECT_EQ(popup->playerRate, 2) << "the stars are bound once again, not twice";
    Click(popup, "Panel/Box/YesButton");
    // The first opening ended with Later, which sends only the close event, so this single
    // user_rated comes from the Yes just pressed.
    EXPECT_EQ(Sent("user_rated"), 1);
}

}  // namespace
