/*
 * Puts each live listed object under a new wrapper that takes over its world position and
 * rotation, leaving the object at the wrapper's origin. The list is emptied only by
 * ClearGameObjectList, so a second wrap call adds another layer.
 */
#include "gameplay/world/CreateGameObject.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace m0rbit {

ENGINE_REGISTER_TYPE(CreateGameObject, engine::Behaviour, "m0rbit.CreateGameObject");
ENGINE_REGISTER_TYPE(LevelToolkit, engine::Behaviour, "m0rbit.LevelToolkit");
ENGINE_REGISTER_METHOD(CreateGameObject, WrapGameObjects);
ENGINE_REGISTER_METHOD(CreateGameObject, ClearGameObjectList);

void CreateGameObject::WrapGameObjects() {
    if (gameObjectsToWrap.empty()) {
        engine::Log::Warning("No GameObjects selected to wrap.");
        return;
    }
    for (engine::Ref<engine::GameObject>& ref : gameObjectsToWrap) {
        engine::GameObject* go = ref.Get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        engine::GameObject* wrapper = engine::GameObject::Create(go->name());
        wrapper->transform()->SetPositionAndRotation(t->position(), t->rotation());
        // The local values carried over here are replaced just below, so the object ends where the
        // wrapper stands.
        t->SetParent(wrapper->transform(), false);
        t->SetLocalPosition(engine::Vector3::zero());
        t->SetLocalRotation(engine::Quaternion::identity());
        // The old scale is not passed to the wrapper: an object with a local scale of 2 ends at 1.
        t->SetLocalScale(engine::Vector3::one());
    }
}

void CreateGameObject::ClearGameObjectList() {
    gameObjectsToWrap.clear();
    engine::Log::Info("GameObject list cleared.");
}

void CreateGameObject::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("gameObjectsToWrap", gameObjectsToWrap);
}

}  // namespace m0rbit
