/*
 * Compares the player's stored level with the trigger's own and, when it is high enough, asks the
 * zone spawner to start its cut scene.
 */
#include "gameplay/cutscenes/CutSceneTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "gameplay/zones/ControlBotByZone.h"

ENGINE_REGISTER_TYPE(CutSceneTrigger, engine::Behaviour, "CutSceneTrigger");

void CutSceneTrigger::OnTriggerEnter(engine::Collider*) {
    UserData* user = UserData::Ins();
    // Missing user data counts as level 0, so only a trigger set to 0 or below passes then.
    if ((user ? user->level : 0) < level) return;
    if (ControlBotByZone* spawner = controlBotByZone.Get()) spawner->InitCutScene();
    else engine::Log::Error("CutSceneTrigger '{}': no controlBotByZone", gameObject()->name());
}

void CutSceneTrigger::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("level", level);
    v.Field("controlBotByZone", controlBotByZone);
}
