/*
 * Opens and closes a popup whose content moves aside for an MREC, and checks which layout it ends
 * in. Each enable starts in the normal layout; the popup then needs the fetched remote switch, a
 * loaded MREC and to be still open before it changes over. The manager holds the loaded and
 * showing flags that the popup shares with the bridge's load events, so the tests set up bridge
 * and manager before opening it.
 */
#include <gtest/gtest.h>

#include "screens/ads/MrecPopup.h"
#include "tests/screens/ads/AdGatingFixture.h"

using namespace QUAV;
using ad_gating::AdGatingTest;

namespace {

// A popup template as the screens author it: the popup, its content, and the MREC layout.
constexpr const char* kPopup = R"({"objects": [
  {"id": "popup", "name": "Popup", "active": false,
   "components": [{"type": "MrecPopup", "_sFirebaseRemoteKey": "mrec_test_popup", "_tfTableOfContent": "#popup.content",
                   "_v3LocalPosNormal": [0, 0, 0], "_fScaleNormal": 1, "_v3LocalPosMrec": [500, 0, 0], "_fScaleMrec": 0.8}],
   "children": [{"id": "popup.content", "name": "Content"}]}]})";

class MrecPopupTest : public AdGatingTest {
protected:
    // The popup's remote switch as the service delivers it; null leaves it out.
    void Serve(const char* value) {
        engine::RemoteTable table = {{"open_ad_Admob_On_Off", "true"}};
        if (value) table.emplace_back("mrec_test_popup", value);
        remote().SetServerTable(table);
    }
    // The template is stored inactive, so the popup registers nothing and asks for nothing until
    // Open. Open, Close and the layout helpers need this call first.
    MrecPopup* MakePopup() {
        go_ = LoadOne(kPopup);
        popup_ = go_->GetComponent<MrecPopup>();
        return popup_;
    }
    void Open() {
        go_->SetActive(true);
        Step();
    }
    void Close() {
        go_->SetActive(false);
        Step();
    }
    engine::Vector3 ContentPos() const { return popup_->_tfTableOfContent->localPosition(); }
    float ContentScale() const { return popup_->_tfTableOfContent->localScale().x; }
    // A layout is a position together with a scale, so a half-applied change matches neither
    // helper. Exact comparison works because the values are those of the template, taken over
    // without arithmetic.
    bool InMrecLayout() const { return ContentPos().x == 500.f && ContentScale() == 0.8f; }
    bool InNormalLayout() const { return ContentPos().x == 0.f && ContentScale() == 1.f; }

    engine::GameObject* go_ = nullptr;
    MrecPopup* popup_ = nullptr;
};

struct LayoutCase {
    const char* name;
    const char* value;
    bool mrecLoads;
    bool mrecLayout;
    // Show requests expected from the second opening alone, as the log is cleared before it.
    int mrecShows;
};
class MrecLayoutTest : public MrecPopupTest, public ::testing::WithParamInterface<LayoutCase> {};

// The first opening is there to register the popup's load handlers, which stay registered while it
// is closed. The load result is then raised by hand, and the second opening decides on it.
TEST_P(MrecLayoutTest, ByTheRemoteSwitchAndTheLoadedMrec) {
    const LayoutCase& c = GetParam();
    Serve(c.value);
    MakeFetchedFirebase();
    MakeBridge();
    MakeManager();
    MakePopup();
    Open();  // registers for the MREC's load events at its scene start
    Close();
    StepSeconds(1.5f);
    // The networks' MREC modules raise the load events; the simulated one only loads.
    const AdUnitEvent event = c.mrecLoads ? AdUnitEvent::OnLoaded : AdUnitEvent::OnLoadFailed;
    bridge().Callbacks.At(AD_TYPE::MRecs).Invoke(event, AD_NETWORK::Base, {std::string("mrecs-0"), std::string("No fill")});
    EXPECT_EQ(manager().bMrecLoaded, c.mrecLoads);
    log().Clear();
    Open();
    EXPECT_EQ(InMrecLayout(), c.mrecLayout);
    EXPECT_EQ(InNormalLayout(), !c.mrecLayout);
    EXPECT_EQ(manager().bMrecShowing, c.mrecLayout);
    EXPECT_EQ(ShowCalls("MRecs"), c.mrecShows);
    EXPECT_TRUE(log().Contains("MrecPopup -> ToNormalState")) << "every enable starts normal";
    // This line follows the switch and not the load: with the switch on and nothing loaded the
    // popup tries the MREC state, yet stays in the normal layout and makes no request.
    EXPECT_EQ(log().Contains("MrecPopup -> ToMrecState"), c.value == std::string("true"));
}

INSTANTIATE_TEST_SUITE_P(Layout, MrecLayoutTest,
                         ::testing::Values(LayoutCase{"SwitchOnAndLoaded", "true", true, true, 1},
                                           LayoutCase{"SwitchOnNothingLoaded", "true", false, false, 0},
                                           LayoutCase{"SwitchOff", "false", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo entry sets the layout and the showing flag without a loaded MREC. The first half clears
// the flag by hand, so the failure restores the normal layout; the second half leaves it set, so
// the same failure changes nothing.
TEST_F(MrecPopupTest, ALoadFailureWhileNoMrecShowsGoesBackToNormal) {
    Serve("true");
    MakeBridge();
    MakeManager();
    MakeFetchedFirebase();
    MakePopup();
    Open();
    popup_->EnterMrecStateDemo();
    ASSERT_TRUE(InMrecLayout());
    manager().bMrecShowing = false;
    bridge().Callbacks.At(AD_TYPE::MRecs).Invoke(AdUnitEvent::OnLoadFailed, AD_NETWORK::Base, {std::string("mrecs-0"), std::string("No fill")});
    EXPECT_TRUE(InNormalLayout());
    EXPECT_FALSE(manager().bMrecLoaded);

    popup_->EnterMrecStateDemo();
    bridge().Callbacks.At(AD_TYPE::MRecs).Invoke(AdUnitEvent::OnLoadFailed, AD_NETWORK::Base, {std::string("mrecs-0"), std::string("No fill")});
    EXPECT_TRUE(InMrecLayout()) << "an MREC meant to be showing keeps the layout";
}

TEST_F(MrecPopupTest, DisablingHidesTheMrecOnlyWithTheFlag) {
    Serve("false");
    MakeLoadedBridge();
    MakeManager();
    MakeFetchedFirebase();
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        MakePopup();
        popup_->bHideMrecOndisable = flag;
        Open();
        // The remote switch is off, so the popup shows no MREC itself; the manager is asked
        // directly to give the close something to hide.
        manager().ShowMrecAds();
        Close();
        EXPECT_EQ(manager().bMrecShowing, !flag);
        engine::Object::DestroyImmediate(go_);
    }
}

TEST_F(MrecPopupTest, AnAnswerAfterTheCloseOrForAnEarlierOpenShowsNothing) {
    Serve("true");
    MakeLoadedBridge();
    MakeManager();
    // The simulated network loads without raising the load events, so the flag has to be set by
    // hand.
    manager().bMrecLoaded = true;
    auto* fb = Firebase();
    MakePopup();
    Open();
    Close();  // before the fetch is done: its answer comes later
    Open();
    Close();
    Open();   // the latest opening
    // Three openings leave three answers waiting for one fetch. The popup is open when they
    // arrive, so being open is not enough to reject the first two; the generation taken at each
    // enable tells them apart.
    const uint64_t latest = popup_->enableGeneration();
    // The step limit makes a fetch that never finishes end in a failed check instead of an endless
    // loop.
    for (int i = 0; i < 600 && !fb->isFetchDOne(); ++i) Step();
    StepSeconds(1.5f);
    EXPECT_EQ(ShowCalls("MRecs"), 1) << "only the latest opening's answer acts";
    EXPECT_TRUE(InMrecLayout());
    EXPECT_EQ(popup_->enableGeneration(), latest);


    Close();
    EXPECT_FALSE(manager().bMrecShowing) << "closing hides it";
}

// Here no later opening follows, so the answer finds the popup inactive and must leave both the
// manager's flag and the layout alone.
TEST_F(MrecPopupTest, AnAnswerArrivingWhileClosedShowsNothing) {
    Serve("true");
    MakeLoadedBridge();
    MakeManager();
    manager().bMrecLoaded = true;
    auto* fb = Firebase();
    MakePopup();
    Open();
    Close();
    for (int i = 0; i < 600 && !fb->isFetchDOne(); ++i) Step();
    StepSeconds(1.5f);
    EXPECT_EQ(ShowCalls("MRecs"), 0);
    EXPECT_FALSE(manager().bMrecShowing);
    EXPECT_TRUE(InNormalLayout());
}

TEST_F(MrecPopupTest, TheMrecHandlersLeaveTheBridgeWithThePopup) {
    Serve("false");
    MakeLoadedBridge();
    MakeManager();
    MakeFetchedFirebase();
    // Tracking's handlers stay; only the popup's come and go.
    auto& table = bridge().Callbacks.At(AD_TYPE::MRecs);
    // Counts are taken before the popup exists and compared as differences, because other
    // listeners share the same table. A handler left behind would be called on a destroyed popup.
    const size_t loaded = table.HandlerCount(AdUnitEvent::OnLoaded);
    const size_t failed = table.HandlerCount(AdUnitEvent::OnLoadFailed);
    MakePopup();
    Open();
    ASSERT_EQ(table.HandlerCount(AdUnitEvent::OnLoaded), loaded + 1);
    ASSERT_EQ(table.HandlerCount(AdUnitEvent::OnLoadFailed), failed + 1);
    engine::Object::DestroyImmediate(go_);  // no GM exists: the bridge still loses them
    EXPECT_EQ(table.HandlerCount(AdUnitEvent::OnLoaded), loaded);
    EXPECT_EQ(table.HandlerCount(AdUnitEvent::OnLoadFailed), failed);
}

}  // namespace
