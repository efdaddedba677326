/*
 * Turns a click on its own object's Button into a respawn coroutine; without a Button no listener
 * is added and only a warning is logged.
 */
#include "screens/display/UIElement_RespawnButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/level/LevelManager.h"

ENGINE_REGISTER_TYPE(UIElement_RespawnButton, engine::Behaviour, "UIElement_RespawnButton");

void UIElement_RespawnButton::Awake() {
    _btn = GetComponent<engine::Button>();
    if (!_btn) {
        engine::Log::Warning("UIElement_RespawnButton '{}': no Button on its object", gameObject()->name());
        return;
    }
    _btn->onClick.AddListener(this, &UIElement_RespawnButton::OnClickRespawnButton);
}

void UIElement_RespawnButton::OnClickRespawnButton() {
    LevelManager* levels = LevelManager::TryGetInstance();
    if (!levels) {
        engine::Log::Warning("UIElement_RespawnButton: no LevelManager; the cat is not respawned");
        return;
    }
    // Started on the manager and not on this component, so the coroutine belongs to the object
    // that does the respawning.
    levels->StartCoroutine(levels->IETeleToCurrentCP(true));
}
