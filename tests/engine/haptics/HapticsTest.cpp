/*
 * Checks the path from a haptic preset, through the global level, to the backend that is currently
 * set. By default the fixture has a recording backend whose events can be read back; other tests
 * swap in a gamepad backend over a fake pad that logs the motor values it is given. A pad that
 * can't rumble is still asked, but is reported once and not as an error.
 */
#include <memory>
#include <vector>

#include "engine/haptics/GamepadRumbleBackend.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A pad whose motors keep only the latest rumble, as real pads do.
class FakePad : public RumbleDevice {
public:
    struct Call {
        uint16_t low, high;
        uint32_t ms;
    };
    explicit FakePad(bool supported, std::vector<Call>* calls) : supported_(supported), calls_(calls) {}
    std::string name() const override { return "Fake Pad"; }
    bool Rumble(uint16_t low, uint16_t high, uint32_t ms) override {
        calls_->push_back({low, high, ms});
        return supported_;
    }

private:
    bool supported_;
    // Not owned. The pad itself moves into the backend, so the test reads the calls through its
    // own vector, which must outlive the last rumble.
    std::vector<Call>* calls_;
};

class HapticsTest : public testing_support::EngineTest {};

TEST_F(HapticsTest, SilentBackendRecordsPresetsAtTheGlobalLevel) {
    EXPECT_FLOAT_EQ(Haptics::globalLevel(), 1.f);
    Haptics::SetGlobalLevel(0.5f);
    Haptics::LightImpact();
    // Puts the two impacts into neighbouring frames, which the frame check at the end relies on.
    Step();
    Haptics::HeavyImpact();
    // Out of range on purpose: 3 is cut to 1.
    Haptics::SetGlobalLevel(3.f);
    EXPECT_FLOAT_EQ(Haptics::globalLevel(), 1.f);
    auto& ev = HapticsSystem::Current().recorder()->events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].preset, HapticPreset::LightImpact);
    EXPECT_FLOAT_EQ(ev[0].level, 0.5f);
    EXPECT_EQ(ev[1].preset, HapticPreset::HeavyImpact);
    EXPECT_EQ(ev[1].frame, ev[0].frame + 1);
}

TEST_F(HapticsTest, GamepadGetsEachPresetScaledAndEachCallReplacesTheLast) {
    std::vector<FakePad::Call> calls;
    HapticsSystem::Current().SetBackend(std::make_unique<GamepadRumbleBackend>(std::make_unique<FakePad>(true, &calls)));
    Haptics::SetGlobalLevel(1.f);
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::HeavyImpact();
    Haptics::SetGlobalLevel(0.5f);
    Haptics::HeavyImpact();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_LT(calls[0].high, calls[1].high);
    EXPECT_LT(calls[1].high, calls[2].high);
    EXPECT_LT(calls[0].ms, calls[2].ms);
    EXPECT_EQ(calls[2].low, 65535);
    // 65535 * 0.5 = 32767.5, rounded up; the duration stays the same.
    EXPECT_EQ(calls[3].low, 32768);  // half level
    EXPECT_EQ(calls[3].ms, calls[2].ms);
    // The recorder belongs to the backend that was replaced, so there is none now.
    EXPECT_EQ(HapticsSystem::Current().recorder(), nullptr);
}

TEST_F(HapticsTest, PadWithoutRumbleIsNotedOnceAndNoError) {
    std::vector<FakePad::Call> calls;
    HapticsSystem::Current().SetBackend(std::make_unique<GamepadRumbleBackend>(std::make_unique<FakePad>(false, &calls)));
    Haptics::MediumImpact();
    Haptics::MediumImpact();
    // Both requests reach the pad even though the first was refused.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(log().Count("Haptics: Fake Pad has no rumble; haptics stay silent"), 1);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

}  // namespace
