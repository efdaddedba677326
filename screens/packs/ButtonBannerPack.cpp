/*
 * Rotates banners for the packs the cat's level has unlocked and that are not yet claimed, and
 * opens the offer for the one on display. A level change or a claim rebuilds the list in
 * RefreshPackageList, which starts one ReadRow per table row; the last answer runs the callback
 * that shows, hides or slides the banner. RefreshBanner uses two images in turn, so one leaves
 * while the other enters. Code that needs the complete list has to run in that callback, since the
 * list is emptied first and filled as answers arrive.
 */
#include "screens/packs/ButtonBannerPack.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_DynamicData.h"
#include "foundation/hub/GM_PackageStaticData.h"
#include "foundation/hub/GM_UI.h"
#include "foundation/hub/PackRemoteLevel.h"
#include "screens/packs/UI_Popup_PackBase.h"

ENGINE_REGISTER_TYPE(ButtonBannerPack, engine::Behaviour, "ButtonBannerPack");
ENGINE_REGISTER_METHOD(ButtonBannerPack, RefreshBanner);

namespace {

// Bounds the redraw in GetRandomBannerPackData: when the list holds just the current pack, no draw
// can differ and the loop would not end.
constexpr int kMaxDraws = 10000;
// The two-argument form is the level event's listener.
constexpr void (ButtonBannerPack::*kOnCatLevelChange)(int, int) = &ButtonBannerPack::OnCatLevelChange;
// Handed to InvokeRepeating and CancelInvoke as text, so it has to match the registered method's
// name.
constexpr const char* kRefreshBanner = "RefreshBanner";

GM_Action* Actions() {
    GM* gm = GM::TryGetInstance();
    return gm ? gm->action.Get() : nullptr;
}

int CatLevel() {
    UserData* data = UserData::Ins();
    // Without user data the level is 0, which unlocks a pack only when its remote level is 0 or
    // less.
    return data ? data->level : 0;
}

}  // namespace

void ButtonBannerPack::Start() {
    if (GM_Action* action = Actions()) {
        // Subscribed from Start to OnDestroy, not while enabled: SetShown(false) below deactivates
        // this very object, and a hidden button must still hear the level change that brings it
        // back.
        action->OnCatLevelChange.Add(this, kOnCatLevelChange);
        action->OnClaimBannerPack.Add(this, &ButtonBannerPack::OnClaimBannerPack);
        subscribed_ = true;
    } else {
        engine::Log::Warning("ButtonBannerPack on '{}': no GM hub with an action part", gameObject()->name());
    }
    if (engine::Button* b = _btnBannerPack.Get()) b->onClick.AddListener(this, &ButtonBannerPack::OnClickBtnBannerPack);
    SetShown(false);
    const int level = CatLevel();
    engine::Log::Info(" -> {0} / {1}", level - 1, level);
    OnCatLevelChange(level - 1, level, true);
}

void ButtonBannerPack::OnDestroy() {
    engine::Tweens::Kill(TweenId(1));
    engine::Tweens::Kill(TweenId(2));
    if (!subscribed_) return;
    if (GM_Action* action = Actions()) {
        action->OnCatLevelChange.Remove(this, kOnCatLevelChange);
        action->OnClaimBannerPack.Remove(this, &ButtonBannerPack::OnClaimBannerPack);
    }
}

std::string ButtonBannerPack::TweenId(int n) const { return std::to_string(GetInstanceID()) + "RefreshBanner" + std::to_string(n); }

void ButtonBannerPack::SetShown(bool shown) { gameObject()->SetActive(shown); }

void ButtonBannerPack::OnCatLevelChange(int from, int to, bool forceRefreshBanner) {
    (void)from;
    (void)to;
    // Taken before RefreshPackageList empties the list; read after that it would no longer be the
    // old count.
    const size_t oldCount = _listBannerPackData.size();
    engine::Log::Info("ButtonBannerPack -> OnCatLevelChange -> {0}", oldCount);
    engine::Ref<ButtonBannerPack> self(this);
    RefreshPackageList([self, oldCount, forceRefreshBanner] {
        ButtonBannerPack* me = self.Get();
        if (!me) return;
        const size_t count = me->_listBannerPackData.size();
        engine::Log::Info("ButtonBannerPack -> OnCatLevelChange -> {0}", count);
        // An unchanged count leaves the visibility and the timer alone, so a level change that
        // adds no pack does not restart the rotation. Going from 0 to 2 packs shows the button and
        // plans the first slide after _fRefreshRate seconds, unless forceRefreshBanner asks for
        // one now as well.
        if (count != oldCount) {
            if (count == 2) {
                engine::Log::Info("ButtonBannerPack -> OnCatLevelChange -> _listBannerPackData 2");
                me->SetShown(true);
                me->CancelInvoke(kRefreshBanner);
                me->InvokeRepeating(kRefreshBanner, me->_fRefreshRate, me->_fRefreshRate);
            } else if (count == 1) {
                engine::Log::Info("ButtonBannerPack -> OnCatLevelChange -> _listBannerPackData 1");
                me->SetShown(true);
                me->RefreshBanner();
            }
        }
        if (forceRefreshBanner && !me->_listBannerPackData.empty()) me->RefreshBanner();
    });
}

void ButtonBannerPack::RefreshPackageList(std::function<void()> callBack) {
    _listBannerPackData.clear();
    GM* gm = GM::TryGetInstance();
    GM_PackageStaticData* table = gm ? gm->packageStaticData.Get() : nullptr;
    if (!table) {
        engine::Log::Warning("ButtonBannerPack on '{}': no pack table (GM packageStaticData)", gameObject()->name());
        return;
    }
    auto refresh = std::make_shared<Refresh>();
    refresh->rows = table->arrPackagesData.size();
    refresh->callBack = std::move(callBack);
    // No row means no answer to count, so the callback is run here.
    if (refresh->rows == 0) {
        engine::Log::Info("ButtonBannerPack -> RefreshPackageList -> callBack++");
        if (refresh->callBack) refresh->callBack();
        return;
    }
    // A copy: an answer arriving at once may run the continuation, which may refresh again.
    const std::vector<PackageStaticData> rows = table->arrPackagesData;
    for (const PackageStaticData& row : rows) ReadRow(row, refresh).BindTo(this).Forget();
}

// Both parameters are taken by value because the coroutine can outlive the loop that starts it; a
// reference to the row could dangle after the wait.
engine::Task<void> ButtonBannerPack::ReadRow(PackageStaticData row, std::shared_ptr<Refresh> refresh) {
    const std::optional<int> level = co_await PackRemoteLevel::Read(row.sRemoteLevelKey);
    GM* gm = GM::TryGetInstance();
    GM_DynamicData* dynamicData = gm ? gm->dynamicData.Get() : nullptr;
    const bool claimed = dynamicData && dynamicData->GetPackageClaimed(row.ePackType);
    // Two refreshes can overlap while answers are pending. They count separately but fill the same
    // list, so a row already there is not added twice.
    const bool listed = std::find(_listBannerPackData.begin(), _listBannerPackData.end(), row) != _listBannerPackData.end();
    // No level read means the pack is not offered; missing dynamic data counts as unclaimed.
    if (level && CatLevel() >= *level && !listed && !claimed) {
        _listBannerPackData.push_back(row);
        engine::Log::Info("ButtonBannerPack -> RefreshPackageList -> add {0}", engine::EnumName(row.ePackType));
    }
    engine::Log::Info("ButtonBannerPack -> RefreshPackageList -> jobCompletedCount++");
    // Rows count whether added or not: with 3 rows the third answer runs the callback even if one
    // pack qualified.
    if (++refresh->answered == refresh->rows) {
        engine::Log::Info("ButtonBannerPack -> RefreshPackageList -> callBack++");
        if (refresh->callBack) refresh->callBack();
    }
}

// The list is rebuilt from GetPackageClaimed, not from packType, so the claim has to be recorded
// by the time the rows are read.
void ButtonBannerPack::OnClaimBannerPack(EPackType packType) {
    (void)packType;
    engine::Log::Info("ButtonBannerPack -> OnCatLevelChange -> old {0}", _listBannerPackData.size());
    engine::Ref<ButtonBannerPack> self(this);
    RefreshPackageList([self] {
        ButtonBannerPack* me = self.Get();
        if (!me) return;
        const size_t count = me->_listBannerPackData.size();
        engine::Log::Info("ButtonBannerPack -> OnCatLevelChange -> new {0}", count);
        // One pack left gets a last slide but no rotation. With two or more, a running timer goes
        // on.
        if (count == 1) {
            me->RefreshBanner();
            me->CancelInvoke(kRefreshBanner);
        } else if (count == 0) {
            me->SetShown(false);
            me->CancelInvoke(kRefreshBanner);
        }
    });
}

void ButtonBannerPack::RefreshBanner() {
    // A refresh between a list rebuild and its answers finds the list empty.
    if (_listBannerPackData.empty()) return;
    engine::Log::Info("ButtonBannerPack -> RefreshBanner");
    const PackageStaticData next = GetRandomBannerPackData();
    // The flag tells which image is in view, so the other one enters; the flip below makes that
    // one the next to leave.
    engine::Image* incoming = _bCurrentFirstBannerImage ? _imgBanner_2.Get() : _imgBanner_1.Get();
    engine::Image* outgoing = _bCurrentFirstBannerImage ? _imgBanner_1.Get() : _imgBanner_2.Get();
    _bCurrentFirstBannerImage = !_bCurrentFirstBannerImage;
    if (incoming) {
        incoming->SetSprite(next.spriteBanner.Get());
        // With a width of 300, the incoming image moves from 300 to 0 and the outgoing one from 0
        // to -300.
        incoming->transform()->SetLocalPosition({_fWidth, 0.f, 0.f});
    }
    engine::Log::Info("ButtonBannerPack -> RefreshBanner => current : {0} next : {1}",
                      engine::EnumName(_bannerPackDataCurrent.ePackType), engine::EnumName(next.ePackType));
    const std::string id1 = TweenId(1);
    const std::string id2 = TweenId(2);
    // A slide still running on these images would compete with the new one for their positions.
    engine::Tweens::Kill(id1);
    engine::Tweens::Kill(id2);
    if (incoming) engine::Tweens::LocalMove(incoming->transform(), {0.f, 0.f, 0.f}, _fSlipDuration).SetId(id1);
    if (outgoing) engine::Tweens::LocalMove(outgoing->transform(), {-_fWidth, 0.f, 0.f}, _fSlipDuration).SetId(id2);
    engine::Ref<ButtonBannerPack> self(this);
    // The current pack changes when the slide ends, so a click during it still opens the offer of
    // the outgoing banner.
    engine::Tweens::DelayedCall(
        _fSlipDuration,
        [self, next] {
            if (ButtonBannerPack* me = self.Get()) me->_bannerPackDataCurrent = next;
        },
        true);
}

PackageStaticData ButtonBannerPack::GetRandomBannerPackData() {
    if (_listBannerPackData.empty()) return _bannerPackDataNext;
    const int count = static_cast<int>(_listBannerPackData.size());
    PackageStaticData pick = _listBannerPackData[engine::Random::Range(0, count)];
    // Drawn again until it differs from the current pack: with two packs, that is the one not on
    // display.
    for (int draws = 1; draws < kMaxDraws && pick.ePackType == _bannerPackDataCurrent.ePackType; ++draws)
        pick = _listBannerPackData[engine::Random::Range(0, count)];
    _bannerPackDataNext = pick;
    return pick;
}

void ButtonBannerPack::OnClickBtnBannerPack() {
    GM* gm = GM::TryGetInstance();
    GM_UI* ui = gm ? gm->ui.Get() : nullptr;
    if (!ui) {
        engine::Log::Error("ButtonBannerPack on '{}': no GM_UI to open the pack offer", gameObject()->name());
        return;
    }
    if (UI_Popup_PackBase* offer = ui->GetAndOpenUI<UI_Popup_PackBase>()) offer->Setup(_bannerPackDataCurrent);
}

void ButtonBannerPack::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_fRefreshRate", _fRefreshRate);
    v.Field("_fSlipDuration", _fSlipDuration);
    v.Field("_fWidth", _fWidth);
    v.Field("_btnBannerPack", _btnBannerPack);
    v.Field("_imgBanner_1", _imgBanner_1);
    v.Field("_imgBanner_2", _imgBanner_2);
}
