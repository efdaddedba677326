/*
 * Moves and scales a popup's content between two authored placements as a remote switch and the
 * MREC's load state decide. Enabling puts the popup in the normal layout and asks for the switch;
 * the answer comes back through OnRemoteAnswer, which picks the layout. Load results arrive
 * separately through the ad bridge's callbacks and are kept in AdsManager's bMrecLoaded, so they
 * are shared by every popup of this kind. Both layout methods also write the manager's
 * bMrecShowing.
 */
#include "screens/ads/MrecPopup.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "screens/ads/AdsManager.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(MrecPopup, engine::Behaviour, "MrecPopup");

using QUAV::AD_TYPE;
using QUAV::AdUnitEvent;

void MrecPopup::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_sFirebaseRemoteKey", _sFirebaseRemoteKey);
    v.Field("_tfTableOfContent", _tfTableOfContent);
    v.Field("_v3LocalPosNormal", _v3LocalPosNormal);
    v.Field("_fScaleNormal", _fScaleNormal);
    v.Field("_v3LocalPosMrec", _v3LocalPosMrec);
    v.Field("_fScaleMrec", _fScaleMrec);
    v.Field("bHideMrecOndisable", bHideMrecOndisable);
}

void MrecPopup::Place(const engine::Vector3& localPos, float scale) {
    // Without a table only the move is skipped; the callers still update bMrecShowing afterwards.
    if (!_tfTableOfContent) {
        engine::Log::Warning("MrecPopup on '{}': no _tfTableOfContent to place", gameObject()->name());
        return;
    }
    _tfTableOfContent->SetLocalPosition(localPos);
    _tfTableOfContent->SetLocalScale({scale, scale, scale});
}

void MrecPopup::ToNormalState() {
    engine::Log::Info("MrecPopup -> ToNormalState");
    Place(_v3LocalPosNormal, _fScaleNormal);
    AdsManager::Instant()->bMrecShowing = false;
}

void MrecPopup::EnterNormalState() { ToNormalState(); }

void MrecPopup::ToMrecState() {
    engine::Log::Info("MrecPopup -> ToMrecState");
    Place(_v3LocalPosMrec, _fScaleMrec);
    AdsManager::Instant()->bMrecShowing = true;
}

void MrecPopup::EnterMrecStateDemo() { ToMrecState(); }

void MrecPopup::EnterMrecState() {
    ToMrecState();
    AdsManager* ads = AdsManager::Instant();
    // ToMrecState has already set bMrecShowing, so with no MREC loaded the popup has to go back:
    // the flag turns true and then false within this one call, and the content ends in its normal
    // place.
    if (ads->bMrecLoaded) ads->ShowMrecAds();
    else ToNormalState();
}

void MrecPopup::OnMrecLoadFail(QUAV::AD_NETWORK, const QUAV::AdEventData&) {
    AdsManager* ads = AdsManager::Instant();
    ads->bMrecLoaded = false;
    // While bMrecShowing is set, a failed load leaves the layout alone and only clears
    // bMrecLoaded.
    if (!ads->bMrecShowing) ToNormalState();
}

void MrecPopup::OnMrecLoaded(QUAV::AD_NETWORK, const QUAV::AdEventData&) { AdsManager::Instant()->bMrecLoaded = true; }

void MrecPopup::OnEnable() {
    ToNormalState();
    // Raised before the request so that the callback carries this enable's own number. If the
    // popup is enabled twice before an answer, the requests carry 1 and 2, and the answer with 1
    // is dropped.
    const uint64_t generation = ++enableGeneration_;
    // The answer may come after the popup is destroyed, so the callback holds a Ref and checks it
    // instead of using a bare this.
    engine::Ref<MrecPopup> self(this);
    QUAV::FireBaseBridge::Instant()->GetValueRemoteAsync(_sFirebaseRemoteKey, [self, generation](engine::RemoteConfigValue v) {
        if (MrecPopup* popup = self.Get()) popup->OnRemoteAnswer(generation, v.BooleanValue());
    });
}

void MrecPopup::OnRemoteAnswer(uint64_t generation, bool mrecOn) {
    // An answer for an earlier enable, or one arriving after the popup closed, shows nothing.
    if (generation != enableGeneration_ || !isActiveAndEnabled()) return;
    if (mrecOn) EnterMrecState();
    else ToNormalState();
}

// The handlers are added here and removed in OnDestroy, not on enable and disable, so a closed
// popup still keeps bMrecLoaded up to date.
void MrecPopup::Start() {
    auto& table = QUAV::AdBridge::Instant()->Callbacks.At(AD_TYPE::MRecs);
    table.Add(AdUnitEvent::OnLoadFailed, this, &MrecPopup::OnMrecLoadFail);
    table.Add(AdUnitEvent::OnLoaded, this, &MrecPopup::OnMrecLoaded);
    handlersAdded_ = true;
}

void MrecPopup::OnDisable() {
    if (!bHideMrecOndisable) return;
    // While the town is being torn down its manager may be gone; none is made for this.
    if (AdsManager* ads = AdsManager::TryGetInstance()) ads->CloseMrecAds();
}

void MrecPopup::OnDestroy() {
    // A popup destroyed before its Start ran has added no handlers and has nothing to remove.
    if (!handlersAdded_) return;
    QUAV::AdBridge* bridge = QUAV::AdBridge::TryGetInstance();
    if (!bridge) return;
    if (auto* table = bridge->Callbacks.Find(AD_TYPE::MRecs)) {
        table->Remove(AdUnitEvent::OnLoadFailed, this, &MrecPopup::OnMrecLoadFail);
        table->Remove(AdUnitEvent::OnLoaded, this, &MrecPopup::OnMrecLoaded);
    }
}
