#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"

namespace engine {

class Object;
class Component;
class GameObject;
class SceneManager;
class Resources;

// Steps of a frame where modules (physics, routines, tweens, cameras...) hook in.
enum class FramePhase {
    Dispatch,        // before pending starts
    Input,           // device edges, scripted input, input actions
    Physics,         // the simulation, once per fixed step after the physics-step hooks
    Contacts,        // contact hooks, once per fixed step after the simulation
    FixedStepEnd,    // waits for the physics step resume here
    AfterUpdate,     // routines and tasks waiting for the next frame or for time
    DelayedCalls,    // delayed and repeated calls by name
    Tweens,
    Timeline,        // timeline directors, in scaled time, before the animators
    Animation,       // animators: clips, events, transitions; before late updates
    Navigation,      // navigation crowds, in scaled time, after the animators
    Camera,          // after late updates
    Render,
    EndOfFrame,      // end-of-frame waits, before deferred destroys and scene switches
    Count
};

struct EngineSettings {
    float fixedFrameTime = 1.f / 60.f;  // the frame time of Step(); 0 uses the real clock
    uint64_t seed = 1;
    std::filesystem::path dataFolder;     // empty: the user's data folder
    std::filesystem::path contentFolder;  // empty: $CAT_CONTENT_DIR, else the source tree's content/
    int screenWidth = 1920;
    int screenHeight = 1080;
    float screenDpi = 160.f;
};

// Base of the engine's modules; one instance of each per engine, created on first use.
class EngineModule {
public:
    virtual ~EngineModule() = default;
};

// All state the game treats as global lives here. Tests make a fresh Engine each.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineSettings& settings() const { return settings_; }
    const std::filesystem::path& contentFolder() const { return contentFolder_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    TimeState& timeState() { return time_; }
    DeviceState& input() { return input_; }
    Clock& clock() { return clock_; }
    RandomSource& random() { return random_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    SceneManager& sceneManager() { return *scenes_; }
    Resources& resources() { return *resources_; }

    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    float screenDpi() const { return screenDpi_; }
    void SetScreen(int w, int h, float dpi) { screenW_ = w; screenH_ = h; screenDpi_ = dpi; }

    // One frame of the settings' frame time (or the real elapsed time when it is 0).
    void Step();
    // One frame of `dt` unscaled seconds.
    void Step(float dt);
    void StepFrames(int frames);
    // Frames of the fixed frame time until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    bool InFrame() const { return inFrame_; }
    // True on the thread that created the engine (the game thread).
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    template <class M>
    M& Module() {
        auto it = moduleIndex_.find(typeid(M));
        if (it != moduleIndex_.end()) return static_cast<M&>(*modules_[it->second]);
        auto m = std::make_unique<M>(*this);
        M& ref = *m;
        moduleIndex_[typeid(M)] = modules_.size();
        modules_.push_back(std::move(m));
        return ref;
    }
    template <class M>
    M* FindModule() {
        auto it = moduleIndex_.find(typeid(M));
        return it == moduleIndex_.end() ? nullptr : static_cast<M*>(modules_[it->second].get());
    }

    // Hooks run in the order they were added within their phase.
    int AddPhaseHook(FramePhase phase, std::function<void()> fn);
    void RemovePhaseHook(int id);

    // Lifecycle notifications for modules that own timed work or physics state.
    Signal<Component&> onComponentDeactivated;  // its object left the active hierarchy
    Signal<Component&> onComponentDestroyed;
    Signal<GameObject&> onObjectDestroyed;
    Signal<> onFrameEnd;

    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    bool applicationFocused() const { return focused_; }
    void RequestQuit(int code) { quitRequested_ = true; exitCode_ = code; }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // Object bookkeeping used by GameObject, scenes and content.
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    void AdoptAsset(std::unique_ptr<Object> asset);
    void ActivateLoaded(const std::vector<GameObject*>& roots);
    void RefreshComponent(Component* c);
    void ScheduleDestroy(Object* obj, float delay);
    void DestroyImmediate(Object* obj);
    void RunPendingStarts();
    void ForEachActiveBehaviour(const std::function<void(Component&)>& fn);

private:
    friend class Component;
    friend class GameObject;
    void RegisterUpdate(Component* c);
    void UnregisterUpdate(Component* c);
    void CompactUpdates();
    void QueueStart(Component* c);
    void RunPhase(FramePhase phase);
    void RunUpdates(int which);
    void ProcessDestroys();
    void DestroyAll();
    void ReleaseObject(Object* obj);

    EngineSettings settings_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::filesystem::path contentFolder_, dataFolder_;
    Engine* previous_ = nullptr;
    TimeState time_;
    DeviceState input_;
    Clock clock_;
    RandomSource random_;
    Dispatcher dispatcher_;
    int screenW_, screenH_;
    float screenDpi_;
    bool inFrame_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    double realLast_ = -1.0;
    double fixedAccumulator_ = 0.0;

    std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Object>> assets_;
    std::vector<Component*> updates_;
    std::vector<Component*> pendingUpdateAdds_;
    int updateDepth_ = 0;
    bool updatesDirty_ = false;
    uint64_t orderSeq_ = 0;
    std::vector<Ref<Component>> startQueue_;
    struct TimedDestroy {
        Handle handle;
        double at;
    };
    std::vector<Handle> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    struct PhaseHook {
        int id;
        std::function<void()> fn;
    };
    std::vector<PhaseHook> phaseHooks_[static_cast<int>(FramePhase::Count)];
    int nextHookId_ = 0;

    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unordered_map<std::type_index, size_t> moduleIndex_;
};

}  // namespace engine
