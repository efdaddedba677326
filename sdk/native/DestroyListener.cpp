#include "sdk/native/DestroyListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/native/AdNativeObject.h"

namespace QUAV::Lib {

ENGINE_REGISTER_TYPE(DestroyListener, engine::Behaviour, "QUAV.Lib.DestroyListener");

void DestroyListener::OnDestroy() {
    if (_ID == -1) return;
    AdBridge* bridge = AdBridge::TryGetInstance();
    DictNativeObject* views = bridge ? bridge->getNativeObject() : nullptr;
    const auto* view = views ? views->Find(_ID) : nullptr;
    // Only the view's present host hides it: one it has left since says nothing.
    if (!view || !view->Get() || view->Get()->transform()->parent() != transform()) return;
    bridge->HideAd(AD_TYPE::Native, _ID);
}

}  // namespace QUAV::Lib
