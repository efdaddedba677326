/*
 * Destroys the nearest Zone above it when OnZoneDestroy is invoked, if wanted after a cut scene.
 * Awake hooks two listeners to that event, first the zone's destroyed model, then the cat's return
 * to its checkpoint. SetZoneDestroy only saves the mark and arms isPlayCutScene; InitCutScene then
 * plays the scene, whose end callback leads through host_ to DestroyedZone, the one place here
 * that invokes the event. InitCutScene does nothing while the flag is off, so SetZoneDestroy
 * normally comes first.
 */
#include "gameplay/zones/DestroyZone.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/zones/Zone.h"

ENGINE_REGISTER_TYPE(DestroyZone, engine::Behaviour, "DestroyZone");
ENGINE_REGISTER_METHOD(DestroyZone, InitCutScene);
ENGINE_REGISTER_METHOD(DestroyZone, DestroyedZone);

void DestroyZone::Awake() {
    Zone* zone = GetComponentInParent<Zone>(true);
    if (zone) {
        engine::Ref<Zone> target(zone);
        zoneListener_ = OnZoneDestroy.AddListener([target] {
            if (Zone* z = target.Get()) z->CreateZoneDestroyed();
        });
        // An asset already set in the fields is kept; the zone's own only fills a gap, so that the
        // mark is saved under the key Zone::Start reads.
        if (!zoneData_) zoneData_ = zone->zoneData;
    } else {
        engine::Log::Error("DestroyZone '{}': no Zone on its object or a parent", gameObject()->name());
    }
    repositionListener_ = OnZoneDestroy.AddListener([] {
        if (LevelManager* levels = LevelManager::TryGetInstance()) levels->RepositionPlayerAfterLoss();
        else engine::Log::Error("DestroyZone: no LevelManager to take the cat back to its checkpoint");
    });
}

void DestroyZone::OnDestroy() {
    OnZoneDestroy.RemoveListener(zoneListener_);
    OnZoneDestroy.RemoveListener(repositionListener_);
}

void DestroyZone::SetZoneDestroy() {
    isPlayCutScene = true;
    if (ZoneData* data = zoneData_.Get()) data->SetZoneDestroy();
    else engine::Log::Error("DestroyZone '{}': no zoneData; the destruction is not saved", gameObject()->name());
}

void DestroyZone::InitCutScene() {
    if (!isPlayCutScene) return;
    // Cleared before playing, so a second call during the scene returns at the check above.
    isPlayCutScene = false;
    // A false result means the end callback is not waited for: the zone is destroyed here at once.
    if (!host_.Play(this, "DestroyZone '" + gameObject()->name() + "' (destroyCutScene)", destroyCutScene.Get(),
                    cutSceneParent.Get(), [this] { OnCutSceneEndHandle(); }))
        DestroyedZone();
}

void DestroyZone::OnCutSceneEndHandle() {
    host_.End([this] { DestroyedZone(); }, {});
}

void DestroyZone::DestroyedZone() { OnZoneDestroy.Invoke(); }

void DestroyZone::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("zoneData", zoneData_);
    v.Field("destroyCutScene", destroyCutScene);
    v.Field("cutSceneParent", cutSceneParent);
    v.Field("OnZoneDestroy", OnZoneDestroy);
    v.Field("isPlayCutScene", isPlayCutScene);
}
