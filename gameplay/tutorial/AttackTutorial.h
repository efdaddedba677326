#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Delegate.h"

namespace engine {
class GameObject;
class OnScreenControl;
class VoidEventChannelSO;
}  // namespace engine

// The hint over the attack button: shown when the guide line's volume asks, hidden by the
// next press the attack button takes.
class AttackTutorial : public engine::Behaviour {
public:
    engine::Ref<engine::VoidEventChannelSO> AttackTutorialEvent;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::OnScreenControl> attackButton;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void AttackTutorialHandle();
    void TurnOffTutorial();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Connection eventConnection_;
    engine::Connection pressConnection_;
};
