/*
 * Runs the timed choice between reviving and going home. OnActivated starts two linear tweens of
 * equal length, one writing the seconds and one draining the ring, and the end of the ring's tween
 * is the time-out. The time-out and the decline both end in SendHome, while a granted ad ends in
 * OnRevived, which hands over to the hub's OnPlayerClickRevive. Whichever choice is made first has
 * to stop the countdown, or the time-out would follow it. The opening_ counter ties an ad request
 * to the opening it was made in.
 */
#include "screens/halloween/UI_Halloween_Revive.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_UI.h"
#include "gameplay/level/LevelManager.h"
#include "screens/RewardedAd.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(UI_Halloween_Revive, BaseGUI_ScaleAnim, "UI_Halloween_Revive");
ENGINE_REGISTER_METHOD(UI_Halloween_Revive, OnClickRevive);
ENGINE_REGISTER_METHOD(UI_Halloween_Revive, OnClickNoThanks);

namespace {

GM* Hub() { return GM::TryGetInstance(); }

void ClosePopup() {
    GM* gm = Hub();
    if (GM_UI* ui = gm ? gm->ui.Get() : nullptr) ui->CloseUI<UI_Halloween_Revive>();
    else engine::Log::Error("UI_Halloween_Revive: no GM_UI to close the revive offer");
}

}  // namespace

// The instance id keeps two instances of this popup from killing each other's tweens, and the last
// digit tells the text tween from the fill tween: instance 42 gives "UI_Halloween_Revive421" and
// "UI_Halloween_Revive422".
std::string UI_Halloween_Revive::CountdownId() const { return fmt::format("UI_Halloween_Revive{0}1", GetInstanceID()); }
std::string UI_Halloween_Revive::FillId() const { return fmt::format("UI_Halloween_Revive{0}2", GetInstanceID()); }

void UI_Halloween_Revive::KillCountdown() {
    engine::Tweens::Kill(CountdownId());
    engine::Tweens::Kill(FillId());
}

void UI_Halloween_Revive::OnCreated() {
    BaseGUI_ScaleAnim::OnCreated();
    if (engine::Button* b = _btnRevive.Get()) b->onClick.AddListener(this, &UI_Halloween_Revive::OnClickRevive);
    if (engine::Button* b = _btnNoThanks.Get()) b->onClick.AddListener(this, &UI_Halloween_Revive::OnClickNoThanks);
}

void UI_Halloween_Revive::OnActivated() {
    ++opening_;
    Open();
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_revive_halloween().BooleanValue(), panel.Get());
    // Tweens left under these ids from an earlier opening would go on writing the text and could
    // still send the cat home, so they go before new ones start.
    KillCountdown();
    // Each opening hides the decline button and starts its own delay.
    noThanksShow_.Begin(*this, _btnNoThanks ? _btnNoThanks->gameObject() : nullptr, _fDelayNoThanks, true);

    engine::Ref<UI_Halloween_Revive> self(this);
    engine::Tweens::Value(_fTimeOut, 0.f, _fTimeOut,
                          [self](float v) {
                              UI_Halloween_Revive* me = self.Get();
                              // The cast drops the fraction: with 10 seconds, 9.5 left already
                              // reads "9" and the last second reads "0".
                              if (engine::Text* text = me ? me->_tmpProgress.Get() : nullptr)
                                  text->SetText(std::to_string(static_cast<int>(v)));
                          })
        .SetEase(engine::Ease::Linear)
        .SetId(CountdownId());
    if (engine::Text* text = _tmpProgress.Get()) text->SetText(std::to_string(static_cast<int>(_fTimeOut)));

    engine::Image* fill = _imgCircleProgressOut.Get();
    if (!fill) engine::Log::Warning("UI_Halloween_Revive '{}': no _imgCircleProgressOut", gameObject()->name());
    if (fill) fill->SetFillAmount(1.f);
    engine::Ref<engine::Image> fillRef(fill);
    // This tween runs even without an image, because its completion is the time-out; the fill
    // update alone is skipped then.
    engine::Tweens::Value(1.f, 0.f, _fTimeOut,
                          [fillRef](float v) {
                              if (engine::Image* f = fillRef.Get()) f->SetFillAmount(v);
                          })
        .SetEase(engine::Ease::Linear)
        .SetId(FillId())
        .OnComplete([self] {
            if (UI_Halloween_Revive* me = self.Get()) {
                QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("halloween_lose");
                me->SendHome();
            }
        });
}

void UI_Halloween_Revive::OnDeactivated() {
    noThanksShow_.Cancel();
    AdsManager::Instant()->CloseMrecAds();
}

void UI_Halloween_Revive::SendHome() {
    // The trip home is not awaited, and the popup closes even when no LevelManager is there to
    // start it.
    if (LevelManager* level = LevelManager::TryGetInstance()) level->TurnOnBaseScreenFrom("Env_Halloween").Forget();
    else engine::Log::Error("UI_Halloween_Revive: no LevelManager to bring the cat home");
    ClosePopup();
}

void UI_Halloween_Revive::OnClickRevive() {
    engine::Ref<UI_Halloween_Revive> self(this);
    // Copied by value: a request made in opening 3 no longer matches once opening_ is 4. The
    // countdown keeps running meanwhile, as nothing here stops it.
    const int opening = opening_;
    RewardedAd::Show(this, {.placement = "rv_halloween_revive",
                            .grant = [self] {
                                if (UI_Halloween_Revive* me = self.Get()) me->OnRevived();
                            },
                            .allowCreative = false,
                            // Only while this opening is still up: after the time-out or the
                            // decline the cat is already on its way home.
                            .condition = [self, opening] {
                                UI_Halloween_Revive* me = self.Get();
                                return me && me->opening_ == opening && me->gameObject()->activeInHierarchy();
                            }});
}

void UI_Halloween_Revive::OnRevived() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("halloween_revive");
    // Stopped before the popup closes, since the end of the fill would log a loss and send the
    // revived cat home.
    KillCountdown();
    ClosePopup();
    GM* gm = Hub();
    GM_Action* action = gm ? gm->action.Get() : nullptr;
    if (action && action->OnPlayerClickRevive.HasHandlers()) action->OnPlayerClickRevive.Raise();
}

void UI_Halloween_Revive::OnClickNoThanks() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("halloween_lose");
    // Without this the time-out could log "halloween_lose" a second time and call SendHome again.
    KillCountdown();
    SendHome();
}

void UI_Halloween_Revive::VisitFields(engine::FieldVisitor& v) {
    BaseGUI_ScaleAnim::VisitFields(v);
    v.Field("_fTimeOut", _fTimeOut);
    v.Field("_fDelayNoThanks", _fDelayNoThanks);
    v.Field("_imgCircleProgressOut", _imgCircleProgressOut);
    v.Field("_tmpProgress", _tmpProgress);
    v.Field("_btnRevive", _btnRevive);
    v.Field("_btnNoThanks", _btnNoThanks);
}
