#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// Every component of type T among the loaded scenes, in load and hierarchy order; on active
// objects only unless includeInactive is set.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : Engine::Current().sceneManager().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            root->ForEachInHierarchy(
                [&](GameObject* go) {
                    for (T* t : go->GetComponents<T>()) out.push_back(t);
                },
                includeInactive);
    return out;
}

// The first of them, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : Engine::Current().sceneManager().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            T* found = nullptr;
            root->ForEachInHierarchy(
                [&](GameObject* go) {
                    if (found) return;
                    if (T* t = go->GetComponent<T>()) found = t;
                },
                includeInactive);
            if (found) return found;
        }
    return nullptr;
}

}  // namespace engine
