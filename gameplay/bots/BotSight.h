#pragma once
#include "engine/core/Component.h"

class AggressionBot;

// The sight volume of a hunter: the cat entering it during GamePlay starts a chase to where it
// entered.
class BotSight : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<AggressionBot> bot;
};
