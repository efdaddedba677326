/*
 * Waits for the loading-done event, then plays the intro or, when the stored flag is already set,
 * goes straight to the end steps. Start subscribes to that event and to the timeline's stop, then
 * hides the object; the event shows it again, and the stop hides it and brings up the displays.
 * Both paths raise OnCutsceneEnd, but in a different order: before the displays when the intro was
 * seen earlier, after them when it has just stopped.
 */
#include "gameplay/cutscenes/HalloweenCutScene_Witch.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_UI.h"
#include "foundation/ui/UIManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/halloween/UI_Halloween_Gameplay.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(HalloweenCutScene_Witch, engine::Behaviour, "HalloweenCutScene_Witch");
ENGINE_REGISTER_METHOD(HalloweenCutScene_Witch, SkipBtn);

namespace {

// Null when no engine is current or no GM exists, so that OnDestroy can also run while the game is
// shutting down.
GM_Action* Actions() {
    GM* gm = engine::Engine::TryCurrent() ? GM::TryGetInstance() : nullptr;
    return gm ? gm->action.Get() : nullptr;
}

}  // namespace

bool HalloweenCutScene_Witch::Showed() { return engine::Prefs::GetInt(kShowedKey, 0) == 1; }

void HalloweenCutScene_Witch::SetShowed(bool showed) { engine::Prefs::SetInt(kShowedKey, showed ? 1 : 0); }

void HalloweenCutScene_Witch::Start() {
    if (GM_Action* action = Actions()) action->OnHalloweenLoadingDone.Add(this, &HalloweenCutScene_Witch::OnHalloweenLoadingDone);
    else engine::Log::Error("HalloweenCutScene_Witch '{}': no GM_Action; the intro never starts", gameObject()->name());
    if (engine::PlayableDirector* director = timeline.Get())
        director->stopped.Add(this, &HalloweenCutScene_Witch::OnTimelineStop);
    else engine::Log::Error("HalloweenCutScene_Witch '{}': no timeline", gameObject()->name());
    // Comes after the subscriptions; OnHalloweenLoadingDone relies on being called while the
    // object is hidden.
    gameObject()->SetActive(false);
}

void HalloweenCutScene_Witch::OnDestroy() {
    if (GM_Action* action = Actions()) action->OnHalloweenLoadingDone.Remove(this, &HalloweenCutScene_Witch::OnHalloweenLoadingDone);
}

void HalloweenCutScene_Witch::OnHalloweenLoadingDone() {
    if (Showed()) {
        RaiseCutsceneEnd();
        OpenHalloweenDisplay();
        ShowDisplay(true);
        return;
    }
    ShowDisplay(false);
    SetShowed(true);  // before it plays: an interrupted intro is not shown again
    // There is no Play call here: showing the object is the only step that starts the intro.
    gameObject()->SetActive(true);
}

void HalloweenCutScene_Witch::OnTimelineStop(engine::PlayableDirector*) {
    gameObject()->SetActive(false);
    OpenHalloweenDisplay();
    ShowDisplay(true);
    RaiseCutsceneEnd();
}

void HalloweenCutScene_Witch::SkipBtn() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("Skip_Cut_Scene_Witch");
    // The closing steps are left to OnTimelineStop; without a timeline the button only logs its
    // event.
    if (engine::PlayableDirector* director = timeline.Get()) director->Stop();
}

void HalloweenCutScene_Witch::OpenHalloweenDisplay() {
    GM* gm = GM::TryGetInstance();
    if (GM_UI* ui = gm ? gm->ui.Get() : nullptr) ui->OpenUI<UI_Halloween_Gameplay>();
    else engine::Log::Error("HalloweenCutScene_Witch: no GM_UI to open the Halloween display");
}

void HalloweenCutScene_Witch::ShowDisplay(bool shown) {
    if (GamePlayUI* display = UIManager::Instant()->GetUI<GamePlayUI>()) display->gameObject()->SetActive(shown);
}

void HalloweenCutScene_Witch::RaiseCutsceneEnd() {
    GM_Action* action = Actions();
    if (action && action->OnCutsceneEnd.HasHandlers()) action->OnCutsceneEnd.Raise();
}

void HalloweenCutScene_Witch::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("timeline", timeline);
    v.Field("cutSceneName", cutSceneName);
}
