/*
 * Loads, activates and unloads scenes, and tells listeners through signals. Requests made during a
 * frame, and background ones at any time, go into pending_, which ProcessSwitches works through at
 * the end of the frame; LoadNow and UnloadNow do the actual switch. The manager owns the loaded
 * scenes in scenes_, plus two scenes outside that list: one for kept objects and an inert one for
 * templates and staged content. The static methods act on the current engine's manager.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (done_) {
        Guarded("scene operation callback", [&] { fn(*this); });
        return;
    }
    completed_.push_back(std::move(fn));
}

void AsyncOperation::Complete(bool failed) {
    failed_ = failed;
    // The state is final before the callbacks run, so a callback that calls OnCompleted again is
    // served at once instead of growing the list being walked.
    done_ = true;
    progress_ = 1.f;
    auto list = std::move(completed_);
    completed_.clear();
    for (auto& fn : list) Guarded("scene operation callback", [&] { fn(*this); });
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    kept_ = std::make_unique<Scene>();
    kept_->name_ = "DontDestroyOnLoad";
    // The two built-in scenes take negative handles, which cannot meet those of NewScene, counting
    // up from 1.
    kept_->handle_ = -1;
    kept_->loaded_ = true;
    templates_ = std::make_unique<Scene>();
    templates_->name_ = "Templates";
    templates_->handle_ = -2;
    templates_->inert_ = true;
}

SceneManager::~SceneManager() = default;

static SceneManager& Mgr() { return Engine::Current().sceneManager(); }

Scene* SceneManager::NewScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->handle_ = nextHandle_++;
    s->loaded_ = true;
    scenes_.push_back(std::move(s));
    return scenes_.back().get();
}

Scene* SceneManager::CreateRuntimeScene(const std::string& name) {
    Scene* s = NewScene(name);
    // Becomes active only when no scene is, and without raising activeSceneChanged.
    if (!active_) active_ = s;
    return s;
}

std::optional<std::filesystem::path> SceneManager::ScenePath(const std::string& name) {
    std::string error;
    auto path = ContentPath(engine_.contentFolder() / "scenes", name, ".json", error);
    if (!path) LoadFailed(name, "refusing the name: " + error);
    return path;
}

void SceneManager::LoadFailed(const std::string& name, const std::string& why) {
    std::string line = "Scene '" + name + "' cannot be loaded: " + why;
    Log::Error("{}", line);
    loadFailures_.push_back(std::move(line));
}

const std::vector<std::string>& SceneManager::LoadFailures() { return Mgr().loadFailures_; }

bool SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    auto checked = ScenePath(name);
    if (!checked) return false;
    const auto& path = *checked;
    std::vector<GameObject*> roots;
    try {
        auto doc = ContentLoader::ParseFile(path);
        // The document is built in the inert template scene before anything is unloaded, so a
        // broken file leaves the loaded scenes as they were.
        roots = ContentLoader::BuildDocument(doc, path.string(), templates_.get());
    } catch (const std::exception& e) {
        LoadFailed(name, e.what());
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        // LoadedScenes returns a new list, which stays valid while UnloadNow erases from scenes_.
        auto old = LoadedScenes();
        for (Scene* s : old)
            if (s != kept_.get()) UnloadNow(s);
    }
    Scene* scene = NewScene(name);
    // Taken after the unloads, which raise their own changes. Replacing A (active) and B with C
    // raises A to B, B to null, then null to C.
    Scene* previousActive = active_;
    // Set before Activate, so code that runs during activation and asks for the active scene
    // already gets the new one.
    if (!active_ || mode == LoadSceneMode::Single) active_ = scene;
    ContentLoader::Activate(roots, scene);
    if (active_ != previousActive) activeSceneChanged.Raise(previousActive, active_);
    sceneLoaded.Raise(scene, mode);
    return true;
}

void SceneManager::UnloadNow(Scene* scene) {
    // A copy, since destroying objects can change roots_ during the walk.
    auto roots = scene->roots_;
    for (GameObject* go : roots)
        if (Object::IsAlive(go->handle())) engine_.DestroyImmediate(go);
    scene->loaded_ = false;
    sceneUnloaded.Raise(scene);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    // Keeps the scene alive until the function returns, because activeSceneChanged below still
    // passes its pointer. Listeners must not hold on to it after that.
    std::unique_ptr<Scene> holder;
    if (it != scenes_.end()) {
        holder = std::move(*it);
        scenes_.erase(it);
    }
    if (active_ == scene) {
        Scene* next = scenes_.empty() ? nullptr : scenes_.front().get();
        active_ = next;
        activeSceneChanged.Raise(scene, next);
    }
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneManager& m = Mgr();
    auto checked = m.ScenePath(name);
    if (!checked) return false;
    const auto& path = *checked;
    if (!std::filesystem::exists(path)) {
        m.LoadFailed(name, path.string() + ": file not found");
        return false;
    }
    // Within a frame, true means only that the file exists and the load is queued; a file that
    // then fails to parse shows up in LoadFailures.
    if (!m.engine_.InFrame()) return m.LoadNow(name, mode);
    m.pending_.push_back({name, mode, nullptr, false, 1});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    SceneManager& m = Mgr();
    auto op = std::make_shared<AsyncOperation>();
    auto checked = m.ScenePath(name);
    if (!checked) {
        op->Complete(true);
        return op;
    }
    const auto& path = *checked;
    if (!std::filesystem::exists(path)) {
        m.LoadFailed(name, path.string() + ": file not found");
        op->Complete(true);
        return op;
    }
    op->progress_ = 0.f;
    m.pending_.push_back({name, mode, op, false, 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    SceneManager& m = Mgr();
    auto op = std::make_shared<AsyncOperation>();
    if (!GetSceneByName(name)) {
        Log::Error("Scene '{}' cannot be unloaded: it is not loaded", name);
        op->Complete(true);
        return op;
    }
    // The mode is just a filler here: ProcessSwitches does not read it for an unload.
    m.pending_.push_back({name, LoadSceneMode::Additive, op, true, 0});
    return op;
}

void SceneManager::ProcessSwitches() {
    if (pending_.empty()) return;
    // Moved out first, so requests queued by callbacks or signal listeners during the loop wait
    // for the next call.
    auto work = std::move(pending_);
    pending_.clear();
    std::vector<Pending> later;
    for (auto& p : work) {
        if (p.unload) {
            // The scene may have gone since the request; the operation then still completes as a
            // success.
            if (Scene* s = GetSceneByName(p.name)) UnloadNow(s);
            if (p.op) p.op->Complete(false);
            continue;
        }
        // A background load reads for one frame, then waits for activation at 0.9.
        if (p.op && p.framesWaited == 0) {
            // The first call only moves progress to 0.9. The next one runs LoadNow, which parses
            // the file, provided allowSceneActivation is true.
            p.framesWaited = 1;
            p.op->progress_ = 0.9f;
            later.push_back(std::move(p));
            continue;
        }
        if (p.op && !p.op->allowSceneActivation) {
            later.push_back(std::move(p));
            continue;
        }
        bool ok = LoadNow(p.name, p.mode);
        if (p.op) p.op->Complete(!ok);
    }
    for (auto& p : later) pending_.push_back(std::move(p));
}

// Unloads the newest scene first, then destroys the kept objects and last the templates. The kept_
// and templates_ scenes themselves remain.
void SceneManager::DestroyAllScenes() {
    pending_.clear();
    while (!scenes_.empty()) UnloadNow(scenes_.back().get());
    auto keptRoots = kept_->roots_;
    for (GameObject* go : keptRoots)
        if (Object::IsAlive(go->handle())) engine_.DestroyImmediate(go);
    auto tmpl = templates_->roots_;
    for (GameObject* go : tmpl)
        if (Object::IsAlive(go->handle())) engine_.DestroyImmediate(go);
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(kept_.get());
    return out;
}

Scene* SceneManager::GetActiveScene() {
    SceneManager& m = Mgr();
    // With no active scene an empty one is made, so callers do not get null; no signal is raised
    // for it.
    if (!m.active_) m.active_ = m.NewScene("Untitled");
    return m.active_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    SceneManager& m = Mgr();
    // The kept and template scenes cannot become active.
    if (!scene || !scene->loaded_ || scene == m.kept_.get() || scene == m.templates_.get()) return false;
    Scene* prev = m.active_;
    m.active_ = scene;
    if (prev != scene) m.activeSceneChanged.Raise(prev, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // When a name is loaded twice the earliest one wins. The kept scene is not searched.
    for (auto& s : Mgr().scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Mgr().scenes_.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    // An index is a place in load order, so it shifts when an earlier scene is unloaded.
    auto& list = Mgr().scenes_;
    if (index < 0 || index >= static_cast<int>(list.size())) throw std::out_of_range("scene index out of range");
    return list[static_cast<size_t>(index)].get();
}

Scene* SceneManager::keptScene() { return Mgr().kept_.get(); }

}  // namespace engine
