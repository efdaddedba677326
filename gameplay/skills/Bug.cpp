/*
 * Moves a pooled swarm in a straight line for a limited time. OnInit fixes the direction,
 * reactivates the bugs and schedules the return; Update then shifts the whole object each frame by
 * speed times frame time.
 */
#include "gameplay/skills/Bug.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Bug, GameUnit, "Bug");

void Bug::OnInit(const engine::Vector3& target) {
    dir = target.magnitude() > 1e-5f ? target.normalized() : engine::Vector3::zero();
    // A BugTrigger deactivates its own object when it bursts, so a reused swarm needs its bugs
    // switched on again.
    for (auto& ref : gameObjects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(true);
    Invoke("OnDespawn", playerSkillData ? playerSkillData->bugTimeDisable : 0.f);
}

void Bug::Update() {
    const float speed = playerSkillData ? playerSkillData->bugMoveSpeed : 0.f;
    engine::Transform* t = TF();
    t->SetPosition(t->position() + dir * (speed * engine::Time::deltaTime()));
    // A zero direction keeps the rotation it has.
    if (dir.sqrMagnitude() > 0.f) t->SetForward(dir);
}

void Bug::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
    v.Field("dir", dir);
    v.Field("gameObjects", gameObjects);
}
