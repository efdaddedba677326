/*
 * Checks when the vibration controller plays a haptic preset, using the events kept by the
 * recording haptic backend. Most tests share a controller loaded from a tiny scene and moved past
 * its first locked second; the last two build engines by hand to follow the on/off switch across
 * engine lifetimes. The one-second lockout runs on game time, so the tests have to step the clock
 * before they expect a second vibration.
 */
#include <vector>

#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "foundation/audio/VibrationController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class VibrationControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vib_ = LoadOne(R"({"objects": [{"name": "VibrationController",
            "components": [{"type": "VibrationController"}]}]})")->GetComponent<VibrationController>();
        // The controller's start-up runs in this step and sets the haptics level that the first
        // test reads.
        Step();
        StepSeconds(1.5f);  // past the first second, which the initial time of 0 locks
    }
    // The presets since the recorder was last cleared, oldest first, so one comparison checks both
    // their number and their order.
    std::vector<HapticPreset> Played() {
        std::vector<HapticPreset> out;
        for (auto& e : HapticsSystem::Current().recorder()->events()) out.push_back(e.preset);
        return out;
    }
    VibrationController* vib_ = nullptr;
};

TEST_F(VibrationControllerTest, StartSetsTheHapticsLevelAndKeepsTheObject) {
    EXPECT_FLOAT_EQ(Haptics::globalLevel(), 0.5f);
    EXPECT_EQ(vib_->gameObject()->scene(), SceneManager::keptScene());
    EXPECT_TRUE(VibrationController::isVibrated());
}

TEST_F(VibrationControllerTest, EachStrengthPlaysItsPresetAndVerySlightPlaysNothing) {
    struct Case {
        CameraShakeType type;
        std::vector<HapticPreset> played;
    };
    const Case cases[] = {
        {CameraShakeType::slight, {HapticPreset::LightImpact}},
        {CameraShakeType::moderate, {HapticPreset::MediumImpact}},
        {CameraShakeType::heavy, {HapticPreset::HeavyImpact}},
        {CameraShakeType::veryslight, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        HapticsSystem::Current().recorder()->Clear();
        // Longer than the one-second lockout, so a case is not blocked by the call of the case
        // before.
        StepSeconds(1.1f);
        vib_->PlayVibrate(c.type);
        EXPECT_EQ(Played(), c.played);
    }
}

TEST_F(VibrationControllerTest, OneSecondLockoutStartsWithEveryAcceptedCall) {
    struct Case {
        const char* name;
        CameraShakeType first;
        float gap;
        std::vector<HapticPreset> played;
    };
    const Case cases[] = {
        {"veryslight then heavy 0.5 s later: nothing", CameraShakeType::veryslight, 0.5f, {}},
        {"heavy then heavy 0.5 s later: once", CameraShakeType::heavy, 0.5f, {HapticPreset::HeavyImpact}},
        {"heavy then heavy 1.0 s later: twice", CameraShakeType::heavy, 1.f,
         {HapticPreset::HeavyImpact, HapticPreset::HeavyImpact}},
        {"veryslight then heavy 1.0 s later: heavy", CameraShakeType::veryslight, 1.f, {HapticPreset::HeavyImpact}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepSeconds(1.1f);
        HapticsSystem::Current().recorder()->Clear();
        vib_->PlayVibrate(c.first);
        StepSeconds(c.gap);
        vib_->PlayVibrate(CameraShakeType::heavy);
        EXPECT_EQ(Played(), c.played);
    }
}

TEST_F(VibrationControllerTest, SwitchOffPlaysNothingAndLeavesTheLockoutAlone) {
    VibrationController::SetVibrationEnabled(false);
    // The time is read before the refused call to prove that the call does not move it. If it did,
    // the heavy call after switching back on would be locked out, since no time passes in between.
    float before = vib_->m_lastVibrateTime;
    vib_->PlayVibrate(CameraShakeType::heavy);
    EXPECT_TRUE(Played().empty());
    EXPECT_FLOAT_EQ(vib_->m_lastVibrateTime, before);
    VibrationController::SetVibrationEnabled(true);
    vib_->PlayVibrate(CameraShakeType::heavy);
    EXPECT_EQ(Played(), (std::vector<HapticPreset>{HapticPreset::HeavyImpact}));
}

TEST_F(VibrationControllerTest, GameTimeStandsStillWhileTheTimeScaleIsZero) {
    vib_->PlayVibrate(CameraShakeType::slight);
    Time::SetTimeScale(0.f);
    // With the time scale at zero these two seconds add nothing to game time. The second call is
    // still inside the lockout, where a wall clock would have let it through.
    StepSeconds(2.f);
    vib_->PlayVibrate(CameraShakeType::slight);
    EXPECT_EQ(Played().size(), 1u);
}

TEST(VibrationSwitch, EachEngineStartsWithVibrationOn) {
    testing_support::TempFolder data;
    EngineSettings settings;
    settings.dataFolder = data.path();
    {
        // The first engine is gone before the second is built on the same data folder. The switch
        // comes back on, so turning it off here lasts only as long as the engine.
        Engine first(settings);
        VibrationController::SetVibrationEnabled(false);
        EXPECT_FALSE(VibrationController::isVibrated());
    }
    Engine second(settings);
    EXPECT_TRUE(VibrationController::isVibrated());
}

TEST(VibrationSwitch, StartsFromTheStoredSettingSoOffStaysOff) {
    testing_support::TempFolder data;
    EngineSettings settings;
    settings.dataFolder = data.path();
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        Engine engine(settings);
        // Written before the switch is first asked for in this engine, so the answer comes from
        // the stored value. Each pass builds a new engine, which keeps the first answer from
        // carrying over.
        Prefs::SetInt(UserData::Key_Vibrate, stored);
        EXPECT_EQ(VibrationController::isVibrated(), stored == 1);
    }
}

}  // namespace
