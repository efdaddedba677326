#pragma once
#include "foundation/audio/CameraShakeType.h"
#include "foundation/core/Singleton.h"

// Plays a haptic impact by strength, at most once a second of game time.
class VibrationController : public CatUtilities::Singleton<VibrationController> {
public:
    static constexpr float kLockoutSeconds = 1.f;
    static constexpr float kHapticsLevel = 0.5f;

    // Game time of the last accepted call.
    float m_lastVibrateTime = 0.f;

    // The vibration switch, per run: the stored setting (on when none) until the settings screen sets it.
    static bool isVibrated();
    static void SetVibrationEnabled(bool isVibrationOn);

    // slight, moderate and heavy play the light, medium and heavy impacts; veryslight plays
    // nothing but still starts the lockout.
    void PlayVibrate(CameraShakeType type);

    void Start() override;
};
