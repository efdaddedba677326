#include "sdk/tracking/AppFlyerBridge.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AttributionService.h"
#include "sdk/QUAV_Data.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(AppFlyerBridge, engine::Behaviour, "QUAV.AppFlyerBridge");

QUAV::QUAV_Data* AppFlyerBridge::_QUAV_Data() const { return QUAV::QUAV_Data::Shared(); }

void AppFlyerBridge::OnCreated() {
    Singleton<AppFlyerBridge>::OnCreated();
    if (TryGetInstance() != this) return;  // a duplicate, going away
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // An inactive component counts too: it would start the service once enabled.
    if (!engine::FindObjectOfType<engine::AttributionClient>(true)) {
        auto* client = gameObject()->AddComponent<engine::AttributionClient>();
        // A setting: handed over, never logged.
        client->SetDevKey(_QUAV_Data()->AppFlyer_DevKey);
    }
    engine::AttributionService::Current().AdRevenueStart();
}

}  // namespace QUAV
