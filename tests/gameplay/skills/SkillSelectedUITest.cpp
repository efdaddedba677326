/*
 * Drives the skill selector of the loaded town through real button clicks and event channels, then
 * checks what the player would see and what is stored. Charges live in the SkillData that the
 * selector itself reads, so a test changes them there and then refreshes the selector directly or
 * by raising an event. The ad tests script the simulated random draws to decide whether a show
 * fails or succeeds. The shown page is also mirrored in the Current_Skill preference, which is
 * checked next to selectedOption.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Resources.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/storage/Prefs.h"
#include "screens/ads/AdsManager.h"
#include "tests/gameplay/skills/SkillSelectorFixture.h"

using namespace engine;
using skill_selector::SkillSelectorTest;

namespace {

TEST_F(SkillSelectorTest, AFreshInstallShowsGrenadeWithTheAdButtonAndNoCount) {
    EXPECT_EQ(selector().selectedOption, 0);
    EXPECT_TRUE(AdButtonShown());
    EXPECT_EQ(UITestDriver::SpriteOf(selector().skillBtnAds->gameObject()), "Sprites/Skills/Grenade_disable");
    EXPECT_EQ(Count(), "");
    EXPECT_FALSE(CastShown()) << "an empty skill's cast button is neither seen nor pressed";
    // A hit test at the button's centre must land on something else, which shows that the hidden
    // button does not take clicks either.
    EXPECT_NE(driver().HitAt(driver().CenterOf(Child("SkillButton"))), Child("SkillButton"));
    // The fallback of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("Current_Skill", -1), 0);
}

TEST_F(SkillSelectorTest, PagingWrapsBothWaysAndStoresEachPage) {
    struct Page {
        const char* button;
        int shown;
    };
    // Each row continues from the page before it. From page 0, Back wraps to 5 and Next wraps to
    // 0, then come 1, 0 and 5 again, so both ends of the six skills are crossed.
    const Page pages[] = {{"BackButton", 5}, {"NextButton", 0}, {"NextButton", 1}, {"BackButton", 0}, {"BackButton", 5}};
    for (const Page& p : pages) {
        ClickChild(p.button);
        EXPECT_EQ(selector().selectedOption, p.shown) << p.button;
        EXPECT_EQ(Prefs::GetInt("Current_Skill", -1), p.shown) << p.button;
        EXPECT_EQ(UITestDriver::SpriteOf(selector().skillBtnAds->gameObject()),
                  skills().GetSkillDetail(p.shown)->disableIcon->path());
    }
}

TEST_F(SkillSelectorTest, AChargedSkillShowsItsCountAndCastButtonUntilACastSpendsTheLast) {
    // The amount comes first and the skill index second: this adds one charge to skill 0. The data
    // change alone is not relied on to redraw, hence the explicit refresh that follows.
    skills().AddSkillAmount(1, 0);
    selector().UpdateSkillInterface(0);
    EXPECT_EQ(Count(), "x 1");
    EXPECT_TRUE(CastShown());
    EXPECT_FALSE(AdButtonShown());
    EXPECT_EQ(UITestDriver::SpriteOf(Child("SkillButton")), "Sprites/Skills/Grenade_btn");
    EXPECT_EQ(driver().HitAt(driver().CenterOf(Child("SkillButton"))), Child("SkillButton")) << "pressable";
    // A cast spends the last charge and the cat raises the no-effect event: the ad button is
    // back at once.
    IntEventChannelSO* changed = selector().UpdateSkillInterfaceEventNoEffect.Get();
    // Comparing pointers proves that the selector listens to the very asset other code loads by
    // this path, not to a separate channel of the same type.
    ASSERT_EQ(changed, Resources::Load<IntEventChannelSO>("Events/UpdateSkillInterfaceEventNoEffect"));
    skills().AddSkillAmount(-1, 0);
    changed->RaiseEvent(0);
    EXPECT_TRUE(AdButtonShown());
    EXPECT_FALSE(CastShown());
    EXPECT_EQ(Count(), "");
}

// Runs five ad outcomes against one bridge and one scene. The order of the cases matters: the
// first needs units that have not loaded, and the later ones build on the bridge it made. Each
// case ends by closing what it opened and restoring the charge count.
TEST_F(SkillSelectorTest, OnlyAWatchedAnswerGrantsAChargeAndOpensTheCongratulation) {
    struct Case {
        const char* name;
        std::function<void()> play;  // after the ad button's click
        bool grants;
    };
    const Case cases[] = {
        {"None: not loaded", [] {}, false},
        {"Interupt: the show failed", [] {}, false},
        {"Closed without the reward", [this] { driver().Click(RewardedPanel("Close")); }, false},
        {"Watched", [this] { driver().Click(RewardedPanel("Reward")); }, true},
        {"Watched twice in one show", [this] {
             // The second click asks for the reward again within one show; the case still expects
             // the count to rise by exactly 1.
             driver().Click(RewardedPanel("Reward"));
             driver().Click(RewardedPanel("Reward"));
         }, true},
    };
    bool made = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        if (!made) {
            MakeBridge();  // the first case clicks before the units have loaded
            Step();
            made = true;
        } else if (name.rfind("Interupt", 0) == 0) {
            StepSeconds(1.2f);  // loaded now; the next draw fails the show
            draws().ClearScript();
            // The script is replaced only after the waiting time, so the zero is left for the show
            // instead of being used up by a load.
            draws().Script({0});
        } else {
            draws().ClearScript();
            // Refilling the draws with ones makes the following loads and shows succeed again
            // after the scripted failure.
            draws().Script(std::vector<int>(2000, 1));
            StepSeconds(2.5f);
        }
        // The grant is measured as a difference, so a case does not depend on the absolute count.
        const int before = skills().GetCurrentSkillAmount(0);
        ClickChild("SkillAdsButton");
        Step(2);
        c.play();
        Step(2);
        EXPECT_EQ(skills().GetCurrentSkillAmount(0) - before, c.grants ? 1 : 0);
        CongratulationPopup* popup = OpenPopup();
        // This must be fatal on a mismatch, since a popup left over from or missing in one case
        // would distort the next.
        ASSERT_EQ(popup != nullptr, c.grants);
        if (popup) {
            EXPECT_EQ(UITestDriver::SpriteOf(popup->rewardImage->gameObject()), "Sprites/Skills/Grenade");
            EXPECT_EQ(popup->currentSkill, skills().GetSkillDetail(0)->id);
            popup->CloseDirectly();
            Step();
        }
        // The rewarded panel may be absent or already inactive by now, so both are checked before
        // clicking. A panel left open would cover the buttons of the next case.
        if (RewardedPanel("Close") && UITestDriver::IsActive(RewardedPanel("Close"))) driver().Click(RewardedPanel("Close"));
        skills().AddSkillAmount(before - skills().GetCurrentSkillAmount(0), 0);  // empty again for the next case
        selector().UpdateSkillInterface(0);
    }
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Ad Reward_Base not loaded yet !"));
    EXPECT_TRUE(log().ContainsSubstring("show failed! This is fake sitiuation"));
    EXPECT_GE(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"), 5);
}

TEST_F(SkillSelectorTest, TheAdAsksForTheSkillsPlacementWithTheNoAdNotice) {
    // Two clicks move the selection from skill 0 to skill 2, the number expected in the placement
    // text below.
    ClickChild("NextButton");
    ClickChild("NextButton");
    MakeBridge();
    Step();
    // Recording starts before the click so that the failed show is captured.
    Watch(QUAV::AD_TYPE::Reward);
    ClickChild("SkillAdsButton");  // not loaded yet: the notice shows
    Step(2);
    EXPECT_TRUE(UITestDriver::IsActive(bridge().noAdText()));
    auto failed = EventsOf(QUAV::AdUnitEvent::OnShowFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Text(2), "Skill ID: 2") << "the placement names the shown skill";
    EXPECT_EQ(skills().GetCurrentSkillAmount(2), 0);
}

TEST_F(SkillSelectorTest, TheCreativeBuildGrantsAtOnceWithoutAnAd) {
    // The flag is set before the click, and no bridge is made in this test, so the charge cannot
    // come from a simulated ad.
    AdsManager::TryGetInstance()->isCreative = true;
    ClickChild("SkillAdsButton");
    EXPECT_EQ(skills().GetCurrentSkillAmount(0), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"), 0);
}

// Timeline from the first grant: skill 5 is raised at 0 s and skill 3 at 1 s, so their refreshes
// are due at 2.5 s and 3.5 s. The checks fall at 2.4 s (still skill 0), 2.6 s (skill 5) and 3.6 s
// (skill 3). A second grant must therefore not cancel or replace the first one's pending refresh.
TEST_F(SkillSelectorTest, EachGrantPlaysTheEffectAndShowsItsSkill2500msLaterInOrder) {
    IntEventChannelSO* granted = selector().UpdateSkillInterfaceEvent.Get();
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted, Resources::Load<IntEventChannelSO>("Events/UpdateSkillInterfaceEvent"));
    // Charges are added up front because raising the event only announces a grant; the later "x 1"
    // and "x 2" come from these two lines.
    skills().AddSkillAmount(1, 5);
    skills().AddSkillAmount(2, 3);
    granted->RaiseEvent(5);
    SkillEffect* effect = selector().skillEffect.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(UITestDriver::IsActive(effect->gameObject()));
    ASSERT_TRUE(effect->uiParticles && effect->uiParticles->texture);
    EXPECT_TRUE(effect->uiParticles->isPlaying());
    EXPECT_EQ(effect->uiParticles->texture.Get(), skills().GetSkillDetail(5)->icon->texture());
    EXPECT_EQ(effect->uiParticles->texture->file().filename(), "Bug.png") << "the icon's own picture";
    StepSeconds(1.f);
    granted->RaiseEvent(3);
    // The picture changes at once, while the first grant's refresh is still waiting.
    EXPECT_EQ(effect->uiParticles->texture->file().filename(), "Fire.png");
    // The selector switched off meanwhile still gets both refreshes.
    selector().SetEnabled(false);
    StepSeconds(1.4f);  // 2.4 s after the first
    EXPECT_EQ(selector().selectedOption, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(selector().selectedOption, 5);
    EXPECT_EQ(Count(), "x 1");
    EXPECT_EQ(Prefs::GetInt("Current_Skill", -1), 5);
    StepSeconds(1.f);
    EXPECT_EQ(selector().selectedOption, 3) << "the last grant ends selected";
    EXPECT_EQ(Count(), "x 2");
    EXPECT_TRUE(CastShown());
    EXPECT_EQ(Prefs::GetInt("Current_Skill", -1), 3);
}

TEST_F(SkillSelectorTest, AStoredSelectionOutsideTheTableShowsTheFirstSkill) {
    // Index 9 lies beyond the last skill, 5. The fallback is also written to the preference, so
    // the bad value does not survive.
    selector().UpdateSkillInterface(9);
    EXPECT_EQ(selector().selectedOption, 0);
    EXPECT_EQ(Prefs::GetInt("Current_Skill", -1), 0);
    EXPECT_TRUE(log().ContainsSubstring("skill 9 is not in the table; showing skill 0"));
}

}  // namespace
