/*
 * Counts broken items in the Halloween mode and turns the count into a win, a skin and a reward
 * popup. Start subscribes to the hub's events and OnDestroy unsubscribes, so handlers also run
 * while the display is hidden, which is how a revive click can bring it back. Loading and entering
 * the mode both set the count to zero, while dying and reviving leave it alone.
 */
#include "screens/halloween/UI_Halloween_Gameplay.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/hub/GM_UI.h"
#include "screens/halloween/UI_Halloween_Revive.h"
#include "screens/halloween/UI_Halloween_RewardPopup.h"
#include "screens/shop/GM_SoData.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(UI_Halloween_Gameplay, engine::Behaviour, "UI_Halloween_Gameplay");

namespace {

// Null both without a current engine and without a hub, so callers need a single check.
GM* Hub() { return engine::Engine::TryCurrent() ? GM::TryGetInstance() : nullptr; }

// Logs the missing GM_UI itself, so callers can simply return on null.
GM_UI* Popups() {
    GM* gm = Hub();
    GM_UI* ui = gm ? gm->ui.Get() : nullptr;
    if (!ui) engine::Log::Error("UI_Halloween_Gameplay: no GM_UI on the hub");
    return ui;
}

// The display's count on the headless summary line ("halloween=2/3"), "none" without one.
const bool kSummaryField = [] {
    engine::RunSummary::AddField("halloween", [] {
        GM* gm = Hub();
        // Read directly and not through Popups, which would log an error where "none" is an
        // ordinary answer.
        GM_UI* ui = gm ? gm->ui.Get() : nullptr;
        UI_Halloween_Gameplay* display = ui ? ui->GetUI<UI_Halloween_Gameplay>() : nullptr;
        return display ? fmt::format("{0}/{1}", display->_iPointCurrent, display->_iPointRequire) : std::string("none");
    });
    return true;
}();

// Also false when the hub or its mode part is missing; broken items and deaths are then ignored.
bool InHalloween() {
    GM* gm = Hub();
    GM_GameplayMode* mode = gm ? gm->gameplayMode.Get() : nullptr;
    return mode && mode->eGameplayMode() == EGameplayMode::Halloween;
}

}  // namespace

void UI_Halloween_Gameplay::Start() {
    GM* gm = Hub();
    GM_Action* action = gm ? gm->action.Get() : nullptr;
    if (!action) {
        engine::Log::Error("UI_Halloween_Gameplay '{}': no GM_Action to listen to", gameObject()->name());
        return;
    }
    action->OnHalloweenLoadingStart.Add(this, &UI_Halloween_Gameplay::OnHalloweenLoadingStart);
    action->OnPlayerDestroyMapItem.Add(this, &UI_Halloween_Gameplay::OnPlayerDestroyElement);
    action->OnPlayerDie.Add(this, &UI_Halloween_Gameplay::OnPlayerDie);
    action->OnGameplayModeChange.Add(this, &UI_Halloween_Gameplay::OnGameplayModeChange);
    action->OnPlayerClickRevive.Add(this, &UI_Halloween_Gameplay::OnPlayerClickRevive);
    // Marks that all five handlers are in place; without it OnDestroy leaves the hub alone.
    subscribed_ = true;
}

void UI_Halloween_Gameplay::OnDestroy() {
    if (!subscribed_) return;
    GM* gm = Hub();
    GM_Action* action = gm ? gm->action.Get() : nullptr;
    if (!action) return;
    action->OnHalloweenLoadingStart.Remove(this, &UI_Halloween_Gameplay::OnHalloweenLoadingStart);
    action->OnPlayerDestroyMapItem.Remove(this, &UI_Halloween_Gameplay::OnPlayerDestroyElement);
    action->OnPlayerDie.Remove(this, &UI_Halloween_Gameplay::OnPlayerDie);
    action->OnGameplayModeChange.Remove(this, &UI_Halloween_Gameplay::OnGameplayModeChange);
    action->OnPlayerClickRevive.Remove(this, &UI_Halloween_Gameplay::OnPlayerClickRevive);
}

// The resets change only the number, so slider and text are brought up to date when the display is
// next enabled.
void UI_Halloween_Gameplay::OnEnable() { ShowCount(); }

void UI_Halloween_Gameplay::ShowCount() {
    // 5 of 20 sets the slider to 0.25; a requirement of 0 gives an empty bar instead of a division
    // by zero.
    if (engine::Slider* slider = _sliderProgress.Get())
        slider->SetValue(_iPointRequire != 0 ? static_cast<float>(_iPointCurrent) / static_cast<float>(_iPointRequire) : 0.f);
    if (engine::Text* text = _tmpProgress.Get()) text->SetText(fmt::format("{0} / {1}", _iPointCurrent, _iPointRequire));
}

void UI_Halloween_Gameplay::OnHalloweenLoadingStart() { _iPointCurrent = 0; }

void UI_Halloween_Gameplay::OnGameplayModeChange(EGameplayMode, EGameplayMode to) {
    switch (to) {
        case EGameplayMode::None:
        case EGameplayMode::Normal:
            if (GM_UI* ui = Popups()) ui->CloseUI<UI_Halloween_Gameplay>();
            return;
        case EGameplayMode::Halloween: _iPointCurrent = 0; return;
    }
    // Reached only by a value outside the three cases above, since each of them returns.
    throw std::out_of_range("to");
}

void UI_Halloween_Gameplay::OnPlayerDestroyElement(Item*) {
    if (!InHalloween()) return;
    // Raised and shown before the win check, so the last item appears as "20 / 20" before Win
    // closes the display.
    ++_iPointCurrent;
    ShowCount();
    // Exactly: items broken after the win go on counting but never win again this visit.
    if (_iPointCurrent == _iPointRequire) Win();
}

void UI_Halloween_Gameplay::Win() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("halloween_win");
    GM_SoData* shop = GM_SoData::TryGetInstance();
    if (!shop) engine::Log::Error("UI_Halloween_Gameplay: no GM_SoData; the event skin is not stored");
    // Owned or not is the state before this win; the grant keeps an equipped skin equipped.
    const ShopItem::State before = shop ? shop->GetItemState(_eCatSkinType) : ShopItem::State::Buy;
    // Must stay after the state is read: once unlocked, the skin would no longer be in the Buy
    // state and a first win would be reported as already owned.
    if (shop) shop->UnlockSkin(_eCatSkinType);
    GM_UI* ui = Popups();
    // The skin is already unlocked here, so a missing GM_UI costs the popups but not the prize.
    if (!ui) return;
    ui->CloseUI<UI_Halloween_Gameplay>();
    if (UI_Halloween_RewardPopup* reward = ui->GetAndOpenUI<UI_Halloween_RewardPopup>()) {
        // Filled in after GetAndOpenUI has returned, so code run by that call still sees the
        // popup's earlier values.
        reward->owned = before != ShopItem::State::Buy;
        reward->eCatSkinType = _eCatSkinType;
    } else {
        engine::Log::Error("UI_Halloween_Gameplay: GM_UI lists no UI_Halloween_RewardPopup");
    }
}

void UI_Halloween_Gameplay::OnPlayerDie() {
    // Deaths outside the Halloween mode must not bring up this revive offer.
    if (!InHalloween()) return;
    GM_UI* ui = Popups();
    if (!ui) return;
    ui->CloseUI<UI_Halloween_Gameplay>();
    ui->OpenUI<UI_Halloween_Revive>();
}

// The count is not touched, so a cat caught at 12 of 20 goes on from 12.
void UI_Halloween_Gameplay::OnPlayerClickRevive() {
    if (GM_UI* ui = Popups()) ui->OpenUI<UI_Halloween_Gameplay>();
}

void UI_Halloween_Gameplay::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_iPointRequire", _iPointRequire);
    v.Field("_iPointCurrent", _iPointCurrent);
    v.Field("_eCatSkinType", _eCatSkinType);
    v.Field("_sliderProgress", _sliderProgress);
    v.Field("_tmpProgress", _tmpProgress);
}
