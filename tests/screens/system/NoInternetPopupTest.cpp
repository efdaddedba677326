/*
 * Checks the notice shown when the device is offline while the remote switch "offline_play_on_off"
 * is on. The tests set the switch and the simulated reachability, run frames so that the watch can
 * react, then ask the UI manager whether the popup is open and count connection_error lines in the
 * log. Those counts grow through a test, so the expectations are either totals since its start or
 * differences from a count taken earlier.
 */
#include <string>

#include "engine/core/Time.h"
#include "foundation/state/GameManager.h"
#include "screens/system/NoInternetPopup.h"
#include "tests/screens/system/SystemPopupsFixture.h"

using namespace engine;
using system_popups_test::SystemPopupsTest;

namespace {

class NoInternetPopupTest : public SystemPopupsTest {
protected:
    void Offline(bool offline) {
        input().SetInternetReachability(offline ? NetworkReachability::NotReachable
                                                : NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Loaded is asked first, so the opened state is not queried for a popup that has not been
    // loaded yet.
    bool Shown() { return ui().IsLoaded<NoInternetPopup>() && ui().IsOpened<NoInternetPopup>(); }
};

TEST_F(NoInternetPopupTest, TheNoticeOpensOnlyWhenTheSwitchIsOnTheDeviceOfflineAndTheBuildNotCreative) {
    struct Case {
        const char* watch;
        NetworkReachability reach;
        bool creative;
        bool shown;
    } cases[] = {
        {"true", NetworkReachability::NotReachable, false, true},
        {"false", NetworkReachability::NotReachable, false, false},
        {"true", NetworkReachability::ReachableViaCarrierDataNetwork, false, false},
        {"true", NetworkReachability::ReachableViaLocalAreaNetwork, false, false},
        {"true", NetworkReachability::NotReachable, true, false},
    };
    GameManager* gm = GameManager::TryGetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.watch) + " " + EnumName(c.reach) + (c.creative ? " creative" : ""));
        SetRemote("offline_play_on_off", c.watch);
        gm->isCreativeBuild = c.creative;
        input().SetInternetReachability(c.reach);
        // Taken before the frames because the log is not cleared between rows: the first row must
        // add 1, the other four 0.
        const int sent = Sent("connection_error");
        Step(3);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Sent("connection_error"), sent + (c.shown ? 1 : 0));
        // Closed here so that a notice from this row cannot be mistaken for one opened by the
        // next.
        if (Shown()) ui().GetUI<NoInternetPopup>()->CloseDirectly();
    }
}

TEST_F(NoInternetPopupTest, OpensOnceWhileOfflineAndSendsTheErrorAtEachOpening) {
    SetRemote("offline_play_on_off", "true");
    Offline(true);
    StepSeconds(1.f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Sent("connection_error"), 1) << "not again while it is open";
    ui().GetUI<NoInternetPopup>()->CloseDirectly();
    // The device is still offline, so a single frame after the close is enough to bring the notice
    // back, with its second event.
    Step();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Sent("connection_error"), 2);
}

TEST_F(NoInternetPopupTest, ReloadKeepsTheNoticeUntilTheConnectionIsBackThenClosesIt) {
    SetRemote("offline_play_on_off", "true");
    Offline(true);
    Step(2);
    ASSERT_TRUE(Shown());
    NoInternetPopup* popup = ui().GetUI<NoInternetPopup>();
    Click(popup, "Panel/Box/ReloadButton");
    // Longer than the 0.3 s closing delay, so a close wrongly started by the offline press would
    // have finished by the check.
    StepSeconds(1.f);
    EXPECT_TRUE(Shown());
    Offline(false);
    Click(popup, "Panel/Box/ReloadButton");
    EXPECT_TRUE(Shown()) << "it closes 0.3 s later";
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Sent("connection_error"), 1);
}

TEST_F(NoInternetPopupTest, AnUnreadableSwitchCountsAsOffWithOneWarningUntilItReadsAgain) {
    Offline(true);
    SetRemote("offline_play_on_off", "maybe");
    const std::string warning = "CheckInternetManager: \"offline_play_on_off\" is not a boolean ('maybe'); the watch is off";
    // Many frames pass with the bad value, yet the warning is expected once, not once a frame.
    StepSeconds(1.f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(log().Count(warning), 1);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
    SetRemote("offline_play_on_off", "true");
    Step();
    EXPECT_TRUE(Shown());
    // The switch goes bad before the next frame, so no frame finds the popup closed with the
    // switch still on and reopens it.
    ui().GetUI<NoInternetPopup>()->CloseDirectly();
    SetRemote("offline_play_on_off", "maybe");
    Step(10);
    EXPECT_EQ(log().Count(warning), 2) << "warned again once it had read";
    EXPECT_FALSE(Shown());
}

}  // namespace
