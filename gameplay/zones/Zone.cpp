/*
 * Shows one model at a time as a child of the zone and swaps it as the game advances. Start picks
 * the first model from the saved mark and the player's level; later changes come from the level
 * event or from outside calls such as DestroyZone's listener. All of them end in Create, which
 * removes the old model before making the new one and keeps currentZone and currentType_ in step.
 */
#include "gameplay/zones/Zone.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"

ENGINE_REGISTER_TYPE(Zone, engine::Behaviour, "Zone");
ENGINE_REGISTER_METHOD(Zone, CreateZoneNoItem);
ENGINE_REGISTER_METHOD(Zone, CreateZoneFullItem);
ENGINE_REGISTER_METHOD(Zone, CreateZoneDestroyed);

namespace {

// The headless summary's zones=<empty>:<full>:<destroyed>, by the models shown now.
const bool kSummaryFields = [] {
    // Registered during static initialization, which is all the bool is for; the counting happens
    // each time the summary calls the inner function.
    engine::RunSummary::AddField("zones", [] {
        int counts[3] = {0, 0, 0};
        // Without a running engine nothing is searched and the field reads 0:0:0; one empty and
        // two full zones read 1:2:0.
        if (engine::Engine::TryCurrent())
            for (Zone* zone : engine::FindObjectsOfType<Zone>())
                if (zone->CurrentZone() && zone->CurrentType() >= 0 && zone->CurrentType() < 3) ++counts[zone->CurrentType()];
        return std::to_string(counts[0]) + ":" + std::to_string(counts[1]) + ":" + std::to_string(counts[2]);
    });
    return true;
}();

}  // namespace

void Zone::Awake() {
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get()) channel->OnEventRaised.Add(this, &Zone::OnLevelUpHandle);
}

void Zone::OnDestroy() {
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get()) channel->OnEventRaised.Remove(this, &Zone::OnLevelUpHandle);
}

void Zone::Start() {
    ZoneData* data = zoneData.Get();
    if (!data) engine::Log::Error("Zone '{}': no zoneData; it shows no model", gameObject()->name());
    // The mark is tested before the level, so a zone wrecked in an earlier run starts wrecked
    // whatever the level is.
    if (data && data->IsZoneDestroyed()) {
        CreateZoneDestroyed();
        return;
    }
    UserData* user = UserData::Ins();
    // Without user data the level counts as 0. For levelActive 3, level 2 shows the empty model
    // and level 3 the full one.
    if ((user ? user->level : 0) < levelActive) CreateZoneNoItem();
    else CreateZoneFullItem();
}

void Zone::OnLevelUpHandle(int obj) {
    if (obj == levelActive) CreateZoneFullItem();
}

void Zone::CreateZoneNoItem() { Create(ZoneType::ZoneNoItem); }
void Zone::CreateZoneFullItem() { Create(ZoneType::ZoneFullItem); }

void Zone::CreateZoneDestroyed() {
    Create(ZoneType::ZoneDestroyed);
    // Raised also when Start restores a zone destroyed earlier, and when the template was missing,
    // so a listener cannot take it as a sign of a fresh destruction.
    OnZoneDestroyed.Invoke();
}

void Zone::Create(ZoneType type) {
    // Off at once, so its items and colliders leave now; freed at the end of the frame, so a
    // handler running inside it goes on to its end.
    if (engine::GameObject* old = currentZone.Get()) {
        old->SetActive(false);
        engine::Object::Destroy(old);
    }
    // Reset before the template lookup, so a missing template leaves CurrentZone null and
    // CurrentType -1 instead of the old model's values.
    currentZone = nullptr;
    currentType_ = -1;
    ZoneData* data = zoneData.Get();
    engine::GameObject* pref = data ? data->GetZone(type) : nullptr;
    if (!pref) {
        engine::Log::Error("Zone '{}': no {} template in its zoneData", gameObject()->name(), engine::EnumName(type));
        return;
    }
    currentZone = engine::GameObject::Instantiate(pref, transform());
    currentType_ = static_cast<int>(type);
}

void Zone::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("zoneData", zoneData);
    v.Field("levelActive", levelActive);
    v.Field("OnLevelUp", OnLevelUp);
    v.Field("OnZoneDestroyed", OnZoneDestroyed);
}
