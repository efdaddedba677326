#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/events/EventList.h"
#include "gameplay/cutscenes/CutScene.h"
#include "gameplay/cutscenes/CutSceneHost.h"
#include "gameplay/zones/ZoneData.h"

class Zone;

// The wrecking of the zone above it. From its creation to its destruction OnZoneDestroy also
// makes the nearest Zone (on its object or a parent) show its destroyed model and takes the cat
// back to its checkpoint. Its cut scene, when set, plays first; the zone is destroyed at its end,
// before the display returns.
class DestroyZone : public engine::Behaviour {
public:
    engine::Ref<CutScene> destroyCutScene;
    engine::Ref<engine::Transform> cutSceneParent;
    engine::EventList<> OnZoneDestroy;
    bool isPlayCutScene = false;

    // isPlayCutScene, and the destroyed mark saved at once.
    void SetZoneDestroy();
    // Only when isPlayCutScene: plays destroyCutScene; the zone is destroyed at its end.
    void InitCutScene();
    void OnCutSceneEndHandle();
    virtual void DestroyedZone();

    CutScene* currentCutScene() const { return host_.Current(); }
    ZoneData* zoneData() const { return zoneData_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    engine::Ref<ZoneData> zoneData_;  // the same as its zone's

private:
    engine::Connection zoneListener_;
    engine::Connection repositionListener_;
    CutSceneHost host_;
};
