#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Application;

class ApplicationTest : public testing_support::EngineTest {};

// The development switch is per engine: a run (or test) that turns it on leaves the next
// engine with the build's own setting.
TEST_F(ApplicationTest, TheDevelopmentSwitchLastsForItsEngineOnly) {
    const bool built = Application::isDebugBuild();
    Application::SetDebugBuild(!built);
    EXPECT_EQ(Application::isDebugBuild(), !built);
    {
        engine::Engine other;
        EXPECT_EQ(Application::isDebugBuild(), built) << "a new engine starts from the build option";
        Application::SetDebugBuild(true);
        EXPECT_TRUE(Application::isDebugBuild());
    }
    EXPECT_EQ(Application::isDebugBuild(), !built) << "the first engine kept its own";
}

}  // namespace
