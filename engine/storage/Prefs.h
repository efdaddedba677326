#pragma once
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"

namespace engine {

// The game's preference store: opened in the engine's data folder on first use (in memory
// when the engine has no data folder), closed with the engine. The sets of one frame reach the
// file together at the frame's end (one commit for a burst); sets between frames at once.
class PrefsModule final : public EngineModule {
public:
    explicit PrefsModule(Engine& engine);
    ~PrefsModule() override;
    PrefsStore& store() { return store_; }

private:
    Engine& engine_;
    PrefsStore store_;
    int frameEndHook_ = 0;
};

// Static access to the current engine's preference store.
class Prefs {
public:
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
    static PrefsStore& Store() { return Engine::Current().Module<PrefsModule>().store(); }
};

}  // namespace engine
