// The first network stand-in's full-screen ads: loads, shows, timed actions and triggers.
#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/MobileAdsService.h"
#include "engine/services/RemoteConfigService.h"

namespace engine {

namespace {

// Seconds after a timed-out load before its network error comes.
constexpr double kTimeoutSeconds = 10.0;

// Sets the time and the kind alone; UnitRules fills in the amounts and texts for the actions that
// carry them.
AdTimedAction At(double at, AdShowAction action) {
    AdTimedAction a;
    a.at = at;
    a.action = action;
    return a;
}

}  // namespace

// ---------------------------------------------------------------- the ad

FullScreenAd::FullScreenAd(MobileAdsService& service, FullScreenAdKind kind, std::string unitId, int serial)
    : service_(service), kind_(kind), unitId_(std::move(unitId)), serial_(serial) {}

// An ad can be shown once: ShowAd moves the phase on from Loaded, and nothing here moves it back.
bool FullScreenAd::CanShowAd() const {
    std::lock_guard lock(mutex_);
    return !destroyed_ && phase_ == Phase::Loaded;
}

bool FullScreenAd::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

// The null handler also clears one left by an earlier Show.
void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(std::function<void(AdReward)> onReward) {
    {
        // The handler must be in place before ShowAd, which may play the reward before it returns.
        // The lock ends first because ShowAd takes the same mutex. A later Show replaces the
        // handler even if the ad can no longer be shown.
        std::lock_guard lock(mutex_);
        onReward_ = std::move(onReward);
    }
    service_.ShowAd(shared_from_this());
}

// Actions already scheduled stay queued; each checks the flag when its time comes and does
// nothing.
void FullScreenAd::Destroy() {
    service_.Enter("DestroyAd", fmt::format("{} {} #{}", EnumName(kind_), unitId_, serial_));
    std::lock_guard lock(mutex_);
    destroyed_ = true;
}

std::string FullScreenAd::GetResponseInfo() const {
    return fmt::format("ResponseInfo(adapter: {}, unit: {}, response: {})", MobileAdsService::kFirstAdapter, unitId_,
                       serial_);
}

// ---------------------------------------------------------------- the service

AdUnitScriptRules MobileAdsService::UnitRules() {
    // The default show records the impression and the payment at once, rewards after two seconds
    // and closes after three.
    AdUnitScriptRules rules;
    rules.openWord = "open";  // banner views' full-screen content
    AdTimedAction paid = At(0.0, AdShowAction::Paid);
    // Amounts are in millionths, as in TriggerPaid, so 1000 stands for 0.001 dollars.
    paid.value = 1000;
    paid.currency = "USD";
    // The list serves all kinds of ad; Raise drops the reward for those that are not rewarded.
    AdTimedAction reward = At(2.0, AdShowAction::Reward);
    reward.rewardType = "reward";
    reward.rewardAmount = 1.0;
    rules.defaultShow.actions = {At(0.0, AdShowAction::Impression), paid, reward, At(3.0, AdShowAction::Close)};
    return rules;
}

void MobileAdsService::LoadFullScreenAd(FullScreenAdKind kind, const std::string& unitId, const AdRequest& request,
                                        FullScreenAdLoaded onLoaded) {
    std::string extras;
    for (auto& [k, v] : request.extras) extras += fmt::format(" {}={}", k, v);
    Enter("LoadAd", fmt::format("{} {}{}", EnumName(kind), unitId, extras));
    const AdLoadOutcome outcome = units_.NextLoad(unitId);
    // Wraps the caller's callback and one result into a function without arguments, which Deliver
    // or RunAt can run later. An empty callback is accepted and skipped.
    auto answer = [onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        return [onLoaded, ad = std::move(ad), error = std::move(error)] {
            if (onLoaded) onLoaded(ad, error);
        };
    };
    switch (outcome.answer) {
        case AdLoadAnswer::Ok: {
            // Only a successful load uses up a serial. Until the callback runs, the pending answer
            // is what keeps the new ad alive.
            auto ad = std::make_shared<FullScreenAd>(*this, kind, unitId, ++serials_);
            Deliver(answer(std::move(ad), std::nullopt));
            break;
        }
        case AdLoadAnswer::NoFill:
            Deliver(answer(nullptr, AdError{kNoFill, "No fill."}));
            break;
        case AdLoadAnswer::Timeout:
            // RunAt does not look at Never, so a late error has to be held back here.
            if (delivery() == ServiceDelivery::Never) break;
            RunAt(engine_.timeState().unscaledTime + kTimeoutSeconds,
                  answer(nullptr, AdError{kNetworkError, "Network error: the request timed out."}));
            break;
        // The callback does run, with neither an ad nor an error; for Hang it is not called at
        // all.
        case AdLoadAnswer::Neither:
            Deliver(answer(nullptr, std::nullopt));
            break;
        case AdLoadAnswer::Hang:
            break;
        case AdLoadAnswer::Fail:
            Deliver(answer(nullptr, AdError{static_cast<int>(outcome.error.code.get<int64_t>()), outcome.error.message}));
            break;
    }
}

// Returns true when the ad is destroyed and the caller must stop. Each such use is counted,
// journaled and logged, whereas PlayAction drops scheduled actions of a destroyed ad silently.
bool MobileAdsService::RefuseDestroyed(const FullScreenAd& ad, const char* what) {
    if (!ad.destroyed()) return false;
    ++destroyedUses_;
    Enter("DestroyedAdUsed", fmt::format("{} {} {} #{}", what, EnumName(ad.kind()), ad.unitId(), ad.serial()));
    Log::Error("First ad network: {} of a destroyed {} ad of unit {} (#{})", what, EnumName(ad.kind()), ad.unitId(),
               ad.serial());
    return true;
}

void MobileAdsService::ShowAd(const std::shared_ptr<FullScreenAd>& ad) {
    Enter("ShowAd", fmt::format("{} {} #{}", EnumName(ad->kind()), ad->unitId(), ad->serial()));
    if (RefuseDestroyed(*ad, "show")) return;
    bool fresh = false;
    {
        // Test and change share one lock, so of two shows of the same ad only one finds it fresh.
        std::lock_guard lock(ad->mutex_);
        fresh = ad->phase_ == FullScreenAd::Phase::Loaded;
        if (fresh) ad->phase_ = FullScreenAd::Phase::Shown;
    }
    if (!fresh) {
        // A repeated show fails without asking the script, so it does not disturb the answers
        // meant for other shows of the unit.
        Deliver([ad] { ad->OnAdFullScreenContentFailed.Raise(AdError{0, "The ad can no longer be shown."}); });
        return;
    }
    const AdShowScript script = units_.NextShow(ad->unitId());
    switch (script.answer) {
        // No event follows, yet the phase stays Shown, so the ad cannot be shown again.
        case AdShowAnswer::Swallow:
            return;
        case AdShowAnswer::Fail: {
            {
                std::lock_guard lock(ad->mutex_);
                ad->phase_ = FullScreenAd::Phase::Failed;
            }
            AdError error{static_cast<int>(script.error.code.get<int64_t>()), script.error.message};
            // The ad may be destroyed between the show and this answer; then the failure is
            // recorded as a use of a destroyed ad and its handlers are not called.
            Deliver([this, ad, error] {
                if (!RefuseDestroyed(*ad, "display failure")) ad->OnAdFullScreenContentFailed.Raise(error);
            });
            return;
        }
        case AdShowAnswer::Play:
            break;
    }
    // The ad counts as shown even though nothing will be raised for it.
    if (delivery() == ServiceDelivery::Never) return;
    // With a 250 ms delay, a show at 8.0 opens at 8.25, and the default close three seconds later
    // is due at 11.25.
    const double openAt = engine_.timeState().unscaledTime +
                          (delivery() == ServiceDelivery::AfterMs ? deliveryDelayMs() / 1000.0 : 0.0);
    Deliver([this, ad] {
        if (ad->destroyed()) return;
        {
            // Both pointers are set before the event so that its handlers already see the ad
            // through adOnScreen. The lock must be gone by then, since adOnScreen and Trigger take
            // it too.
            std::lock_guard lock(screenMutex_);
            onScreen_ = ad;
            lastOpened_ = ad;
        }
        ad->OnAdFullScreenContentOpened.Raise();
    });
    for (const AdTimedAction& action : script.actions)
        RunAt(openAt + action.at, [this, ad, action] { PlayAction(ad, action); });
}

void MobileAdsService::PlayAction(const std::shared_ptr<FullScreenAd>& ad, const AdTimedAction& action) {
    // A destroyed ad's show ends there: what was still to come never comes.
    if (ad->destroyed()) return;
    // Raise takes one number and one text for every action: amount and type for a reward, value
    // and currency for the rest.
    Raise(ad, action.action, action.action == AdShowAction::Reward ? action.rewardAmount : action.value,
          action.action == AdShowAction::Reward ? action.rewardType : action.currency);
}

void MobileAdsService::Raise(const std::shared_ptr<FullScreenAd>& ad, AdShowAction action, double value,
                             const std::string& text) {
    switch (action) {
        case AdShowAction::Click:
            ad->OnAdClicked.Raise();
            break;
        case AdShowAction::Paid:
            ad->OnAdPaid.Raise(AdValue{static_cast<int64_t>(std::llround(value)), text.empty() ? "USD" : text});
            break;
        case AdShowAction::Impression:
            ad->OnAdImpressionRecorded.Raise();
            break;
        case AdShowAction::Reward: {
            // Only a rewarded ad gives one.
            if (ad->kind() != FullScreenAdKind::Rewarded) break;
            std::function<void(AdReward)> onReward;
            {
                // The handler is copied out and called without the lock, so it may call back into
                // the ad, for example to destroy it.
                std::lock_guard lock(ad->mutex_);
                onReward = ad->onReward_;
            }
            // The reward is journaled even when the ad was shown without a reward handler.
            Enter("Reward", fmt::format("{} #{} {} {}", ad->unitId(), ad->serial(), text, value));
            if (onReward) onReward(AdReward{text, value});
            break;
        }
        case AdShowAction::Close: {
            {
                std::lock_guard lock(screenMutex_);
                // Another ad may have opened since; it then stays on screen. lastOpened_ is left
                // alone, so a reward can still be triggered after the close.
                if (onScreen_ == ad) onScreen_.reset();
            }
            ad->OnAdFullScreenContentClosed.Raise();
            break;
        }
        case AdShowAction::Open:
            break;  // a full-screen ad opens when it is shown
    }
}

namespace {
const char* TriggerName(AdShowAction a) {
    switch (a) {
        case AdShowAction::Click: return "click";
        case AdShowAction::Paid: return "paid";
        case AdShowAction::Impression: return "impression";
        case AdShowAction::Reward: return "reward";
        case AdShowAction::Close: return "close";
        case AdShowAction::Open: return "open";
    }
    // Reached only by a value outside the enumerators, as every one of them returns above.
    return "event";
}
}  // namespace

// Acts on the ad opened last, whether or not it has closed. False means that no ad has opened yet.
bool MobileAdsService::Trigger(AdShowAction action, double value, const std::string& text) {
    std::shared_ptr<FullScreenAd> ad;
    {
        std::lock_guard lock(screenMutex_);
        ad = lastOpened_;
    }
    if (!ad) return false;
    // Still true, because there was an ad to act on, although the event itself is refused.
    if (RefuseDestroyed(*ad, TriggerName(action))) return true;
    RunAsAnswer([this, ad, action, value, text] { Raise(ad, action, value, text); });
    return true;
}

bool MobileAdsService::TriggerClick() { return Trigger(AdShowAction::Click); }
bool MobileAdsService::TriggerPaid(int64_t micros, const std::string& currency) {
    // Raise rounds the double back to an integer, which is exact for amounts up to 2^53
    // millionths.
    return Trigger(AdShowAction::Paid, static_cast<double>(micros), currency);
}
bool MobileAdsService::TriggerImpression() { return Trigger(AdShowAction::Impression); }
bool MobileAdsService::TriggerReward(const std::string& type, double amount) {
    return Trigger(AdShowAction::Reward, amount, type);
}
bool MobileAdsService::TriggerClose() { return Trigger(AdShowAction::Close); }

// Runs the function where answers belong: through the other service's Submit in Worker mode, with
// an empty function as its result, and directly on the calling thread in the other modes.
void MobileAdsService::RunAsAnswer(std::function<void()> fn) {
    if (delivery() == ServiceDelivery::Worker) {
        engine_.Module<RemoteConfigService>().Submit(0.0, [fn = std::move(fn)]() -> std::function<void()> {
            fn();
            return nullptr;
        });
        return;
    }
    fn();
}

void MobileAdsService::RunAt(double dueUnscaled, std::function<void()> fn) {
    // Inline runs what is already due before returning, so an impression at 0.0 comes within the
    // call, while a reward at 2.0 goes to the dispatcher.
    if (delivery() == ServiceDelivery::Inline && dueUnscaled <= engine_.timeState().unscaledTime) {
        fn();
        return;
    }
    // The posted task goes through RunAsAnswer when it comes due, so Worker mode also holds for
    // timed events. It is mutable because it moves its captured function out.
    engine_.dispatcher().Post([this, fn = std::move(fn)]() mutable { RunAsAnswer(std::move(fn)); }, dueUnscaled);
}

// Null before the first ad opens and after the one on screen closes.
std::shared_ptr<FullScreenAd> MobileAdsService::adOnScreen() const {
    std::lock_guard lock(screenMutex_);
    return onScreen_;
}

int MobileAdsService::destroyedAdUses() const { return destroyedUses_.load(); }

}  // namespace engine
