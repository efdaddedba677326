#include "foundation/hub/GM_Flow.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/pools/PoolObjects.h"
#include "gameplay/items/ElementStatsUI.h"

ENGINE_REGISTER_TYPE(GM_Flow, engine::Behaviour, "GM_Flow");

ElementStatsUI* GM_Flow::AddElementStatsUI(Item* item) {
    (void)item;
    GM* gm = GM::TryGetInstance();
    PoolObjects* pool = gm ? gm->pool.Get() : nullptr;
    if (!pool || !_elementStatsUIPrefab) {
        engine::Log::Warning("GM_Flow on '{}': no {} for the item labels", gameObject()->name(),
                             pool ? "_elementStatsUIPrefab" : "hub pool");
        return nullptr;
    }
    engine::Canvas* canvas = _canvas.Get();
    return pool->SpawnObject<ElementStatsUI>(_elementStatsUIPrefab.Get(), canvas ? canvas->transform() : nullptr);
}

void GM_Flow::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("_canvas", _canvas);
    v.Field("_elementStatsUIPrefab", _elementStatsUIPrefab);
}
