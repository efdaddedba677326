#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/events/Delegate.h"
#include "engine/math/Vector2.h"
#include "gameplay/input/GameInput.h"

namespace GameInputSpace {

// The player's controls as plain events. Owns the game's action set, takes its callbacks,
// and raises an event per act: Move on every phase (zero on cancel), Look on performed
// values, and Fire, Jump, Switch and UseSkill on each press, each press first sending the
// "user_click" analytics event.
class InputReader : public engine::DataAsset, public GameInput::IGamePlayActions {
public:
    InputReader();
    ~InputReader() override;

    engine::Event<engine::Vector2> MoveEvent;
    engine::Event<> JumpEvent;
    engine::Event<> FireEvent;
    engine::Event<> FireEventCanceled;  // declared for listeners; nothing raises it
    engine::Event<> SwitchEvent;
    engine::Event<engine::Vector2> LookEvent;
    engine::Event<> UseSkillEvent;

    // Where a press's analytics event goes: by default the analytics bridge's one-parameter
    // event; tests may redirect it.
    std::function<void(std::string_view eventName)> sendAnalytics;

    void OnEnable() override;
    void OnDisable() override;

    void EnableAllInput();
    void DisableAllInput();

    void OnMove(const GameInput::CallbackContext& context) override;
    void OnFire(const GameInput::CallbackContext& context) override;
    void OnJump(const GameInput::CallbackContext& context) override;
    void OnLook(const GameInput::CallbackContext& context) override;
    void OnSwitch(const GameInput::CallbackContext& context) override;
    void OnUseSkill(const GameInput::CallbackContext& context) override;

    GameInput* gameInput() const { return _gameInput.get(); }

private:
    void SendClick();

    std::unique_ptr<GameInput> _gameInput;
};

}  // namespace GameInputSpace
