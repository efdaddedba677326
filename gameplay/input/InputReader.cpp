/*
 * Turns action callbacks into events that gameplay code can listen to. The first OnEnable builds
 * the action set and registers this reader as its only receiver; each enable then switches the map
 * on, and OnDisable switches it off but keeps the set. While the map is on, a callback reads its
 * context and raises the matching event, and button callbacks go through SendClick first.
 */
#include "gameplay/input/InputReader.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/remote/FireBaseBridge.h"

namespace GameInputSpace {

ENGINE_REGISTER_TYPE(InputReader, engine::DataAsset, "GameInputSpace.InputReader");

namespace {

// The analytics send of a press: the bridge's one-parameter event ("value" = "1").
void SendToAnalytics(std::string_view eventName) {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam(std::string(eventName));
}

}  // namespace

InputReader::InputReader() : sendAnalytics(&SendToAnalytics) {}

InputReader::~InputReader() = default;

void InputReader::OnEnable() {
    // Built on the first enable only; later enables reuse the set together with its registration.
    if (!_gameInput) {
        _gameInput = std::make_unique<GameInput>();
        _gameInput->GamePlay().SetCallbacks(this);
    }
    EnableAllInput();
}

void InputReader::OnDisable() { DisableAllInput(); }

void InputReader::EnableAllInput() {
    // Before the first OnEnable there is no set, and the call does nothing.
    if (_gameInput) _gameInput->GamePlay().Enable();
}

void InputReader::DisableAllInput() {
    if (_gameInput) _gameInput->GamePlay().Disable();
}

void InputReader::SendClick() {
    // An empty function turns the analytics off without affecting the events.
    if (sendAnalytics) sendAnalytics("user_click");
}

void InputReader::OnMove(const GameInput::CallbackContext& context) {
    // Every phase: started, performed and canceled (whose value is zero) all steer.
    MoveEvent.Raise(context.ReadValue<engine::Vector2>());
}

void InputReader::OnLook(const GameInput::CallbackContext& context) {
    // A canceled look raises nothing, so listeners get no closing zero as they do from MoveEvent.
    if (context.performed()) LookEvent.Raise(context.ReadValue<engine::Vector2>());
}

void InputReader::OnFire(const GameInput::CallbackContext& context) {
    // One press can arrive as started, performed and canceled; letting only performed through
    // gives one click and one event.
    if (!context.performed()) return;
    SendClick();
    FireEvent.Raise();
}

void InputReader::OnJump(const GameInput::CallbackContext& context) {
    if (!context.performed()) return;
    SendClick();
    JumpEvent.Raise();
}

void InputReader::OnSwitch(const GameInput::CallbackContext& context) {
    if (!context.performed()) return;
    SendClick();
    SwitchEvent.Raise();
}

void InputReader::OnUseSkill(const GameInput::CallbackContext& context) {
    if (!context.performed()) return;
    SendClick();
    UseSkillEvent.Raise();
}

}  // namespace GameInputSpace
