#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
class RectTransform;
class ScreenTransition;
}  // namespace engine

// Base of every screen and popup opened through UIManager; a component on the screen's root.
class UICanvas : public engine::Behaviour {
public:
    bool IsDestroyOnClose = false;
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::ScreenTransition> transitionBase;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Animator> m_Animator;

    // Registers the screen on UIManager's back stack with its back action; also drops a
    // close still pending from an earlier Close(delay), so it cannot hide the reopened screen.
    virtual void Setup();
    // The back action; nothing in the base.
    virtual void BackKey() {}
    virtual void Open();
    virtual void CloseDirectly();
    // Plays the out-transition and calls "CloseDirectly" by name after `delayTime` seconds of game time.
    virtual void Close(float delayTime);

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnInit();
};
