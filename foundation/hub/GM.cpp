/*
 * Registers the town hub and exposes its references to the shared parts under their field names.
 * Users such as GM_Flow get the hub through TryGetInstance and test the reference they need for
 * null, since either may be absent.
 */
#include "foundation/hub/GM.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_ActionQueue.h"
#include "foundation/hub/GM_DynamicData.h"
#include "foundation/hub/GM_Flow.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/hub/GM_PackageStaticData.h"
#include "foundation/hub/GM_UI.h"
#include "foundation/pools/PoolObjects.h"

ENGINE_REGISTER_TYPE(GM, engine::Behaviour, "GM");

void GM::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("action", action);
    v.Field("actionQueue", actionQueue);
    v.Field("ui", ui);
    v.Field("packageStaticData", packageStaticData);
    v.Field("dynamicData", dynamicData);
    v.Field("flow", flow);
    v.Field("gameplayMode", gameplayMode);
    v.Field("pool", pool);
}
