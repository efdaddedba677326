/*
 * Lets the field visitor fill in a scene name and a load mode, then acts on both in Start. With an
 * empty name it logs a warning naming the object and loads nothing.
 */
#include "engine/world/SceneLoadTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace engine {

ENGINE_REGISTER_TYPE(SceneLoadTrigger, Behaviour, "SceneLoadTrigger");

void SceneLoadTrigger::Start() {
    if (sceneName.empty()) {
        Log::Warning("SceneLoadTrigger on '{}' has no scene to load", gameObject()->name());
        return;
    }
    SceneManager::LoadScene(sceneName, additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
}

void SceneLoadTrigger::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("sceneName", sceneName);
    v.Field("additive", additive);
}

}  // namespace engine
