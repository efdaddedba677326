#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Scene.h"

namespace engine {

class Engine;

enum class LoadSceneMode { Single, Additive };

// Progress of a background scene load or unload.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // While false a finished load waits at 0.9 progress without activating.
    bool allowSceneActivation = true;
    // Called once when the operation completes (at once when it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend class SceneManager;
    void Complete(bool failed);
    float progress_ = 0.f;
    bool done_ = false;
    bool failed_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

// Scenes of the current engine. Scene files are content/scenes/<name>.json.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Single mode replaces every loaded scene but the kept-objects one. Inside a frame the
    // switch happens at the end of the frame; outside one, at once. False when the file is
    // missing or broken (the error names it).
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Every scene load that failed so far (refused name, missing or broken file), as logged.
    static const std::vector<std::string>& LoadFailures();
    // Reads in the background; activates at the end of a later frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene that holds objects kept across loads ("DontDestroyOnLoad").
    static Scene* keptScene();

    Signal<Scene*, LoadSceneMode> sceneLoaded;
    Signal<Scene*> sceneUnloaded;
    Signal<Scene*, Scene*> activeSceneChanged;

    // Scenes in load order, the kept-objects scene last; for walks over loaded objects.
    std::vector<Scene*> LoadedScenes() const;
    Scene* templateScene() { return templates_.get(); }
    Scene* CreateRuntimeScene(const std::string& name);
    void ProcessSwitches();  // end of frame
    void DestroyAllScenes();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool unload = false;
        int framesWaited = 0;
    };
    bool LoadNow(const std::string& name, LoadSceneMode mode);
    // The scene's file inside the content's scene folder; nullopt (logged) for a name that leaves it.
    std::optional<std::filesystem::path> ScenePath(const std::string& name);
    void LoadFailed(const std::string& name, const std::string& why);
    std::vector<std::string> loadFailures_;
    void UnloadNow(Scene* scene);
    Scene* NewScene(const std::string& name);

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
};

}  // namespace engine
