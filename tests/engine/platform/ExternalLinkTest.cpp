/*
 * Checks that opened links are logged and kept in order by the test input, and that the
 * reachability set there is what Application reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using ExternalLinkTest = testing_support::EngineTest;

TEST_F(ExternalLinkTest, HeadlessOpenURLLogsAndRecordsEachLink) {
    EXPECT_EQ(Application::LastOpenedURL(), "");
    Application::OpenURL("https://example.invalid/a");
    Application::OpenURL("https://example.invalid/b?x=1");
    // Only the latest link is kept here, query part included, while the input's list holds both.
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.invalid/b?x=1");
    EXPECT_EQ(input().openedUrls(), (std::vector<std::string>{"https://example.invalid/a", "https://example.invalid/b?x=1"}));
    EXPECT_EQ(log().Count("OpenURL: https://example.invalid/a"), 1);
}

TEST_F(ExternalLinkTest, ReachabilityIsHeldInTheDeviceState) {
    // Walks the enum's registered values, so the check isn't tied to a fixed list.
    for (NetworkReachability r : EnumValues<NetworkReachability>()) {
        input().SetInternetReachability(r);
        EXPECT_EQ(Application::internetReachability(), r) << EnumName(r);
    }
}

}  // namespace
