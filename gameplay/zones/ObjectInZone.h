#pragma once
#include <vector>

#include "engine/core/GameObject.h"

// A group of scene objects switched on and off together.
class ObjectInZone : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;

    virtual void DisableAllObject();
    virtual void ActiveAllObject();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetAll(bool active);
};
