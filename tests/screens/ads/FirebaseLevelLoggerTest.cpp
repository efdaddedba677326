/*
 * Checks that the static level logger reaches the live bridge by itself, and that a level's end is
 * sent as a win with its level and world as text.
 */
#include <gtest/gtest.h>

#include "screens/ads/FirebaseLevelLogger.h"
#include "tests/sdk/BridgeFixture.h"

namespace {

class FirebaseLevelLoggerTest : public testing_support::BridgeTest {};

TEST_F(FirebaseLevelLoggerTest, StartAndEndReachTheBridgeAndEveryEndIsAWin) {
    QUAV::FireBaseBridge* bridge = MakeBridge();
    StepUntilFetched(bridge);
    FirebaseLevelLogger::LogLevelStart(3, 1);
    EXPECT_TRUE(log().Contains("Levellllll Start: 3, WorldID: 1"));
    EXPECT_EQ(bridge->CurrentLevel(), 3);
    EXPECT_EQ(bridge->CurrentWorldID(), 1);
    FirebaseLevelLogger::LogLevelEnd(3, 1);
    EXPECT_TRUE(log().Contains("Levellllll End: 3, WorldID: 1"));
    // The sent events are looked up after a few frames, not straight after the call.
    Step(3);
    auto end = Sent("level_end");
    ASSERT_TRUE(end.has_value());
    // Stops the test before a missing parameter is dereferenced.
    ASSERT_NE(end->Find("status"), nullptr);
    EXPECT_EQ(end->Find("status")->Text(), "win");
    EXPECT_EQ(end->Find("success")->Text(), "true");
    EXPECT_EQ(end->Find("level")->Text(), "3");
    EXPECT_EQ(end->Find("world_id")->Text(), "1");
    EXPECT_EQ(end->Find("error")->Text(), "none");
    ASSERT_TRUE(Sent("level_start").has_value());
}

}  // namespace
