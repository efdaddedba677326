/*
 * Switches one hint object on and off through two subscriptions held while the component is
 * enabled. The event channel leads to AttackTutorialHandle, which shows the hint; a press the
 * button takes leads to TurnOffTutorial, which hides it. Both handlers only set the active state,
 * so a repeated event changes nothing further.
 */
#include "gameplay/tutorial/AttackTutorial.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/events/VoidEventChannelSO.h"
#include "engine/input/OnScreenControl.h"

ENGINE_REGISTER_TYPE(AttackTutorial, engine::Behaviour, "AttackTutorial");
ENGINE_REGISTER_METHOD(AttackTutorial, TurnOffTutorial);
ENGINE_REGISTER_METHOD(AttackTutorial, AttackTutorialHandle);

void AttackTutorial::OnEnable() {
    if (auto* channel = AttackTutorialEvent.Get())
        eventConnection_ = channel->OnEventRaised.Add(this, &AttackTutorial::AttackTutorialHandle);
    if (auto* button = attackButton.Get())
        pressConnection_ = button->OnPressTaken.Add(this, &AttackTutorial::TurnOffTutorial);
}

void AttackTutorial::OnDisable() {
    eventConnection_.Disconnect();
    pressConnection_.Disconnect();
}

// The hint begins hidden even if the scene saved it as active.
void AttackTutorial::Start() { TurnOffTutorial(); }

void AttackTutorial::AttackTutorialHandle() {
    if (auto* hint = tutorial.Get()) hint->SetActive(true);
}

void AttackTutorial::TurnOffTutorial() {
    if (auto* hint = tutorial.Get()) hint->SetActive(false);
}

void AttackTutorial::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("AttackTutorialEvent", AttackTutorialEvent);
    v.Field("tutorial", tutorial);
    v.Field("attackButton", attackButton);
}
