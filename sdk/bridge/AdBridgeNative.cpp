// The bridge's native parts.
#include "sdk/bridge/AdBridge.h"
#include "sdk/native/AdNativeObject.h"
#include "sdk/networks/AdmobNativeModule.h"
#include "sdk/networks/Init_.h"

namespace QUAV {

// Each link may be missing: the Admob initialiser, its Native module, or a module of the expected
// class, which the dynamic_cast checks. A missing one gives null. Otherwise the result points to
// the module's table itself, not to a copy.
DictNativeObject* AdBridge::getNativeObject() {
    const auto* init = InitModules.Find(AD_NETWORK::Admob);
    Init_* admob = init ? init->Get() : nullptr;
    const auto* module = admob ? admob->AdUnitModule().Find(AD_TYPE::Native) : nullptr;
    auto* native = module ? dynamic_cast<AdUnitModuleNative_Admob*>(module->Get()) : nullptr;
    return native ? &native->NativeObjects() : nullptr;
}

void AdBridge::ShowAd(engine::GameObject* parent, int ID, const std::string& placement, float MinX, float MinY,
                      float MaxX, float MaxY) {
    DictNativeObject* views = getNativeObject();
    const auto* slot = views ? views->Find(ID) : nullptr;
    // A unit without a view ends here, before any show is requested.
    if (!slot || !slot->Get()) return;
    engine::Ref<Ad::Native::AdNativeObject_UI> view = *slot;
    engine::Ref<engine::GameObject> host(parent);
    // The callback can run after this method has returned, so it captures Refs by value and checks
    // both objects again before placing the view. States other than Open are ignored.
    ShowAd(
        AD_TYPE::Native, ID,
        [view, host, MinX, MinY, MaxX, MaxY](int id, AdUnitState state) {
            if (state != AdUnitState::Open) return;
            Ad::Native::AdNativeObject_UI* v = view.Get();
            engine::GameObject* h = host.Get();
            if (v && h) v->Show(h, id, MinX, MinY, MaxX, MaxY);
        },
        false, placement);
}

}  // namespace QUAV
