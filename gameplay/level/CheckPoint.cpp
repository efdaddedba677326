#include "gameplay/level/CheckPoint.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "foundation/data/UserData.h"
#include "gameplay/level/CheckPointManager.h"

ENGINE_REGISTER_TYPE(CheckPoint, engine::Behaviour, "CheckPoint");

void CheckPoint::OnTriggerEnter(engine::Collider* other) {
    // Only the cat moves its own restart pose; bots, cars and flying pieces pass through.
    if (!other || !other->CompareTag("Player")) return;
    UserData* data = UserData::Ins();
    if (!data || data->level < level) return;
    CheckPointManager::Instant()->SetCurrentCheckPoint(position.Get(), true);
}

void CheckPoint::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("level", level);
    v.Field("position", position);
}
