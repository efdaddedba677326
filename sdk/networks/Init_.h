#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/SdkDictionaries.h"
#include "sdk/SdkEnums.h"
#include "sdk/WelmEventCallback.h"
#include "sdk/networks/AdUnitModule.h"

namespace QUAV {

class AdBridge;
class QUAV_Data;
class MainThreadJobQueue;

// One ad network's initialiser, a component on the bridge's object: it starts the network
// and, once the network is ready, makes one ad-unit module per format for the units the
// configuration gives it; then it forwards the bridge's requests to the format's module and
// raises the modules' ad events into the bridge's tables as main-thread jobs.
class Init_ : public engine::Behaviour {
public:
    // The initialiser waits for its network in steps of this many milliseconds.
    static constexpr int kInitWaitStepMs = 100;

    // ---- properties
    const DictUnitModule& AdUnitModule() const { return _adUnitModules; }
    AdBridge* AdManager() const;
    QUAV::QUAV_Data* QUAV_Data() const { return _QUAV_Data; }
    AD_NETWORK adNetWork() const { return _adNetWork; }

    // ---- virtual operations, in slot order
    virtual bool isInitDone() = 0;
    // Base part: not done, keeps the asset and the tables, logs.
    virtual Init_* InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks);
    // Sets up every format in value order (a failing format is logged and the next goes on),
    // then marks the initialiser done.
    virtual void onSDKInitDone();
    // The module factory: the module of the format is made by a main-thread job.
    virtual void checkUnitInit(AD_TYPE format);
    virtual void ShowAdDebugger() = 0;
    // Starts Show and returns at once.
    virtual void ShowAsync(AD_TYPE format, AdShowCallback callback, int ID, std::string placement);
    virtual Init_* Hide(AD_TYPE format, int ID);
    virtual Init_* Load(AD_TYPE format, int ID);
    virtual bool IsAdLoaded(AD_TYPE format, int ID);

    // Waits (100 ms steps, no limit) for the network, then lets the format's module show the
    // unit and raises OnPreOpen; without a module, answers None.
    engine::Task<Init_*> Show(AD_TYPE adFomart, AdShowCallback callback, int ID, std::string placement);
    // Hands a job to the queue that calls the event's handler of the format with the data. Safe
    // from any thread (off the main thread the job reaches the queue a frame later).
    Init_* EventCallback(AD_TYPE adFomart, AdUnitEvent Event, AdEventData datas);

    // ---- module classes, by the name "QUAV.AdUnitModule{format}_{network}" ignoring case
    static std::string ModuleClassName(AD_TYPE format, AD_NETWORK network);
    // Null when there is no such class; throws engine::AmbiguousTypeName when the name fits several.
    static const engine::TypeInfo* FindModuleClass(AD_TYPE format, AD_NETWORK network);
    // A failed look-up counts as no class.
    static bool HasModuleClass(AD_TYPE format, AD_NETWORK network);

    // "name (type)", the way an initialiser names itself in log lines.
    std::string ToString() const;

    // Runs `fn` on the main thread: at once there, else through the dispatcher. Network
    // callbacks go through it, so module code never runs on another thread.
    static void OnMainThread(std::function<void()> fn);

protected:
    // A new object "{Format}Module" under this one with the module class, initialised with
    // `ids` and entered in the module map.
    ::AdUnitModule* CreateModule(const engine::TypeInfo& cls, AD_TYPE format, const std::vector<std::string>& ids);
    // The format's module, or null.
    ::AdUnitModule* ModuleOf(AD_TYPE format) const;

    DictUnitModule _adUnitModules;
    DictUnitCallback* _listCallbacks = nullptr;
    QUAV::QUAV_Data* _QUAV_Data = nullptr;
    AD_NETWORK _adNetWork = AD_NETWORK::Base;
    std::atomic<bool> _isInitDone{false};
};

// Hands `fn(*module)` to the main-thread job queue; dropped when the module is gone by then.
template <class M, class F>
void QueueOn(M* module, F fn) {
    engine::Ref<M> ref(module);
    MainThreadJobQueue::wkr()->AddJob([ref, fn = std::move(fn)] {
        if (M* me = ref.Get()) fn(*me);
    });
}

// A handler of `module` as a network callback: brought to the main thread and dropped when
// the module is gone by then.
template <class M, class... A>
std::function<void(const A&...)> Marshalled(M* module, void (M::*handler)(const A&...)) {
    engine::Ref<M> ref(module);
    return [ref, handler](const A&... args) {
        Init_::OnMainThread([ref, handler, args...] {
            if (M* me = ref.Get()) (me->*handler)(args...);
        });
    };
}

}  // namespace QUAV
