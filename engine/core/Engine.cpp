/*
 * Runs the frame loop and owns the life of game objects, components and data assets. Step advances
 * the times, then runs posted jobs, pending starts, input, fixed steps, updates and the later
 * phases, and frees what was scheduled for destruction at the end. RefreshComponent is where a
 * component's hooks follow its active state; it feeds the start queue and the ordered update list
 * that Step works through. Hooks may create, disable or destroy things at any moment, so the loops
 * work on snapshots, weak references and slots set to null. The static Time and Application calls
 * act on whichever engine is current.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs one hook of game code; an exception is logged with the hook and the object's name.
template <class F>
void CallHook(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of {} on '{}' threw: {}", hook, c->GetType().shortName,
                   c->gameObject() ? c->gameObject()->name() : std::string("?"), e.what());
    } catch (...) {
        Log::Error("{} of {} on '{}' threw an unknown exception", hook, c->GetType().shortName,
                   c->gameObject() ? c->gameObject()->name() : std::string("?"));
    }
}

// The first source that names a folder wins: the settings, then a non-empty CAT_CONTENT_DIR
// environment variable, then the path built in under the same name.
std::filesystem::path ResolveContentFolder(const EngineSettings& s) {
    if (!s.contentFolder.empty()) return s.contentFolder;
    if (const char* env = std::getenv("CAT_CONTENT_DIR"); env && *env) return env;
    return CAT_CONTENT_DIR;
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      random_(settings_.seed),
      screenW_(settings_.screenWidth),
      screenH_(settings_.screenHeight),
      screenDpi_(settings_.screenDpi) {
    // The former engine is remembered so the destructor can put it back, which lets engines nest.
    // This one becomes current before the managers are built, so a call to Current() from their
    // constructors finds it.
    previous_ = g_current;
    g_current = this;
    contentFolder_ = ResolveContentFolder(settings_);
    dataFolder_ = settings_.dataFolder;
    // UseRealClock also loads the machine's UTC offset, so a run with a fixed frame time does not
    // take that from the host here.
    if (settings_.fixedFrameTime <= 0.f) clock_.UseRealClock();
    scenes_ = std::make_unique<SceneManager>(*this);
    resources_ = std::make_unique<Resources>(*this);
}

Engine::~Engine() {
    // Hooks run during teardown reach the engine through Current(), so this one must be current
    // until everything is gone.
    g_current = this;
    DestroyAll();
    g_current = previous_;
}

void Engine::DestroyAll() {
    // Scenes go first, while resources, assets and modules still exist for the OnDisable and
    // OnDestroy hooks of their objects. Modules are then released from the back of the list.
    scenes_->DestroyAllScenes();
    resources_->UnloadAll();
    for (auto& a : assets_)
        if (auto* d = dynamic_cast<DataAsset*>(a.get())) Guarded("OnDisable of a data asset", [d] { d->OnDisable(); });
    assets_.clear();
    while (!modules_.empty()) modules_.pop_back();
    moduleIndex_.clear();
    objects_.clear();
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    // One counter serves all phases, so an id alone is enough for RemovePhaseHook to find the
    // entry.
    int id = ++nextHookId_;
    phaseHooks_[static_cast<int>(phase)].push_back({id, std::move(fn)});
    return id;
}

void Engine::RemovePhaseHook(int id) {
    for (auto& list : phaseHooks_)
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->id == id) {
                list.erase(it);
                return;
            }
}

void Engine::RunPhase(FramePhase phase) {
    auto& list = phaseHooks_[static_cast<int>(phase)];
    if (list.empty()) return;
    // Hooks may add or remove hooks while running, which would invalidate the list. With the copy,
    // a hook removed during the phase still runs this once, and one added waits for the next run
    // of the phase.
    auto snapshot = list;
    for (auto& h : snapshot) Guarded("frame phase hook", h.fn);
}

void Engine::Step() {
    if (settings_.fixedFrameTime > 0.f) {
        Step(settings_.fixedFrameTime);
        return;
    }
    double now = RealSeconds();
    // A negative realLast_ means no real-time frame has run yet, so there is nothing to measure
    // from and a 60th of a second is assumed.
    float dt = realLast_ < 0 ? 1.f / 60.f : static_cast<float>(now - realLast_);
    realLast_ = now;
    Step(dt);
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::StepSeconds(float seconds) {
    float dt = settings_.fixedFrameTime > 0.f ? settings_.fixedFrameTime : 1.f / 60.f;
    // The margin keeps rounding from costing an extra frame: for one second from 0, a sum of
    // 0.9999999 already counts as reached.
    double end = time_.unscaledTime + seconds - 1e-6;
    while (time_.unscaledTime < end && !quitRequested_) Step(dt);
}

void Engine::Step(float dt) {
    // Restored at the end, so stepping one engine from inside another leaves the outer one
    // current.
    Engine* saved = g_current;
    g_current = this;
    inFrame_ = true;
    dt = std::max(0.f, dt);
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;
    // Only scaled time is capped. With a maximum of 0.1 and a timeScale of 2, a frame of 0.5 adds
    // 0.5 to unscaledTime but 0.2 to time.
    float capped = std::min(dt, time_.maximumDeltaTime);
    time_.deltaTime = capped * time_.timeScale;
    time_.frameDeltaTime = time_.deltaTime;
    time_.time += time_.deltaTime;
    clock_.Tick(dt);

    // Must follow the time update above, so that a job due at this frame's time runs now. Starts
    // come after it, which gives components created by a job their Start before this frame's first
    // update.
    dispatcher_.Drain(time_.unscaledTime);
    RunPhase(FramePhase::Dispatch);
    RunPendingStarts();
    input_.BeginFrame();
    RunPhase(FramePhase::Input);

    // Fixed steps catch up with scaled time, at most as many as the maximum delta allows.
    fixedAccumulator_ += time_.deltaTime;
    const double fixed = time_.fixedDeltaTime;
    // The subtraction absorbs rounding: 0.1 / 0.02 in floats can come out just above 5 and would
    // otherwise give 6 steps. At least one step is allowed even when the maximum delta is shorter
    // than a fixed step.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / fixed - 1e-6)));
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= fixed && steps < maxSteps) {
        // While this is set, Time::deltaTime() and Time::time() answer with the fixed step and
        // fixed time, so the same game code works in both kinds of update.
        time_.inFixedTimeStep = true;
        time_.fixedTime += fixed;
        RunUpdates(0);
        RunPhase(FramePhase::Physics);
        RunPhase(FramePhase::Contacts);
        RunPhase(FramePhase::FixedStepEnd);
        time_.inFixedTimeStep = false;
        fixedAccumulator_ -= fixed;
        ++steps;
    }
    // Drops a backlog that the step limit could not clear, so it does not pile up over frames.
    // With 0.02 steps, a limit of 5 and 0.3 of scaled time, 0.1 is used and the other 0.2 is
    // discarded. A remainder of one step or less is carried over.
    if (steps == maxSteps && fixedAccumulator_ > fixed) fixedAccumulator_ = 0.0;

    RunUpdates(1);
    RunPhase(FramePhase::AfterUpdate);
    RunPhase(FramePhase::DelayedCalls);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Timeline);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Navigation);
    RunUpdates(2);
    RunPhase(FramePhase::Camera);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::EndOfFrame);

    // Runs on both sides of the scene switch: first for what this frame scheduled, then for what
    // the switch itself queued.
    ProcessDestroys();
    scenes_->ProcessSwitches();
    ProcessDestroys();
    onFrameEnd.Raise();
    inFrame_ = false;
    g_current = saved;
}

namespace {
// True when the component, its object or one of its parents waits for a deferred destroy.
bool AwaitsDestroy(const Component* c) {
    if (c->IsPendingDestroy()) return true;
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->IsPendingDestroy()) return true;
    return false;
}
}  // namespace

void Engine::RunPendingStarts() {
    // A Start may create components that queue more starts. Swapping the queue out keeps the
    // iteration valid, and the outer loop starts the newcomers within the same frame.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared before the checks, so a component skipped because it is disabled can be
            // queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledState_ || c->destroyed_) continue;
            // Destroyed before its first start (a duplicate removing itself in its created or
            // enabled hook): it never starts, and so never updates.
            if (AwaitsDestroy(c)) continue;
            // Set before the call: a Start that throws is logged but not repeated, and enabling
            // the component again inside it queues nothing.
            c->started_ = true;
            CallHook(c, "Start", [c] { c->Start(); });
        }
    }
}

void Engine::RunUpdates(int which) {
    ++updateDepth_;
    // The list keeps its length during the loop: while updateDepth_ is above 0, RegisterUpdate
    // parks additions and UnregisterUpdate only nulls slots. Newcomers therefore get their first
    // call in a later pass.
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (!c || !c->started_) continue;
        switch (which) {
            case 0: CallHook(c, "FixedUpdate", [c] { c->FixedUpdate(); }); break;
            case 1: CallHook(c, "Update", [c] { c->Update(); }); break;
            default: CallHook(c, "LateUpdate", [c] { c->LateUpdate(); }); break;
        }
    }
    --updateDepth_;
    // A hook may step the engine and bring us here again. Only the outermost pass may move
    // entries, since outer loops still hold indices into the list.
    if (updateDepth_ > 0) return;
    CompactUpdates();
    if (!pendingUpdateAdds_.empty()) {
        auto adds = std::move(pendingUpdateAdds_);
        pendingUpdateAdds_.clear();
        for (Component* c : adds) {
            // RegisterUpdate ignores a component whose index is not -1, and these still carry the
            // -2 that marks them as parked.
            c->updateIndex_ = -1;
            RegisterUpdate(c);
        }
    }
}

void Engine::CompactUpdates() {
    if (!updatesDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < updates_.size(); ++r)
        if (updates_[r]) {
            // Slides the live entries down in their existing order and renumbers them, because
            // UnregisterUpdate finds a slot by this index alone.
            updates_[r]->updateIndex_ = static_cast<int>(w);
            updates_[w++] = updates_[r];
        }
    updates_.resize(w);
    updatesDirty_ = false;
}

void Engine::RegisterUpdate(Component* c) {
    if (!c->receivesUpdates_ || c->updateIndex_ != -1) return;
    if (c->order_ == 0) {
        // The sort key holds the execution order in the upper 32 bits and a running number in the
        // lower. Adding 2^31 makes negative orders sort first as unsigned values: -100 becomes
        // 2147483548, below 2147483648 for 0. The key is assigned once, so a component that is
        // disabled and enabled again returns to its old place among its equals.
        auto order = static_cast<uint64_t>(static_cast<int64_t>(c->GetType().executionOrder) + (1ll << 31));
        c->order_ = (order << 32) | (++orderSeq_ & 0xffffffffu);
    }
    if (updateDepth_ > 0) {
        // updateIndex_ has three states: a slot number from 0 up, -1 for not listed, and -2 for
        // waiting in pendingUpdateAdds_.
        c->updateIndex_ = -2;
        pendingUpdateAdds_.push_back(c);
        return;
    }
    // Null slots must go first, as both back() and the binary search below read order_ through the
    // entries.
    CompactUpdates();
    if (updates_.empty() || updates_.back()->order_ <= c->order_) {
        c->updateIndex_ = static_cast<int>(updates_.size());
        updates_.push_back(c);
        return;
    }
    auto it = std::upper_bound(updates_.begin(), updates_.end(), c,
                               [](Component* a, Component* b) { return a->order_ < b->order_; });
    size_t at = static_cast<size_t>(it - updates_.begin());
    updates_.insert(it, c);
    // The insertion moved every later entry by one, so their stored slots are rewritten too.
    for (size_t i = at; i < updates_.size(); ++i) updates_[i]->updateIndex_ = static_cast<int>(i);
}

void Engine::UnregisterUpdate(Component* c) {
    if (c->updateIndex_ >= 0) {
        // Nulling instead of erasing keeps indices valid for a running update loop; CompactUpdates
        // closes the gap later.
        updates_[static_cast<size_t>(c->updateIndex_)] = nullptr;
        updatesDirty_ = true;
    } else if (c->updateIndex_ == -2) {
        pendingUpdateAdds_.erase(std::remove(pendingUpdateAdds_.begin(), pendingUpdateAdds_.end(), c),
                                 pendingUpdateAdds_.end());
    }
    c->updateIndex_ = -1;
}

void Engine::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

// Brings a component in line with its object's active state and its own enabled flag, running only
// the hooks the change calls for. Calling it again without a change does nothing. The component
// must already be attached to an object.
void Engine::RefreshComponent(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy_) {
        if (c->enabledState_) {
            c->enabledState_ = false;
            UnregisterUpdate(c);
            CallHook(c, "OnDisable", [c] { c->OnDisable(); });
        }
        return;
    }
    // Each hook may destroy the component, so members are read after a hook only once this
    // reference has been tested.
    Ref<Component> alive(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        CallHook(c, "Awake", [c] { c->Awake(); });
        if (!alive || c->destroyed_ || !go->activeInHierarchy_) return;
    }
    // Read after Awake, which may have switched the component on or off.
    bool want = c->IsEnabledSelf();
    if (want && !c->enabledState_) {
        // State and registration change before the hook, so a SetEnabled(false) inside OnEnable is
        // seen as a real change and runs OnDisable. The start queued afterwards is then skipped by
        // RunPendingStarts.
        c->enabledState_ = true;
        RegisterUpdate(c);
        CallHook(c, "OnEnable", [c] { c->OnEnable(); });
        if (alive && !c->started_) QueueStart(c);
    } else if (!want && c->enabledState_) {
        c->enabledState_ = false;
        UnregisterUpdate(c);
        CallHook(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void Engine::ActivateLoaded(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> objs;
    for (GameObject* r : roots)
        r->ForEachInHierarchy([&](GameObject* go) {
            // Active flags are set for all the roots before any hook runs, so a hook that looks at
            // another loaded object finds its final state.
            go->activeInHierarchy_ = go->ComputeActiveInHierarchy();
            if (go->activeInHierarchy_) objs.push_back(go);
        });
    std::vector<Ref<Component>> comps;
    for (GameObject* go : objs)
        for (auto& c : go->components_) comps.emplace_back(c.get());
    // Created and enabled hooks of the whole batch run before any start, in execution order.
    std::stable_sort(comps.begin(), comps.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a.Get()->GetType().executionOrder < b.Get()->GetType().executionOrder;
    });
    for (auto& r : comps)
        if (Component* c = r.Get()) RefreshComponent(c);
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    objects_[raw->GetInstanceID()] = std::move(go);
    return raw;
}

void Engine::AdoptAsset(std::unique_ptr<Object> asset) {
    if (auto* d = dynamic_cast<DataAsset*>(asset.get())) Guarded("OnEnable of a data asset", [d] { d->OnEnable(); });
    assets_.push_back(std::move(asset));
}

void Engine::ScheduleDestroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0.f) {
        // Delays count in scaled time, so they stand still at a timeScale of 0. The object is not
        // marked as pending meanwhile and can still start and update.
        timedDestroys_.push_back({obj->handle(), time_.time + delay});
        return;
    }
    obj->pendingDestroy_ = true;
    destroyQueue_.push_back(obj->handle());
}

void Engine::ProcessDestroys() {
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        if (time_.time + 1e-9 >= it->at) {
            destroyQueue_.push_back(it->handle);
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy hooks may schedule more objects, so this repeats until the queue stays empty.
    // Handles that no longer resolve, such as an object queued twice, are passed over.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Handle h : batch)
            if (Object* o = Object::Resolve(h)) DestroyImmediate(o);
    }
}

void Engine::DestroyImmediate(Object* obj) {
    if (!obj) return;
    Handle h = obj->handle();
    if (!Object::IsAlive(h)) return;

    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroying_) return;
        std::vector<GameObject*> subtree;
        go->ForEachInHierarchy([&](GameObject* g) { subtree.push_back(g); });
        // The whole subtree is marked before any hook runs, so a hook that destroys one of these
        // objects again returns at the check above.
        for (GameObject* g : subtree) g->destroying_ = true;
        // Disabled hooks first, then destroyed hooks, as when the object is switched off and freed.
        for (GameObject* g : subtree) {
            bool wasActive = g->activeInHierarchy_;
            g->activeInHierarchy_ = false;
            std::vector<Component*> comps;
            for (auto& c : g->components_) comps.push_back(c.get());
            for (Component* c : comps) {
                if (wasActive) onComponentDeactivated.Raise(*c);
                if (c->enabledState_) {
                    c->enabledState_ = false;
                    UnregisterUpdate(c);
                    CallHook(c, "OnDisable", [c] { c->OnDisable(); });
                }
            }
        }
        for (GameObject* g : subtree) {
            std::vector<Component*> comps;
            for (auto& c : g->components_) comps.push_back(c.get());
            for (Component* c : comps) {
                if (c->destroyed_) continue;
                c->destroyed_ = true;
                UnregisterUpdate(c);
                // A component that never had its Awake, for example on an object that was never
                // active, gets no OnDestroy, but listeners are still told.
                if (c->awoken_) CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
                onComponentDestroyed.Raise(*c);
            }
            onObjectDestroyed.Raise(*g);
        }
        // Only the top object is unlinked, from its parent or from the scene's roots; everything
        // below it is freed along with it.
        Transform* t = go->transform_;
        if (t->parent_) {
            auto& sib = t->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
            t->parent_ = nullptr;
        } else if (go->scene_) {
            go->scene_->RemoveRoot(go);
        }
        // Free children before parents so no freed transform is read.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) objects_.erase((*it)->GetInstanceID());
        return;
    }

    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->destroyed_) return;
        GameObject* go = c->gameObject_;
        if (dynamic_cast<Transform*>(c) && go && go->transform_ == c) {
            Log::Error("Destroying the transform of '{}' is not allowed; destroy the object instead", go->name());
            // ScheduleDestroy may have set this mark. The transform lives on, so leaving it set
            // would make AwaitsDestroy hold back its start.
            c->pendingDestroy_ = false;
            return;
        }
        if (c->enabledState_) {
            c->enabledState_ = false;
            UnregisterUpdate(c);
            CallHook(c, "OnDisable", [c] { c->OnDisable(); });
        }
        // OnDisable may have destroyed this component already. The handle is tested first, so c is
        // not read once it is gone.
        if (!Object::IsAlive(h) || c->destroyed_) return;
        c->destroyed_ = true;
        UnregisterUpdate(c);
        if (c->awoken_) CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
        onComponentDestroyed.Raise(*c);
        if (go) go->RemoveComponent(c);
        return;
    }

    if (auto* d = dynamic_cast<DataAsset*>(obj)) {
        Guarded("OnDisable of a data asset", [d] { d->OnDisable(); });
        // The hook has run by now; erasing the entry frees the asset, so d must not be used
        // afterwards.
        auto it = std::find_if(assets_.begin(), assets_.end(), [d](auto& p) { return p.get() == d; });
        if (it != assets_.end()) assets_.erase(it);
        return;
    }
}

void Engine::ForEachActiveBehaviour(const std::function<void(Component&)>& fn) {
    // Callbacks may change the update list or destroy components, so it is copied into references
    // first and those that died are skipped.
    std::vector<Ref<Component>> snapshot;
    for (Component* c : updates_)
        if (c) snapshot.emplace_back(c);
    for (auto& r : snapshot)
        if (Component* c = r.Get()) fn(*c);
}

void Engine::SetApplicationFocus(bool focused) {
    // Stored before the hooks run, so Application::isFocused() already gives the new value inside
    // them.
    focused_ = focused;
    ForEachActiveBehaviour([focused](Component& c) {
        CallHook(&c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
    });
}

void Engine::SetApplicationPause(bool paused) {
    ForEachActiveBehaviour([paused](Component& c) {
        CallHook(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

// Static time access.
float Time::deltaTime() {
    auto& t = Engine::Current().timeState();
    return t.inFixedTimeStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().timeState().unscaledDeltaTime; }
float Time::time() {
    auto& t = Engine::Current().timeState();
    return static_cast<float>(t.inFixedTimeStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() { return Engine::Current().timeState().time; }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().timeState().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Engine::Current().timeState().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(Engine::Current().timeState().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().timeState().realtimeSinceStartup); }
float Time::timeScale() { return Engine::Current().timeState().timeScale; }
void Time::SetTimeScale(float s) { Engine::Current().timeState().timeScale = std::max(0.f, s); }
float Time::fixedDeltaTime() { return Engine::Current().timeState().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
    // Step divides by this value, so zero and negative values are ignored and the old one stays.
    if (dt > 0.f) Engine::Current().timeState().fixedDeltaTime = dt;
}
float Time::maximumDeltaTime() { return Engine::Current().timeState().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float dt) {
    if (dt > 0.f) Engine::Current().timeState().maximumDeltaTime = dt;
}
int64_t Time::frameCount() { return Engine::Current().timeState().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Current().timeState().inFixedTimeStep; }

int Application::targetFrameRate() { return Engine::Current().timeState().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().timeState().targetFrameRate = fps; }
const char* Application::version() { return CAT_APP_VERSION; }
bool Application::isFocused() { return Engine::Current().applicationFocused(); }

namespace {
// Per engine, so a test's setting ends with its engine.
struct DevelopmentBuildFlag : EngineModule {
    explicit DevelopmentBuildFlag(Engine&) {}
#ifdef CAT_DEVELOPMENT_BUILD
    bool on = true;
#else
    bool on = false;
#endif
};
}  // namespace

bool Application::isDebugBuild() { return Engine::Current().Module<DevelopmentBuildFlag>().on; }
void Application::SetDebugBuild(bool on) { Engine::Current().Module<DevelopmentBuildFlag>().on = on; }
std::string Application::persistentDataPath() { return Engine::Current().dataFolder().string(); }
void Application::Quit(int code) { Engine::Current().RequestQuit(code); }
NetworkReachability Application::internetReachability() { return Engine::Current().input().internetReachability(); }

namespace {
std::function<void(const std::string&)>& UrlOpener() {
    // Shared by all engines in the process, unlike the module above, so an opener outlives the
    // engine it was set under.
    static std::function<void(const std::string&)> opener;
    return opener;
}
}  // namespace

void Application::OpenURL(const std::string& url) {
    Log::Info("OpenURL: " + url);
    // Recorded before the opener is tried, so LastOpenedURL works with no opener installed.
    Engine::Current().input().RecordOpenedUrl(url);
    // Failures of the desktop's opener are not reported back, as on a device.
    if (auto& opener = UrlOpener()) opener(url);
}

std::string Application::LastOpenedURL() {
    const auto& urls = Engine::Current().input().openedUrls();
    return urls.empty() ? std::string() : urls.back();
}

void Application::SetURLOpener(std::function<void(const std::string&)> opener) { UrlOpener() = std::move(opener); }

}  // namespace engine
