/*
 * Counts down in physics steps while no copy exists and spawns one when the time runs out. The
 * authored _spawnTime therefore sets only the first wait.
 */
#include "gameplay/world/SpawnItem.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SpawnItem, engine::Behaviour, "SpawnItem");
ENGINE_REGISTER_METHOD(SpawnItem, SpawnTheItem);

void SpawnItem::FixedUpdate() {
    // A live copy holds the countdown still, so the full wait begins after it has gone.
    if (_currentItem) return;
    _spawnTime -= engine::Time::deltaTime();
    if (_spawnTime > 0.f) return;
    _spawnTime = 4.f;  // the restart is fixed, not the authored time
    SpawnTheItem();
}

void SpawnItem::SpawnTheItem() {
    // A direct call can come while a copy is live; removing it first keeps the count at one.
    if (engine::GameObject* live = _currentItem.Get()) engine::Object::Destroy(live);
    engine::GameObject* item = Item.Get();
    if (!item) {
        engine::Log::Warning("Please add a item to spawn.");
        return;
    }
    _currentItem = engine::Ref<engine::GameObject>(
        engine::GameObject::Instantiate(item, transform()->position(), transform()->rotation()));
}

void SpawnItem::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("Item", Item);
    v.Field("_spawnTime", _spawnTime);
}
