/*
 * Switches the door and the sofa pair by activating their objects. Nothing here remembers the
 * earlier state, so a scene that switches a prop at its start must switch it back at its end.
 */
#include "gameplay/cutscenes/CutSceneSPManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CutSceneSPManager, engine::Behaviour, "CutSceneSPManager");

void CutSceneSPManager::TurnOnSofaCutScene() {
    // Without the twin the sofa is left as it is, rather than hidden with nothing in its place.
    if (!SofaCutScene) return;
    SofaCutScene->SetActive(true);
    if (Sofa) Sofa->SetActive(false);
}

void CutSceneSPManager::TurnOffSofaCutScene() {
    if (!SofaCutScene) return;
    SofaCutScene->SetActive(false);
    if (Sofa) Sofa->SetActive(true);
}

void CutSceneSPManager::SetDoorShown(bool shown) {
    engine::Transform* door = Door.Get();
    if (!door) {
        engine::Log::Warning("CutSceneSPManager '{}': no Door; the door step is skipped", gameObject()->name());
        return;
    }
    door->gameObject()->SetActive(shown);
}

void CutSceneSPManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("Door", Door);
    v.Field("Sofa", Sofa);
    v.Field("SofaCutScene", SofaCutScene);
}
