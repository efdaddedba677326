/*
 * Wraps one engine action asset and gives typed access to the actions of its single map. Callers
 * take a view from GamePlay(), enable the map through it and register receivers, which are then
 * called with each action's context. The view holds only a pointer back here, so every view works
 * on the same map and the same receiver list. The wrapper owns the asset; the map, action and
 * receiver pointers are raw. Dispose ends its use: asset() then gives null and the forwarders
 * throw.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"

namespace GameInputSpace {

// The game's action set, built from the action-map description it carries: one map
// "GamePlay" with Move, Fire, Jump, Look, Switch and UseSkill.
class GameInput {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    // Receivers of the GamePlay actions' callbacks.
    class IGamePlayActions {
    public:
        virtual ~IGamePlayActions() = default;
        // All six handlers are pure, so a receiver must define each one, if only with an empty
        // body.
        virtual void OnMove(const CallbackContext& context) = 0;
        virtual void OnFire(const CallbackContext& context) = 0;
        virtual void OnJump(const CallbackContext& context) = 0;
        virtual void OnLook(const CallbackContext& context) = 0;
        virtual void OnSwitch(const CallbackContext& context) = 0;
        virtual void OnUseSkill(const CallbackContext& context) = 0;
    };

    // A view of the map "GamePlay".
    struct GamePlayActions {
        // Not owned: a view must not be used after its wrapper is gone. Copying a view copies this
        // pointer and nothing else.
        GameInput* m_Wrapper;
        explicit GamePlayActions(GameInput& wrapper) : m_Wrapper(&wrapper) {}

        // A nested type may read its enclosing class's private members, which is how these getters
        // reach the cached pointers without a lookup by name.
        engine::InputAction* Move() const { return m_Wrapper->m_GamePlay_Move; }
        engine::InputAction* Fire() const { return m_Wrapper->m_GamePlay_Fire; }
        engine::InputAction* Jump() const { return m_Wrapper->m_GamePlay_Jump; }
        engine::InputAction* Look() const { return m_Wrapper->m_GamePlay_Look; }
        engine::InputAction* Switch() const { return m_Wrapper->m_GamePlay_Switch; }
        engine::InputAction* UseSkill() const { return m_Wrapper->m_GamePlay_UseSkill; }
        engine::InputActionMap* Get() const { return m_Wrapper->m_GamePlay; }
        // Lets a view be passed directly where a map pointer is expected; the result can be null.
        operator engine::InputActionMap*() const { return Get(); }
        // Switches this map alone and does nothing when the map pointer is null, whereas
        // GameInput::Enable goes through Asset() and throws after disposal.
        void Enable() { if (auto* m = Get()) m->Enable(); }
        void Disable() { if (auto* m = Get()) m->Disable(); }
        bool enabled() const { return Get() && Get()->enabled(); }
        // Null and already registered receivers are ignored.
        void AddCallbacks(IGamePlayActions* instance);
        void RemoveCallbacks(IGamePlayActions* instance);
        // Leaves `instance` as the only receiver.
        void SetCallbacks(IGamePlayActions* instance);

    private:
        void UnregisterCallbacks(IGamePlayActions* instance);
    };

    // The action-map description, as JSON.
    static const char* const kDescription;

    // Throws std::invalid_argument when the description lacks the map or an action.
    GameInput();
    ~GameInput();
    // Views point at this object and asset_ has a single owner, so copying is barred. With the
    // copy operations deleted no move is generated either, and the address stays fixed for the
    // object's life.
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // Null once disposed.
    engine::InputActionAsset* asset() const { return asset_.get(); }
    GamePlayActions GamePlay() { return GamePlayActions(*this); }

    // Forwarders to the asset.
    const std::optional<engine::InputBinding>& bindingMask() const { return Asset().bindingMask(); }
    // Taken by value and moved on, so a temporary reaches the asset without an extra copy here.
    void SetBindingMask(std::optional<engine::InputBinding> mask) { Asset().SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<std::string>>& devices() const { return Asset().devices(); }
    void SetDevices(std::optional<std::vector<std::string>> devices) { Asset().SetDevices(std::move(devices)); }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return Asset().controlSchemes(); }
    bool Contains(const engine::InputAction* action) const { return Asset().Contains(action); }
    // With end(), allows a range-for over the asset's actions. The iterators come from the asset
    // and must not be kept past Dispose.
    std::vector<engine::InputAction*>::const_iterator begin() const { return Asset().begin(); }
    std::vector<engine::InputAction*>::const_iterator end() const { return Asset().end(); }
    void Enable() { Asset().Enable(); }
    void Disable() { Asset().Disable(); }
    std::vector<engine::InputBinding> bindings() const { return Asset().bindings(); }
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return Asset().FindAction(actionNameOrId, throwIfNotFound);
    }
    // The action is a reference to the caller's pointer, so the asset can hand back an action
    // besides the returned int.
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const {
        return Asset().FindBinding(bindingMask, action);
    }
    // Destroys the asset; the object is of no further use.
    void Dispose();

private:
    // Const, yet it yields a mutable asset, because a const unique_ptr does not make its target
    // const. The const forwarders rely on this.
    engine::InputActionAsset& Asset() const;  // throws std::logic_error once disposed

    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* m_GamePlay = nullptr;
    // Receivers are not owned: each must stay alive for as long as it is registered.
    std::vector<IGamePlayActions*> m_GamePlayActionsCallbackInterfaces;
    engine::InputAction* m_GamePlay_Move = nullptr;
    engine::InputAction* m_GamePlay_Fire = nullptr;
    engine::InputAction* m_GamePlay_Jump = nullptr;
    engine::InputAction* m_GamePlay_Look = nullptr;
    engine::InputAction* m_GamePlay_Switch = nullptr;
    engine::InputAction* m_GamePlay_UseSkill = nullptr;
};

}  // namespace GameInputSpace
