/*
 * Loads a shine effect from content and follows its phase through being off, running with game
 * time stopped, and being switched on again.
 */
#include "engine/core/Time.h"
#include "engine/ui/ShineEffect.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ShineEffectTest : public testing_support::EngineTest {};

TEST_F(ShineEffectTest, TheBandSweepsInUnscaledTimeOnlyWhileShiningAndRestartsWhenSwitchedOn) {
    GameObject* go = LoadOne(R"({"objects": [{"name": "Bar", "components": [
        {"type": "RectTransform"}, {"type": "Image"}, {"type": "ShineEffect", "period": 1}]}]})");
    auto* shine = go->GetComponent<ShineEffect>();
    ASSERT_NE(shine, nullptr);
    EXPECT_FALSE(shine->shine()) << "off unless authored on";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(shine->phase(), 0.f);

    shine->SetShine(true);
    Time::SetTimeScale(0.f);
    // With the time scale at 0, only unscaled time can move the phase.
    StepSeconds(0.25f);
    EXPECT_NEAR(shine->phase(), 0.25f, 0.02f) << "a paused game still shines";
    // 1.25 seconds in total with a period of 1 wraps back to 0.25.
    StepSeconds(1.f);
    EXPECT_NEAR(shine->phase(), 0.25f, 0.02f) << "one sweep per period, repeating";

    shine->SetShine(false);
    StepSeconds(0.3f);
    shine->SetShine(true);
    // Switching on starts a new sweep instead of resuming at 0.25.
    EXPECT_FLOAT_EQ(shine->phase(), 0.f);
}

}  // namespace
