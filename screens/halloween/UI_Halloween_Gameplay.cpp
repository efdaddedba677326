#include "screens/halloween/UI_Halloween_Gameplay.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_UI.h"

ENGINE_REGISTER_TYPE(UI_Halloween_Gameplay, engine::Behaviour, "UI_Halloween_Gameplay");

namespace {

GM* Hub() { return engine::Engine::TryCurrent() ? GM::TryGetInstance() : nullptr; }

}  // namespace

void UI_Halloween_Gameplay::Start() {
    GM* gm = Hub();
    if (GM_Action* action = gm ? gm->action.Get() : nullptr)
        action->OnGameplayModeChange.Add(this, &UI_Halloween_Gameplay::OnGameplayModeChange);
}

void UI_Halloween_Gameplay::OnDestroy() {
    GM* gm = Hub();
    if (GM_Action* action = gm ? gm->action.Get() : nullptr)
        action->OnGameplayModeChange.Remove(this, &UI_Halloween_Gameplay::OnGameplayModeChange);
}

void UI_Halloween_Gameplay::OnGameplayModeChange(EGameplayMode, EGameplayMode to) {
    if (to == EGameplayMode::Halloween) {
        _iPointCurrent = 0;
        return;
    }
    GM* gm = Hub();
    if (GM_UI* ui = gm ? gm->ui.Get() : nullptr) ui->CloseUI<UI_Halloween_Gameplay>();
}
