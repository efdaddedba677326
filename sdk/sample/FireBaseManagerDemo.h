#pragma once
#include <cstdint>
#include <string>

#include "sdk/Singleton.h"

// The sample scene's analytics manager: its creation makes the analytics bridge (which starts
// the remote fetch). Its log methods are placeholders that do nothing.
class FireBaseManagerDemo : public QUAV::Singleton<FireBaseManagerDemo> {
public:
    bool IsFetchDone() const;

    void LogButtonGame(const std::string& name) {}
    void LogSceneGame(const std::string& sceneName) {}
    void LogEvent(const std::string& eventName) {}
    void LogEvent(const std::string& eventName, const std::string& parameterName, double value) {}
    void LogEvent(const std::string& eventName, const std::string& parameterName, int64_t value) {}
    void LogEvent(const std::string& eventName, const std::string& parameterName, int32_t value) {}
    void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) {}

    void OnCreated() override;
};
