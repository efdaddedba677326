/*
 * Checks the skill congratulation popup in the full scene, together with the MREC ad it shows
 * beside its panel. Opening it plays a sound, asks the ad bridge for the MREC and moves the panel
 * aside. Its button raises the current skill on an event channel, hides the MREC and closes after
 * a short delay. The fixture must have the remote values fetched before a test opens the popup,
 * since one of them switches the MREC on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/UIManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/rewards/CongratulationPopup.h"
#include "sdk/remote/FireBaseBridge.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace engine;

namespace {

// The shipped town with its remote table fetched and the ad bridge's simulated units loaded.
class CongratulationPopupTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        // Scripted before the scene loads, so draws made during loading are fixed as well.
        draws().Script(std::vector<int>(2000, 1));
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(2);
        MakeBridge();
        Step();
        StepSeconds(1.1f);
        auto* remote = FindObjectOfType<QUAV::FireBaseBridge>();
        ASSERT_NE(remote, nullptr);
        // Waits at most 600 frames for the fetch; the assert after the loop turns a timeout into a
        // setup failure.
        for (int i = 0; i < 600 && !remote->isFetchDOne(); ++i) Step();
        ASSERT_TRUE(remote->isFetchDOne());
    }
    CongratulationPopup* Open() {
        popup_ = UIManager::Instant()->OpenUI_Immediately<CongratulationPopup>();
        return popup_;
    }
    bool Opened() { return UIManager::Instant()->IsOpened<CongratulationPopup>(); }
    GameObject* Mrec() { return driver().Find("Mrecs(Clone)"); }

    CongratulationPopup* popup_ = nullptr;
};

TEST_F(CongratulationPopupTest, OpeningPlaysItsSoundAndShowsTheMrecBesideItsPanel) {
    Open();
    EXPECT_TRUE(log().Contains("screen which is open: CongratulationPopup(Clone)"));
    bool sound = false;
    // rfind with position 0 is a prefix test, so a clip name with a suffix after "SFX_Popup"
    // matches too.
    for (auto& e : AudioSystem::Current().recorder()->Starts()) sound |= e.clip.rfind("SFX_Popup", 0) == 0;
    EXPECT_TRUE(sound) << "the popup sound";
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad MRecs!"), 1) << "\"mrec_on_off_congratulation\" is on";
    // The request is logged at once, but the MREC object is looked up after a few frames.
    Step(3);
    ASSERT_TRUE(Mrec());
    EXPECT_TRUE(UITestDriver::IsActive(Mrec()));
    ASSERT_TRUE(popup_->panel);
    EXPECT_EQ(popup_->panel->offsetMin().x, AdsManager::kMrecPanelLeft) << "the panel makes room for the MREC";
}

TEST_F(CongratulationPopupTest, GetItAnnouncesItsSkillHidesTheMrecAndClosesAfterAThirdOfASecond) {
    Open();
    popup_->SetCurrentSkill(4);
    popup_->SetRewardImage(Resources::Load<Sprite>("Sprites/Skills/Tornado"));
    EXPECT_EQ(UITestDriver::SpriteOf(popup_->rewardImage->gameObject()), "Sprites/Skills/Tornado");
    Step(3);
    std::vector<int> raised;
    auto* channel = Resources::Load<IntEventChannelSO>("Events/UpdateSkillInterfaceEvent");
    // The listener below hears the popup because both hold the same channel asset; with another
    // instance `raised` would stay empty.
    ASSERT_EQ(popup_->UpdateSkillInterfaceEvent.Get(), channel);
    channel->OnEventRaised.AddOwned(popup_, [&](int s) { raised.push_back(s); });
    driver().Click(driver().Find("UIManager/Screens/CongratulationPopup(Clone)/Panel/Box/GetItButton"));
    // No frame is stepped after the click, so the skill must be raised within it, and exactly
    // once.
    EXPECT_EQ(raised, std::vector<int>{4});
    EXPECT_FALSE(AdsManager::TryGetInstance()->bMrecShowing);
    EXPECT_FALSE(UITestDriver::IsActive(Mrec())) << "the MREC is hidden";
    // Open at 0.2 s, closed by 0.35 s.
    StepSeconds(0.2f);
    EXPECT_TRUE(Opened());
    StepSeconds(0.15f);
    EXPECT_FALSE(Opened());
    EXPECT_TRUE(log().Contains("screen which is closing: CongratulationPopup(Clone)"));
}

}  // namespace
