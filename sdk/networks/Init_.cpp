/*
 * Runs one ad network from start-up to its shows and events. InitSDK keeps the configuration and
 * the callback tables. Once onSDKInitDone is called, checkUnitInit finds a module class by name
 * for a format that has units and queues a job that builds it into _adUnitModules. Requests such
 * as Show, Hide and Load then go through ModuleOf to that module, while EventCallback carries
 * events the other way, into the tables. InitSDK has to come before onSDKInitDone, because the
 * set-up reads the configuration kept there.
 */
#include "sdk/networks/Init_.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/QUAV_Data.h"
#include "sdk/bridge/AdBridge.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(Init_, engine::Behaviour, "QUAV.Init_");

using engine::EnumName;
using engine::Log;

namespace {

const std::string kPrefix = CONSTANT::Prefix;


}  // namespace

AdBridge* Init_::AdManager() const { return AdBridge::Instant(); }

std::string Init_::ToString() const {
    return gameObject()->name() + " (" + engine::TypeRegistry::Of(typeid(*this)).fullName + ")";
}

// Subclasses set _adNetWork before they call this, as the log line here and the later class
// look-ups read it. Both pointers are kept as given, so what they point to must stay alive while
// this component uses it.
Init_* Init_::InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks) {
    _isInitDone.store(false);
    _QUAV_Data = data;
    _listCallbacks = callbacks;
    Log::Info("{}AdnetWork {} init!", kPrefix, EnumName(_adNetWork));
    return this;
}

void Init_::onSDKInitDone() {
    Log::Info("{}AdnetWork {} init done!", kPrefix, EnumName(_adNetWork));
    for (AD_TYPE format : engine::EnumValues<AD_TYPE>()) {
        // One format's failure must not keep the network from ever being done.
        try {
            checkUnitInit(format);
        } catch (...) {
            Log::Error("{}==> AdnetWork {} could not set up {}: {}", kPrefix, EnumName(_adNetWork), EnumName(format),
                       engine::ExceptionText(std::current_exception()));
        }
    }
    // Set after the loop, so a waiting Show goes on only when each format has had its turn, failed
    // ones included.
    _isInitDone.store(true);
}

// A format named Reward on network Max gives "QUAV.AdUnitModuleReward_Max". The rewarded class is
// registered with a small m in "module", so it is found only because the look-up ignores case.
std::string Init_::ModuleClassName(AD_TYPE format, AD_NETWORK network) {
    return fmt::format("QUAV.AdUnitModule{}_{}", EnumName(format), EnumName(network));
}

const engine::TypeInfo* Init_::FindModuleClass(AD_TYPE format, AD_NETWORK network) {
    return engine::TypeRegistry::FindSubclassIgnoreCase(engine::TypeRegistry::Of<::AdUnitModule>(),
                                                        ModuleClassName(format, network));
}

bool Init_::HasModuleClass(AD_TYPE format, AD_NETWORK network) {
    try {
        return FindModuleClass(format, network) != nullptr;
    } catch (const engine::AmbiguousTypeName&) {
        return false;
    }
}

void Init_::checkUnitInit(AD_TYPE format) {
    const std::vector<std::string> ids = _QUAV_Data->getAdUnitIds(format, _adNetWork);
    // A format without units gets no module, and later requests for it take the "not contain
    // adformat" branches.
    if (ids.empty()) return;
    const std::string className = ModuleClassName(format, _adNetWork);
    Log::Info(kPrefix + " ==> Create ad unit " + className);
    const engine::TypeInfo* cls = nullptr;
    try {
        cls = FindModuleClass(format, _adNetWork);
    } catch (const engine::AmbiguousTypeName& e) {
        Log::Error(e.what());
        return;
    }
    if (!cls || !cls->factory) {
        Log::Error("Unit {} not implement yet! Consider create class {}", EnumName(format), className);
        return;
    }
    // The job runs later, when this component may be gone, so it holds a Ref and checks it. The
    // ids and the class name are captured as copies because the locals end with this call.
    engine::Ref<Init_> self(this);
    MainThreadJobQueue::wkr()->AddJob([self, cls, format, ids, className] {
        Init_* me = self.Get();
        if (!me) return;
        ::AdUnitModule* module = me->CreateModule(*cls, format, ids);
        if (module)
            Log::Info(kPrefix + " ==> Add ad unit " + className + " of object " + module->gameObject()->name());
    });
}

::AdUnitModule* Init_::CreateModule(const engine::TypeInfo& cls, AD_TYPE format, const std::vector<std::string>& ids) {
    if (!cls.factory) return nullptr;
    engine::GameObject* go = engine::GameObject::Create(std::string(EnumName(format)) + "Module");
    go->transform()->SetParent(transform(), false);
    std::unique_ptr<engine::Component> made(static_cast<engine::Component*>(cls.factory()));
    // `made` owns the component until Attach takes it. If the class is no ad-unit module, the
    // unique_ptr frees the component and Destroy removes the new object; otherwise `module` stays
    // a plain pointer to the same component.
    auto* module = dynamic_cast<::AdUnitModule*>(made.get());
    if (!module) {
        engine::Object::Destroy(go);
        return nullptr;
    }
    // Attached before Init, so that Init already runs on a component that has its object.
    go->Attach(std::move(made));
    ::AdUnitModule* result = module->Init(this, format, ids);
    // Init may answer with a different module to serve the format; a null answer falls back to the
    // one just made.
    _adUnitModules.Set(format, result ? result : module);
    return module;
}

::AdUnitModule* Init_::ModuleOf(AD_TYPE format) const {
    const engine::Ref<::AdUnitModule>* m = _adUnitModules.Find(format);
    return m ? m->Get() : nullptr;
}

void Init_::OnMainThread(std::function<void()> fn) {
    engine::Engine& eng = engine::Engine::Current();
    if (eng.IsMainThread()) {
        fn();
        return;
    }
    // Here `fn` runs after this call has returned, so whatever it captures must still be valid
    // then.
    eng.dispatcher().Post(std::move(fn));
}

void Init_::ShowAsync(AD_TYPE format, AdShowCallback callback, int ID, std::string placement) {
    Show(format, std::move(callback), ID, std::move(placement)).Forget();
}

engine::Task<Init_*> Init_::Show(AD_TYPE adFomart, AdShowCallback callback, int ID, std::string placement) {
    co_await engine::BindTask(this);
    while (!_isInitDone.load()) co_await engine::Delay(kInitWaitStepMs);
    // Looked up after the wait and not before, so a module made in the meantime is found.
    if (::AdUnitModule* module = ModuleOf(adFomart)) {
        module->Show(ID, callback, placement);
        EventCallback(adFomart, AdUnitEvent::OnPreOpen, {});
    } else {
        Log::Error("{}==> this module is {} which not contain adformat {}!!!Please check Getmodule() again", kPrefix,
                   ToString(), EnumName(adFomart));
        // Without a module the caller still gets an answer, None, through the job queue.
        if (callback) MainThreadJobQueue::wkr()->AddJob([callback, ID] { callback(ID, AdUnitState::None); });
    }
    co_return this;
}

Init_* Init_::Hide(AD_TYPE format, int ID) {
    if (::AdUnitModule* module = ModuleOf(format)) module->Hide(ID);
    else
        Log::Error("{}==> this module is {} which not contain adformat {}!!!Please check Getmodule() again", kPrefix,
                   ToString(), EnumName(format));
    return this;
}

Init_* Init_::Load(AD_TYPE format, int ID) {
    if (::AdUnitModule* module = ModuleOf(format)) module->Load(ID);
    else
        Log::Error("{}==> this module is {} which not contain adformat {}!!!Please check Getmodule() again", kPrefix,
                   ToString(), EnumName(format));
    return this;
}

bool Init_::IsAdLoaded(AD_TYPE format, int ID) {
    if (::AdUnitModule* module = ModuleOf(format)) return module->IsLoaded(ID);
    Log::Error("adformat {} not exist, count: {}, it may casuse TarvikSDK still initing!, dont worry! ", EnumName(format),
               _adUnitModules.Count());
    return false;
}

Init_* Init_::EventCallback(AD_TYPE adFomart, AdUnitEvent Event, AdEventData datas) {
    Log::Info("{}==> try EventCallback of {} - event {} ", kPrefix, EnumName(adFomart), EnumName(Event));
    try {
        engine::Ref<Init_> self(this);
        const AD_NETWORK network = _adNetWork;
        // The format's table is looked up when the job runs, not now. The network and the data
        // travel inside the job, so they stay as they were when the event was raised.
        MainThreadJobQueue::Job job = [self, adFomart, Event, network, datas = std::move(datas)] {
            Init_* me = self.Get();
            if (!me || !me->_listCallbacks) return;
            if (const WelmEventCallback* table = me->_listCallbacks->Find(adFomart)) table->Invoke(Event, network, datas);
        };
        engine::Engine& eng = engine::Engine::Current();
        if (eng.IsMainThread()) MainThreadJobQueue::wkr()->AddJob(std::move(job));
        // The queue is reached from the main thread only; another thread's event goes there first.
        else eng.dispatcher().Post([job = std::move(job)] { MainThreadJobQueue::wkr()->AddJob(job); });
    } catch (...) {
        // An event that cannot be handed over is logged and dropped, so raising one does not throw
        // into the module's handler.
        Log::Error("{}==> Faild on invoke EventCallback of {} - event {} error: {}", kPrefix, EnumName(adFomart),
                   EnumName(Event), engine::ExceptionText(std::current_exception()));
    }
    return this;
}

}  // namespace QUAV
