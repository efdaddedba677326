#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"

// Which action button the shop shows: exactly one of its objects is active.
class ButtonState : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(State, int, Buy = 0, Ads = 1, Done = 2, Other = 3)

    std::vector<engine::Ref<engine::GameObject>> buttonObjects;  // one per State, in order

    void SetState(State state);
    // The state whose object is active, or -1.
    int Shown() const;

    void VisitFields(engine::FieldVisitor& v) override;
};
