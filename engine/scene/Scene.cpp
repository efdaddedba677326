/*
 * Adds a root at the end unless it is already listed; removal keeps the others in order.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) { roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end()); }

}  // namespace engine
