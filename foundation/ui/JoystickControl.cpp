/*
 * Turns a press and drag into a direction on the horizontal plane. ButtonDown records the press
 * point and starts tracking, Update follows the pointer on each frame while active is set, and
 * ButtonUp recentres the knob and zeroes the direction. The direction is kept in an engine module
 * rather than in the component, so all joysticks write the same value and the latest write is the
 * one readers see.
 */
#include "foundation/ui/JoystickControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(JoystickControl, engine::Behaviour, "JoystickControl");
ENGINE_REGISTER_METHOD(JoystickControl, ButtonDown);
ENGINE_REGISTER_METHOD(JoystickControl, ButtonUp);

namespace {
// The shared direction lives with the engine, so every run (and test) starts from zero.
struct JoystickShared final : engine::EngineModule {
    explicit JoystickShared(engine::Engine&) {}
    engine::Vector3 direct;
};
}  // namespace

engine::Vector3 JoystickControl::direct() { return engine::Engine::Current().Module<JoystickShared>().direct; }
void JoystickControl::SetDirect(const engine::Vector3& d) { engine::Engine::Current().Module<JoystickShared>().direct = d; }

void JoystickControl::Awake() {
    screen = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.f};
    SetDirect(engine::Vector3::zero());
    active = false;
}

engine::Vector3 JoystickControl::MousePosition() const {
    engine::Vector2 p = engine::Input::mousePosition();
    // Input positions are shifted by half the size stored in Awake: on a 1080 by 1920 screen, a
    // pointer at (640, 960) becomes (100, 0).
    return engine::Vector3{p.x, p.y, 0.f} - screen / 2.f;
}

void JoystickControl::ButtonDown() {
    startPoint = MousePosition();
    if (engine::RectTransform* bg = joystickBG.Get()) bg->SetLocalPosition({startPoint.x, startPoint.y, 0.f});
    active = true;
}

void JoystickControl::ButtonUp() {
    if (engine::RectTransform* knob = joystickControl.Get()) knob->SetLocalPosition({0.f, 0.f, 0.f});
    SetDirect(engine::Vector3::zero());
    active = false;
}

void JoystickControl::Update() {
    if (!active) return;
    updatePoint = MousePosition();
    engine::Vector3 offset = updatePoint - startPoint;
    // Limits the knob's travel only. With magnitude 100, a drag of (300, 400) has length 500 and
    // puts the knob (60, 80) from the press point.
    if (offset.magnitude() > magnitude) offset = offset.normalized() * magnitude;
    engine::Vector3 knobAt = startPoint + offset;
    if (engine::RectTransform* knob = joystickControl.Get()) knob->SetLocalPosition({knobAt.x, knobAt.y, 0.f});
    engine::Vector3 d = updatePoint - startPoint;
    // Uses the full drag, not the clamped offset, and drops its length, so a short drag steers as
    // strongly as a long one. The same (300, 400) drag gives (0.6, 0, 0.8). The threshold avoids
    // dividing by zero while the pointer is still on the press point.
    engine::Vector3 n = d.magnitude() > 0.00001f ? d / d.magnitude() : engine::Vector3::zero();
    SetDirect({n.x, 0.f, n.y});
}

void JoystickControl::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("joystickBG", joystickBG);
    v.Field("joystickControl", joystickControl);
    v.Field("magnitude", magnitude);
}
