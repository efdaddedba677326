#include "foundation/audio/VibrationController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"

ENGINE_REGISTER_TYPE(VibrationController, engine::Behaviour, "VibrationController");

namespace {

// The switch lives with the engine so each run (and test) starts afresh. It starts from the
// stored setting, so a player who turned vibration off gets none before the settings screen
// first shows it.
struct VibrationSwitch final : engine::EngineModule {
    explicit VibrationSwitch(engine::Engine&) : on(engine::Prefs::GetInt(UserData::Key_Vibrate, 1) == 1) {}
    bool on;
};

}  // namespace

bool VibrationController::isVibrated() { return engine::Engine::Current().Module<VibrationSwitch>().on; }

void VibrationController::SetVibrationEnabled(bool isVibrationOn) {
    engine::Engine::Current().Module<VibrationSwitch>().on = isVibrationOn;
}

void VibrationController::Start() {
    engine::Haptics::SetGlobalLevel(kHapticsLevel);
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void VibrationController::PlayVibrate(CameraShakeType type) {
    if (!isVibrated()) return;
    const float now = engine::Time::time();
    if (now - m_lastVibrateTime < kLockoutSeconds) return;
    m_lastVibrateTime = now;
    switch (type) {
        case CameraShakeType::slight: engine::Haptics::LightImpact(); break;
        case CameraShakeType::moderate: engine::Haptics::MediumImpact(); break;
        case CameraShakeType::heavy: engine::Haptics::HeavyImpact(); break;
        case CameraShakeType::veryslight: break;
    }
}
