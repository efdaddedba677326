#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

// Loads a scene as soon as its own scene starts (the splash hands over to the loading scene).
class SceneLoadTrigger : public Behaviour {
public:
    std::string sceneName;
    bool additive = false;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
