#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace m0rbit {

// A level-building aid: wraps each listed object in a new parent of the same name.
class CreateGameObject : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToWrap;

    void WrapGameObjects();
    void ClearGameObjectList();
    void VisitFields(engine::FieldVisitor& v) override;
};

// Marks a level's tool object; it has no behaviour of its own.
class LevelToolkit : public engine::Behaviour {};

}  // namespace m0rbit
