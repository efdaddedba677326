#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/core/Singleton.h"

// The town's props that some cut scenes switch: the door hidden while they play, and the sofa
// swapped for its cut-scene twin.
class CutSceneSPManager : public CatUtilities::Singleton<CutSceneSPManager> {
public:
    engine::Ref<engine::Transform> Door;
    engine::Ref<engine::GameObject> Sofa;
    engine::Ref<engine::GameObject> SofaCutScene;

    // Nothing without SofaCutScene; otherwise the twin shown and the sofa hidden.
    void TurnOnSofaCutScene();
    // Nothing without SofaCutScene; otherwise the twin hidden and the sofa shown.
    void TurnOffSofaCutScene();
    // Shows or hides the door's object; nothing without a door, so a scene never stops halfway.
    void SetDoorShown(bool shown);

    void VisitFields(engine::FieldVisitor& v) override;
};
