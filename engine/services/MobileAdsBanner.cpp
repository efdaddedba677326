// The first network stand-in's banner views: made once per unit, loaded in place, shown and
// hidden, with the scripted events after each load.
#include "engine/services/MobileAdsBanner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Seconds after a timed-out load before its network error comes (as for full-screen ads).
constexpr double kTimeoutSeconds = 10.0;
// At 160 dots per inch one density-independent unit equals one pixel; the same figure is used when
// the engine reports no density.
constexpr float kReferenceDpi = 160.f;

// What a view does after a load when its unit has no show list: the impression is recorded.
AdShowScript DefaultAfterLoad() {
    AdShowScript script;
    AdTimedAction impression;
    impression.at = 0.0;
    impression.action = AdShowAction::Impression;
    script.actions = {impression};
    return script;
}

}  // namespace

// ---------------------------------------------------------------- the view

BannerView::BannerView(MobileAdsService& service, std::string unitId, AdSize size,
                       std::optional<BannerAdPosition> position, int xDp, int yDp, int serial)
    : service_(service),
      unitId_(std::move(unitId)),
      size_(size),
      position_(position),
      xDp_(xDp),
      yDp_(yDp),
      serial_(serial) {}

// Reads only const members and so takes no lock. SetBannerVisible relies on that: it calls this
// while holding the view's mutex.
std::string BannerView::Name() const { return fmt::format("{} #{}", unitId_, serial_); }

// shared_from_this needs the view to be owned by a shared_ptr, as MakeBannerView arranges. The
// service's pending callbacks copy that pointer and so keep the view alive until they have run.
void BannerView::LoadAd(const AdRequest& request) { service_.LoadBanner(shared_from_this(), request); }

void BannerView::Show() { service_.SetBannerVisible(*this, true); }
void BannerView::Hide() { service_.SetBannerVisible(*this, false); }

// Nothing scheduled is cancelled here. Pending callbacks find the flag through Current() and drop
// their event, and the view stays in the service's list.
void BannerView::Destroy() {
    service_.Enter("DestroyBannerView", Name());
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    visible_ = false;
}

bool BannerView::visible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}

bool BannerView::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

// A load refused because the view was destroyed is not counted, since LoadBanner returns before it
// stores the request.
int BannerView::loads() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

std::vector<AdRequest> BannerView::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The lock is released before the caller raises its event, so a handler may load, hide or destroy
// the view without blocking on the same mutex.
bool BannerView::Current(int generation) const {
    std::lock_guard lock(mutex_);
    return !destroyed_ && generation_ == generation;
}

void BannerView::Play(int generation, const AdTimedAction& action) {
    // A newer load's ad (or the view's end) ends what the earlier ad still had to do.
    if (Current(generation)) service_.RaiseBanner(*this, action.action, action.value, action.currency);
}

// ---------------------------------------------------------------- the service

std::shared_ptr<BannerView> MobileAdsService::CreateBannerView(const std::string& unitId, AdSize size,
                                                               BannerAdPosition position) {
    // With a position given, the zero point is only a filler.
    return MakeBannerView(unitId, size, position, 0, 0);
}

std::shared_ptr<BannerView> MobileAdsService::CreateBannerView(const std::string& unitId, AdSize size, int xDp,
                                                               int yDp) {
    // The empty position is what marks a view as placed at a point.
    return MakeBannerView(unitId, size, std::nullopt, xDp, yDp);
}

std::shared_ptr<BannerView> MobileAdsService::MakeBannerView(const std::string& unitId, AdSize size,
                                                             std::optional<BannerAdPosition> position, int xDp,
                                                             int yDp) {
    // Only the adaptive kind is worked out here; the other sizes pass through as given. It has to
    // happen before construction because the view's size is const.
    if (size.kind == AdSizeKind::AnchoredAdaptive) {
        // The network's own reckoning: full width of the screen as it is held now, and a
        // height of 15 % of the screen's, between 50 and 90.
        const float dpi = engine_.screenDpi() > 0.f ? engine_.screenDpi() : kReferenceDpi;
        // A 1280x800 screen at 320 dpi gives 0.5 units per pixel, so a full-width banner is 640
        // wide and 400 * 0.15 = 60 high.
        const float dpPerPixel = kReferenceDpi / dpi;
        // Zero and negative widths count as full width too; a positive width is kept as asked.
        if (size.width == AdSize::kFullWidth || size.width <= 0)
            size.width = static_cast<int>(engine_.screenWidth() * dpPerPixel);
        // Rounded first, then clamped: a screen 1000 units high would give 150 and ends at 90, one
        // of 300 would give 45 and ends at 50.
        size.height = std::clamp(static_cast<int>(std::lround(engine_.screenHeight() * dpPerPixel * 0.15f)), 50, 90);
    }
    // Full-screen ads draw from the same counter, so a serial is not shared between a view and an
    // ad, and a unit's views need not be numbered consecutively.
    auto view = std::make_shared<BannerView>(*this, unitId, size, position, xDp, yDp, ++serials_);
    Enter("CreateBannerView", fmt::format("{} {}x{} {}", view->Name(), size.width, size.height,
                                          position ? BannerAdPositionName(*position)
                                                   : fmt::format("at {},{}", xDp, yDp)));
    // A unit may have several views; they are kept in the order they were made, which
    // TriggerBanner uses to find the newest.
    std::lock_guard lock(bannerMutex_);
    bannerViews_[unitId].push_back(view);
    return view;
}

std::vector<std::shared_ptr<BannerView>> MobileAdsService::BannerViews(const std::string& unitId) const {
    // Hands out a copy, so the caller can walk it without the lock. Destroyed views are included,
    // and an unknown unit gives an empty list.
    std::lock_guard lock(bannerMutex_);
    auto it = bannerViews_.find(unitId);
    return it == bannerViews_.end() ? std::vector<std::shared_ptr<BannerView>>{} : it->second;
}

void MobileAdsService::LoadBanner(const std::shared_ptr<BannerView>& view, const AdRequest& request) {
    std::string extras;
    for (auto& [k, v] : request.extras) extras += fmt::format(" {}={}", k, v);
    Enter("LoadBannerView", view->Name() + extras);
    // The attempt is already in the journal, but a refused load neither asks the script for an
    // answer nor starts a new generation.
    if (view->destroyed()) {
        Log::Error("First ad network: a load into the destroyed banner view {}", view->Name());
        return;
    }
    int generation = 0;
    {
        // The count goes up before the answer is known, so even a load that hangs or fails retires
        // the earlier ad. After a second load, callbacks holding generation 1 no longer match 2
        // and stay silent.
        std::lock_guard lock(view->mutex_);
        generation = ++view->generation_;
        view->requests_.push_back(request);
    }
    // Builds the callback for a failure. The generation is tested when the callback runs, not when
    // it is made, because a newer load or Destroy may come in between.
    auto failed = [view, generation](AdError error) {
        return [view, generation, error] {
            if (view->Current(generation)) view->OnBannerAdLoadFailed.Raise(error);
        };
    };
    const AdLoadOutcome outcome = units_.NextLoad(view->unitId());
    switch (outcome.answer) {
        case AdLoadAnswer::Ok: {
            const AdShowScript after = units_.NextScriptedShow(view->unitId()).value_or(DefaultAfterLoad());
            Deliver([view, generation] {
                if (view->Current(generation)) view->OnBannerAdLoaded.Raise();
            });
            // A show script that does not play leaves just the loaded event. Never has to be
            // tested here because RunAt does not look at it.
            if (after.answer != AdShowAnswer::Play || delivery() == ServiceDelivery::Never) break;
            // Action times count from the moment the ad arrives. With a 500 ms delivery delay at
            // time 10.0 the ad arrives at 10.5, and an action at 2.0 is due at 12.5.
            const double loadedAt = engine_.timeState().unscaledTime +
                                    (delivery() == ServiceDelivery::AfterMs ? deliveryDelayMs() / 1000.0 : 0.0);
            for (const AdTimedAction& action : after.actions)
                RunAt(loadedAt + action.at, [view, generation, action] { view->Play(generation, action); });
            break;
        }
        case AdLoadAnswer::NoFill:
            Deliver(failed(AdError{kNoFill, "No fill."}));
            break;
        case AdLoadAnswer::Timeout:
            if (delivery() == ServiceDelivery::Never) break;
            // Counted from the load itself, without the delivery delay: a load at 5.0 fails at
            // 15.0, unless a newer load has replaced it by then.
            RunAt(engine_.timeState().unscaledTime + kTimeoutSeconds,
                  failed(AdError{kNetworkError, "Network error: the request timed out."}));
            break;
        case AdLoadAnswer::Fail:
            Deliver(failed(AdError{static_cast<int>(outcome.error.code.get<int64_t>()), outcome.error.message}));
            break;
        case AdLoadAnswer::Neither:  // a view answers with an ad or an error; without either nothing comes
        case AdLoadAnswer::Hang:
            break;
    }
}

void MobileAdsService::SetBannerVisible(BannerView& view, bool visible) {
    Enter(visible ? "ShowBannerView" : "HideBannerView", view.Name());
    // One lock covers the test and the write, so Destroy cannot slip between them and leave a
    // destroyed view visible. The flag is read directly because destroyed() would lock the same
    // mutex again.
    std::lock_guard lock(view.mutex_);
    if (view.destroyed_) {
        Log::Error("First ad network: {} of the destroyed banner view {}", visible ? "show" : "hide", view.Name());
        return;
    }
    view.visible_ = visible;
}

// Does not check whether the view is still alive; Play and TriggerBanner do so before they call
// it.
void MobileAdsService::RaiseBanner(BannerView& view, AdShowAction action, double value, const std::string& currency) {
    switch (action) {
        case AdShowAction::Click: view.OnAdClicked.Raise(); break;
        case AdShowAction::Paid:
            view.OnAdPaid.Raise(AdValue{static_cast<int64_t>(std::llround(value)), currency.empty() ? "USD" : currency});
            break;
        case AdShowAction::Impression: view.OnAdImpressionRecorded.Raise(); break;
        case AdShowAction::Open: view.OnAdFullScreenContentOpened.Raise(); break;
        case AdShowAction::Close: view.OnAdFullScreenContentClosed.Raise(); break;
        case AdShowAction::Reward: break;  // a banner gives no reward
    }
}

bool MobileAdsService::TriggerBanner(const std::string& unitId, AdShowAction action, double value,
                                     const std::string& currency) {
    // Searches from the newest view back and takes the first that is not destroyed: with views 1,
    // 2 and 3 and the third destroyed, the second is chosen.
    std::shared_ptr<BannerView> view;
    {
        std::lock_guard lock(bannerMutex_);
        auto it = bannerViews_.find(unitId);
        if (it != bannerViews_.end())
            for (auto v = it->second.rbegin(); v != it->second.rend() && !view; ++v)
                if (!(*v)->destroyed()) view = *v;
    }
    if (!view) return false;
    // Checked again because the view may be destroyed before a worker runs this. No generation is
    // compared, as a trigger belongs to the view and not to one load.
    RunAsAnswer([this, view, action, value, currency] {
        if (!view->destroyed()) RaiseBanner(*view, action, value, currency);
    });
    return true;
}

}  // namespace engine
