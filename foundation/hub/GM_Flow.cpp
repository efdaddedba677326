/*
 * Supplies item labels from the hub's pool and opens pack offers on level changes. Start
 * subscribes to the hub's level event; each change then starts one remote read per pack row, and a
 * row whose level matches opens its offer. The hub and its parts are looked up at each use and
 * tested for null.
 */
#include "foundation/hub/GM_Flow.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_DynamicData.h"
#include "foundation/hub/GM_PackageStaticData.h"
#include "foundation/hub/GM_UI.h"
#include "foundation/hub/PackOffer.h"
#include "foundation/hub/PackRemoteLevel.h"
#include "foundation/pools/PoolObjects.h"
#include "gameplay/items/ElementStatsUI.h"

ENGINE_REGISTER_TYPE(GM_Flow, engine::Behaviour, "GM_Flow");

ElementStatsUI* GM_Flow::AddElementStatsUI(Item* item) {
    (void)item;
    GM* gm = GM::TryGetInstance();
    // A missing hub and a hub without a pool both end up as null here and share one warning.
    PoolObjects* pool = gm ? gm->pool.Get() : nullptr;
    if (!pool || !_elementStatsUIPrefab) {
        engine::Log::Warning("GM_Flow on '{}': no {} for the item labels", gameObject()->name(),
                             pool ? "_elementStatsUIPrefab" : "hub pool");
        return nullptr;
    }
    engine::Canvas* canvas = _canvas.Get();
    // Without a canvas the label is still spawned, with a null parent.
    return pool->SpawnObject<ElementStatsUI>(_elementStatsUIPrefab.Get(), canvas ? canvas->transform() : nullptr);
}

void GM_Flow::Start() {
    GM* gm = GM::TryGetInstance();
    if (GM_Action* action = gm ? gm->action.Get() : nullptr) {
        action->OnCatLevelChange.Add(this, &GM_Flow::OnCatLevelChange);
        // Records that the handler was really added, so OnDestroy skips the removal when Start
        // found no action part.
        subscribed_ = true;
    } else {
        engine::Log::Warning("GM_Flow on '{}': no GM hub with an action part; no pack offers at level changes",
                             gameObject()->name());
    }
}

void GM_Flow::OnDestroy() {
    if (!subscribed_) return;
    // Asked without creating: the hub may already be gone at the scene's end.
    GM* gm = GM::TryGetInstance();
    if (GM_Action* action = gm ? gm->action.Get() : nullptr) action->OnCatLevelChange.Remove(this, &GM_Flow::OnCatLevelChange);
}

void GM_Flow::OnCatLevelChange(int from, int to) {
    (void)from;
    GM* gm = GM::TryGetInstance();
    GM_PackageStaticData* table = gm ? gm->packageStaticData.Get() : nullptr;
    if (!table) {
        engine::Log::Warning("GM_Flow on '{}': no pack table (GM packageStaticData)", gameObject()->name());
        return;
    }
    // One read per row; each answer acts when it arrives.
    for (const PackageStaticData& row : table->arrPackagesData) OfferIfReached(row, to).BindTo(this).Forget();
}

// The row is taken by value because the coroutine outlives the loop that started it, and a
// reference into the table might not stay valid during the wait.
engine::Task<void> GM_Flow::OfferIfReached(PackageStaticData row, int to) {
    const std::optional<int> level = co_await PackRemoteLevel::Read(row.sRemoteLevelKey);
    // Only an exact match counts: with to at 5, a row at level 5 goes on, while one at 4 or
    // without a level ends here.
    if (!level || *level != to) co_return;
    // The hub is looked up after the wait, since it may have gone meanwhile. Checking the claim
    // here also catches a pack claimed while the read was pending.
    GM* gm = GM::TryGetInstance();
    GM_DynamicData* dynamicData = gm ? gm->dynamicData.Get() : nullptr;
    // Without a dynamicData part the claim cannot be checked, and the offer goes ahead.
    if (dynamicData && dynamicData->GetPackageClaimed(row.ePackType)) co_return;
    GM_UI* ui = gm ? gm->ui.Get() : nullptr;
    if (!ui) {
        engine::Log::Error("GM_Flow on '{}': no GM_UI to open the pack offer", gameObject()->name());
        co_return;
    }
    if (PackOffer* offer = ui->GetAndOpenUI<PackOffer>()) offer->Setup(row);
    else engine::Log::Error("GM_Flow on '{}': GM_UI lists no pack offer", gameObject()->name());
}

void GM_Flow::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("_canvas", _canvas);
    v.Field("_elementStatsUIPrefab", _elementStatsUIPrefab);
}
