#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Input.h"

namespace engine {

struct TimeState {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    float frameDeltaTime = 0.f;   // scaled delta of the current frame, restored after fixed steps
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = -1;
    int sleepTimeout = -2;  // SleepTimeout::SystemSetting
};

// Read access to the current engine's time; inside a fixed step deltaTime is the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const char* version();
    static bool isFocused();
    // True in a development build: built with CAT_DEVELOPMENT_BUILD, or turned on for one run
    // (the game's --development option, tests).
    static bool isDebugBuild();
    static void SetDebugBuild(bool on);
    // The app's persistent data folder (the engine's data folder).
    static std::string persistentDataPath();
    static void Quit(int exitCode = 0);
    // The device's reachability as the device state holds it (tests and scripts set it).
    static NetworkReachability internetReachability();
    // Logs "OpenURL: " with the link and records it; a window also hands it to the desktop.
    static void OpenURL(const std::string& url);
    // The last link opened in this engine, empty when none.
    static std::string LastOpenedURL();
    // The window's link opener; empty headless.
    static void SetURLOpener(std::function<void(const std::string&)> opener);
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

}  // namespace engine
