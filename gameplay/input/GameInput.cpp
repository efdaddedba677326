/*
 * Builds the input actions from an embedded JSON description and connects their events to listener
 * objects. The constructor parses the text into one asset and caches the map and its actions as
 * pointers; the GamePlayActions wrapper reaches the shared listener list through m_Wrapper.
 * AddCallbacks ties a listener's methods to the action phases, RemoveCallbacks unties them, and
 * SetCallbacks replaces the present listeners with one. Dispose drops the asset, the cached
 * pointers and the list together, after which Asset() throws.
 */
#include "gameplay/input/GameInput.h"

#include <algorithm>
#include <stdexcept>

namespace GameInputSpace {

// The names are the link to the code: the constructor looks up "GamePlay" and its six actions by
// these exact strings, and the bindings refer to actions the same way, so a rename must be made in
// all of these places. The WASD entry is a composite whose up, down, left and right parts follow
// it; keep them right after it, since only their position shows which composite they belong to.
// Look is bound to the gamepad's right stick alone, while the other five actions have both gamepad
// and keyboard bindings.
const char* const GameInput::kDescription = R"json({
    "name": "GameInput",
    "maps": [
        {
            "name": "GamePlay",
            "id": "a0b1b689-4eb9-50c0-9bd8-2fd39ca61558",
            "actions": [
                {
                    "name": "Move",
                    "type": "Value",
                    "id": "53e48762-5be1-5b74-9cf0-530fde6757a7",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Fire",
                    "type": "Button",
                    "id": "1fbbd591-efc4-50d4-a728-cd2c154f1e18",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Jump",
                    "type": "Button",
                    "id": "c4293bbd-5849-5e25-bc04-0c7931870d99",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Look",
                    "type": "Value",
                    "id": "90e8d872-16c9-5a5b-bb0e-0bee6931b367",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Switch",
                    "type": "Button",
                    "id": "057473ea-0744-567d-8d9d-c76a8cb1ee09",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "UseSkill",
                    "type": "Button",
                    "id": "7060c174-27d7-5fc4-8a39-00b2d7df9585",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "0873f1a2-a68e-5634-9edf-9c97517d878d",
                    "path": "<Gamepad>/leftStick",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "WASD",
                    "id": "bd3d8b01-4b5b-5845-a26a-f7dd166c9d41",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "c8d79231-9d0d-5187-a73d-e2327d222d9b",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "43f745bc-22cf-5ae2-9f87-3f8d18fff524",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "3fec7bee-69fd-59a3-8de8-f581d9f36903",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "b9322576-17cf-5487-aa49-7a9b1dce8d78",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "5c16eaec-4184-5c62-8bc9-744c641dbfe2",
                    "path": "<Keyboard>/j",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Fire",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "3bb284ad-0240-56c0-b5aa-d9291e0f82e1",
                    "path": "<Gamepad>/buttonEast",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Fire",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "9a8b7b0e-2070-5d7d-b19e-d7efa3030a48",
                    "path": "<Keyboard>/space",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Jump",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "7d392339-9676-50a8-972f-6a58265a6dad",
                    "path": "<Gamepad>/buttonNorth",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Jump",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "205d7897-1a6b-51d0-99c3-2f807b219c9a",
                    "path": "<Gamepad>/rightStick",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Look",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "0325d3ed-d717-5459-91be-ab69fcf4c621",
                    "path": "<Gamepad>/buttonWest",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Switch",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "7b6154d3-19be-5b37-9ebe-d77962f1b30d",
                    "path": "<Keyboard>/i",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Switch",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "8cfc15ef-7660-5ef0-a172-fc342e5a92ff",
                    "path": "<Gamepad>/buttonSouth",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "UseSkill",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "cb124ce6-c10d-5163-8f7a-c3cfcd6ceadc",
                    "path": "<Keyboard>/u",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "UseSkill",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})json";

// The order is fixed: the asset has to exist before the map is looked up, and the map before its
// actions. The results are used without a null check, so the names passed here must be present in
// kDescription. The cached pointers are usable only as long as the asset is.
GameInput::GameInput() {
    asset_ = engine::InputActionAsset::FromJson(kDescription, "GameInput");
    m_GamePlay = asset_->FindActionMap("GamePlay", true);
    m_GamePlay_Move = m_GamePlay->FindAction("Move", true);
    m_GamePlay_Fire = m_GamePlay->FindAction("Fire", true);
    m_GamePlay_Jump = m_GamePlay->FindAction("Jump", true);
    m_GamePlay_Look = m_GamePlay->FindAction("Look", true);
    m_GamePlay_Switch = m_GamePlay->FindAction("Switch", true);
    m_GamePlay_UseSkill = m_GamePlay->FindAction("UseSkill", true);
}

// Dispose is not needed before destruction, since asset_ releases what it holds by itself.
GameInput::~GameInput() = default;

// Ends the use of the object early. The cached pointers are cleared together with the asset so
// that no stale address stays behind, and the list is emptied without removing the subscriptions
// one by one. A second call changes nothing, as the members are empty by then.
void GameInput::Dispose() {
    asset_.reset();
    m_GamePlay = nullptr;
    m_GamePlay_Move = m_GamePlay_Fire = m_GamePlay_Jump = m_GamePlay_Look = m_GamePlay_Switch = m_GamePlay_UseSkill = nullptr;
    m_GamePlayActionsCallbackInterfaces.clear();
}

// After Dispose a late caller gets a clear exception here instead of a null dereference.
engine::InputActionAsset& GameInput::Asset() const {
    if (!asset_) throw std::logic_error("GameInput was disposed");
    return *asset_;
}

// Registers a listener once. A pointer already in the list returns before anything is subscribed,
// so one press does not reach the same OnFire twice in a phase. A null listener or a missing map
// changes nothing either. The list keeps a bare pointer, so remove a listener before destroying
// it.
void GameInput::GamePlayActions::AddCallbacks(IGamePlayActions* instance) {
    auto& list = m_Wrapper->m_GamePlayActionsCallbackInterfaces;
    if (!instance || !Get() || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    // One method receives all three phases, so a press and release of J can call OnFire up to
    // three times, and a listener that cares must tell the phases apart by its context. Six
    // actions with three phases make 18 subscriptions for one listener.
    auto subscribe = [instance](engine::InputAction* action, void (IGamePlayActions::*op)(const CallbackContext&)) {
        action->started.Add(instance, op);
        action->performed.Add(instance, op);
        action->canceled.Add(instance, op);
    };
    subscribe(Move(), &IGamePlayActions::OnMove);
    subscribe(Fire(), &IGamePlayActions::OnFire);
    subscribe(Jump(), &IGamePlayActions::OnJump);
    subscribe(Look(), &IGamePlayActions::OnLook);
    subscribe(Switch(), &IGamePlayActions::OnSwitch);
    subscribe(UseSkill(), &IGamePlayActions::OnUseSkill);
}

// Undoes the subscriptions but leaves the list alone, so its callers have to update the list
// themselves. The pairs of action and method must mirror those in AddCallbacks: one that is added
// there and left out here would go on calling a removed listener.
void GameInput::GamePlayActions::UnregisterCallbacks(IGamePlayActions* instance) {
    if (!Get()) return;
    auto unsubscribe = [instance](engine::InputAction* action, void (IGamePlayActions::*op)(const CallbackContext&)) {
        action->started.Remove(instance, op);
        action->performed.Remove(instance, op);
        action->canceled.Remove(instance, op);
    };
    unsubscribe(Move(), &IGamePlayActions::OnMove);
    unsubscribe(Fire(), &IGamePlayActions::OnFire);
    unsubscribe(Jump(), &IGamePlayActions::OnJump);
    unsubscribe(Look(), &IGamePlayActions::OnLook);
    unsubscribe(Switch(), &IGamePlayActions::OnSwitch);
    unsubscribe(UseSkill(), &IGamePlayActions::OnUseSkill);
}

// Works only on a listener in the list; for an unknown pointer it returns before touching an
// action. Once the entry is gone, the same listener can be added again.
void GameInput::GamePlayActions::RemoveCallbacks(IGamePlayActions* instance) {
    auto& list = m_Wrapper->m_GamePlayActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    UnregisterCallbacks(instance);
}

// Makes `instance` the sole listener: with two registered, both are unsubscribed and the list ends
// up holding just the new one. Passing null removes the present listeners and adds none.
void GameInput::GamePlayActions::SetCallbacks(IGamePlayActions* instance) {
    // A copy, unlike the references in AddCallbacks and RemoveCallbacks, so the loop does not
    // depend on the shared list staying unchanged.
    auto list = m_Wrapper->m_GamePlayActionsCallbackInterfaces;
    for (auto* item : list) UnregisterCallbacks(item);
    // Has to come before AddCallbacks: its duplicate check would otherwise find a listener that is
    // being set again and return, leaving it listed but unsubscribed.
    m_Wrapper->m_GamePlayActionsCallbackInterfaces.clear();
    AddCallbacks(instance);
}

}  // namespace GameInputSpace
