#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

// An on-screen joystick: a press places the base, a drag moves the knob (at most `magnitude`
// from the press point) and sets the shared direction, the screen's up being the world's forward.
class JoystickControl : public engine::Behaviour {
public:
    // The current direction, shared by every joystick of the run.
    static engine::Vector3 direct();
    static void SetDirect(const engine::Vector3& d);

    engine::Vector3 screen;
    engine::Vector3 startPoint;
    engine::Vector3 updatePoint;
    engine::Ref<engine::RectTransform> joystickBG;
    engine::Ref<engine::RectTransform> joystickControl;
    float magnitude = 100.f;
    bool active = false;

    // The pointer position relative to the screen centre.
    engine::Vector3 MousePosition() const;
    void ButtonDown();
    void ButtonUp();

    void Awake() override;
    void Update() override;
    void OnDisable() override { active = false; }
    void VisitFields(engine::FieldVisitor& v) override;
};
