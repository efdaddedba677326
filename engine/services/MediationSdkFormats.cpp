// The second network stand-in's formats: the full-screen hubs, the banner and MREC views and
// their auto-refresh.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/MediationSdkService.h"

namespace engine {

namespace {

// The enumerator's number is the index into the per-kind containers (listeners, readiness, views,
// refresh generations), so renumbering either enum moves every kind to another slot.
int Slot(MaxFullScreenKind kind) { return static_cast<int>(kind); }
int Slot(MaxViewKind kind) { return static_cast<int>(kind); }

constexpr double kDefaultRevenue = 0.001;  // USD of a default show

// `at` counts seconds from the start of the show: PlayShow adds it to the unscaled time at which
// it runs.
AdTimedAction At(double at, AdShowAction action) {
    AdTimedAction a;
    a.at = at;
    a.action = action;
    return a;
}

// Absent keys fall back to an empty text, an empty list or AdLoadNotAttempted. A key of the wrong
// type would make value() throw, which is why CheckError has to accept the detail before it gets
// here.
MaxWaterfall WaterfallOf(const nlohmann::json& detail) {
    // Checked when the script was read.
    MaxWaterfall w;
    w.Name = detail.value("name", "");
    w.TestName = detail.value("testName", "");
    // value() returns a copy, which the range-for keeps alive for the length of the loop. `r` must
    // not be held beyond it.
    for (const nlohmann::json& r : detail.value("responses", nlohmann::json::array())) {
        MaxNetworkResponse response;
        response.MediatedNetworkName = r.value("network", "");
        EnumParse(r.value("state", "AdLoadNotAttempted"), response.AdLoadState);
        if (r.contains("error")) response.Error = r["error"].get<std::string>();
        w.NetworkResponses.push_back(std::move(response));
    }
    return w;
}

}  // namespace

// The one set of rules for both reading the script and the constructor's default show, so the two
// can't drift apart. The default pays at 0 s, rewards at 2 s and closes at 3 s. It serves all
// full-screen kinds, because PlayShow drops the reward unless the ad is a rewarded one.
AdUnitScriptRules MediationSdkService::UnitRules() {
    AdUnitScriptRules rules;
    rules.codeIsName = true;
    rules.allowNeither = false;
    rules.allowErrorDetail = true;
    rules.closeWord = "hide";
    AdTimedAction paid = At(0.0, AdShowAction::Paid);
    paid.value = kDefaultRevenue;
    paid.currency = "USD";
    AdTimedAction reward = At(2.0, AdShowAction::Reward);
    reward.rewardType = "reward";
    reward.rewardAmount = 1.0;
    rules.defaultShow.actions = {paid, reward, At(3.0, AdShowAction::Close)};
    return rules;
}

const char* MediationSdkService::FormatText(MaxFullScreenKind kind) {
    switch (kind) {
        case MaxFullScreenKind::AppOpen: return "APPOPEN";
        case MaxFullScreenKind::Interstitial: return "INTER";
        case MaxFullScreenKind::Rewarded: return "REWARDED";
    }
    // Reached only by a value outside the named kinds, which is then treated as an interstitial.
    return "INTER";
}

const char* MediationSdkService::FormatText(MaxViewKind kind) { return kind == MaxViewKind::Banner ? "BANNER" : "MREC"; }

MediationAdInfo MediationSdkService::AdInfoOf(const std::string& format, const std::string& unitId, double revenue) {
    MediationAdInfo info;
    info.revenue = revenue;
    info.networkName = "StandInNetwork";
    info.adUnitIdentifier = unitId;
    info.adFormat = format;
    return info;
}

// NoFill and Timeout have a fixed code and message and ignore `scripted`. Any other answer takes
// both from the script, which lets PlayShow reuse this for failed shows by passing
// AdLoadAnswer::Fail.
MaxErrorInfo MediationSdkService::ErrorOf(AdLoadAnswer answer, const AdScriptError& scripted) {
    MaxErrorInfo error;
    switch (answer) {
        case AdLoadAnswer::NoFill:
            error.Code = MaxErrorCode::NoFill;
            error.Message = "No Fill";
            break;
        case AdLoadAnswer::Timeout:
            error.Code = MaxErrorCode::NetworkTimeout;
            error.Message = "Network timeout";
            break;
        default:
            // Names were checked when the script was read.
            if (!scripted.code.is_string() || !EnumParse(scripted.code.get<std::string>(), error.Code))
                error.Code = MaxErrorCode::Unspecified;
            error.Message = scripted.message;
            // The waterfall is the optional third item of a scripted failure. Without it
            // WaterfallInfo keeps its default.
            if (scripted.detail.is_object()) error.WaterfallInfo = WaterfallOf(scripted.detail);
    }
    return error;
}

// ---------------------------------------------------------------- full-screen hubs

void MediationSdkService::AddFullScreenListener(MaxFullScreenKind kind, MaxFullScreenListener listener) {
    std::lock_guard lock(stateMutex_);
    fullScreenListeners_[Slot(kind)].push_back(std::move(listener));
}

// Returns a copy so that callbacks run without stateMutex_ held. A listener can then call back
// into methods that take the same mutex, such as AddFullScreenListener or ShowFullScreen. One
// added during a delivery is first heard at the next event.
std::vector<MaxFullScreenListener> MediationSdkService::FullScreenListeners(MaxFullScreenKind kind) {
    std::lock_guard lock(stateMutex_);
    return fullScreenListeners_[Slot(kind)];
}

// Each call takes the unit's next scripted answer. Hang ends here: the call is journalled, but
// neither Loaded nor LoadFailed follows and readiness stays as it was. A failed load doesn't clear
// the readiness left by an earlier one either.
void MediationSdkService::LoadFullScreen(MaxFullScreenKind kind, const std::string& unitId) {
    Enter(fmt::format("Load{}", EnumName(kind)), unitId);
    const AdLoadOutcome outcome = units_.NextLoad(unitId);
    if (outcome.answer == AdLoadAnswer::Hang) return;
    if (outcome.answer == AdLoadAnswer::Ok) {
        Deliver([this, kind, unitId] {
            {
                // Readiness is set as part of the delivered answer and before the listeners run,
                // so a Loaded callback can show the ad at once. The inner scope ends the lock
                // before FullScreenListeners takes the same mutex.
                std::lock_guard lock(stateMutex_);
                ready_[Slot(kind)][unitId] = true;
            }
            const MediationAdInfo info = AdInfoOf(FormatText(kind), unitId);
            for (auto& l : FullScreenListeners(kind))
                if (l.Loaded) l.Loaded(unitId, info);
        });
        return;
    }
    const MaxErrorInfo error = ErrorOf(outcome.answer, outcome.error);
    Deliver([this, kind, unitId, error] {
        for (auto& l : FullScreenListeners(kind))
            if (l.LoadFailed) l.LoadFailed(unitId, error);
    });
}

bool MediationSdkService::IsFullScreenReady(MaxFullScreenKind kind, const std::string& unitId) const {
    std::lock_guard lock(stateMutex_);
    // find() instead of operator[] because the method is const and a query must not add an entry.
    // A unit that was never loaded is simply not ready.
    auto it = ready_[Slot(kind)].find(unitId);
    return it != ready_[Slot(kind)].end() && it->second;
}

// Uses up the unit's readiness, then plays the next scripted show. Load once and show twice: the
// first show plays, the second finds the flag false and ends in DisplayFailed with
// FullscreenAdNotReady. That refused show doesn't call NextShow, so the scripted shows stay in
// step with the loads.
void MediationSdkService::ShowFullScreen(MaxFullScreenKind kind, const std::string& unitId) {
    Enter(fmt::format("Show{}", EnumName(kind)), unitId);
    bool ready = false;
    {
        std::lock_guard lock(stateMutex_);
        // Reading and clearing happen under one lock, so two shows can't both claim the same load.
        // The reference points into the map and is used only while the lock is held; a unit not
        // seen before gets a false entry.
        bool& flag = ready_[Slot(kind)][unitId];
        ready = flag;
        flag = false;  // one show per load
    }
    AdShowScript script;
    if (ready) {
        script = units_.NextShow(unitId);
    } else {
        script.answer = AdShowAnswer::Fail;
        script.error.code = "FullscreenAdNotReady";
        script.error.message = "The ad is not ready";
    }
    PlayShow(kind, unitId, script);
}

// Swallow raises nothing, though the load has been used up by then. Fail raises DisplayFailed
// alone. Play raises Displayed first and then posts each action for its own time: the default show
// started at unscaled second 10 is due to pay at 10, reward at 12 and hide at 13.
void MediationSdkService::PlayShow(MaxFullScreenKind kind, const std::string& unitId, const AdShowScript& script) {
    const MediationAdInfo info = AdInfoOf(FormatText(kind), unitId);
    switch (script.answer) {
        case AdShowAnswer::Swallow:
            return;
        case AdShowAnswer::Fail: {
            // The Fail answer leads ErrorOf into its default branch, the one that reads the
            // scripted code and message.
            const MaxErrorInfo error = ErrorOf(AdLoadAnswer::Fail, script.error);
            Deliver([this, kind, unitId, error, info] {
                for (auto& l : FullScreenListeners(kind))
                    if (l.DisplayFailed) l.DisplayFailed(unitId, error, info);
            });
            return;
        }
        case AdShowAnswer::Play:
            break;
    }
    RaiseFullScreen(kind, "displayed", unitId);
    // Read once, so all actions count from the same start.
    const double now = engine_.timeState().unscaledTime;
    for (const AdTimedAction& a : script.actions) {
        // The action and the unit id are captured by value, since the script belongs to the caller
        // and is gone by the time a later action runs.
        engine_.dispatcher().Post(
            [this, kind, unitId, a] {
                switch (a.action) {
                    case AdShowAction::Click: RaiseFullScreen(kind, "clicked", unitId); break;
                    case AdShowAction::Impression: break;  // this network has no separate impression
                    case AdShowAction::Open: break;        // its rules have no open word
                    case AdShowAction::Close: RaiseFullScreen(kind, "hidden", unitId); break;
                    case AdShowAction::Paid: {
                        // Delivered here and not through RaiseFullScreen, which builds its info
                        // without a revenue and would lose the action's scripted value.
                        MediationAdInfo paid = AdInfoOf(FormatText(kind), unitId, a.value);
                        Deliver([this, kind, unitId, paid] {
                            for (auto& l : FullScreenListeners(kind))
                                if (l.RevenuePaid) l.RevenuePaid(unitId, paid);
                        });
                        break;
                    }
                    case AdShowAction::Reward: {
                        // Scripts and the default show may hold a reward for any kind. Only
                        // rewarded ads pass it on, and for the others it isn't journalled either.
                        if (kind != MaxFullScreenKind::Rewarded) break;
                        // The cast drops the fraction: a scripted amount of 2.9 arrives as 2.
                        MaxReward reward{a.rewardType, static_cast<int>(a.rewardAmount)};
                        Enter("Reward", fmt::format("{} {} {}", unitId, reward.Label, reward.Amount));
                        const MediationAdInfo ri = AdInfoOf(FormatText(kind), unitId);
                        Deliver([this, kind, unitId, reward, ri] {
                            for (auto& l : FullScreenListeners(kind))
                                if (l.ReceivedReward) l.ReceivedReward(unitId, reward, ri);
                        });
                        break;
                    }
                }
            },
            now + a.at);
    }
}

// Turns an event name into a pointer to the matching listener field, so that a single delivery
// body serves all events with the same signature. PlayShow uses it for displayed, clicked and
// hidden. A new event of that signature needs one more branch in the chain below.
void MediationSdkService::RaiseFullScreen(MaxFullScreenKind kind, const std::string& event, const std::string& unitId) {
    const MediationAdInfo info = AdInfoOf(FormatText(kind), unitId);
    using Member = MaxFullScreenListener::Info MaxFullScreenListener::*;
    Member member = nullptr;
    if (event == "displayed") member = &MaxFullScreenListener::Displayed;
    else if (event == "clicked") member = &MaxFullScreenListener::Clicked;
    else if (event == "hidden") member = &MaxFullScreenListener::Hidden;
    else if (event == "paid") member = &MaxFullScreenListener::RevenuePaid;
    else if (event == "loaded") member = &MaxFullScreenListener::Loaded;
    // Handled apart because ReceivedReward takes an extra argument. The reward is fixed at 1
    // "reward" and, unlike the one in PlayShow, isn't entered in the journal.
    if (event == "reward") {
        Deliver([this, kind, unitId, info] {
            for (auto& l : FullScreenListeners(kind))
                if (l.ReceivedReward) l.ReceivedReward(unitId, MaxReward{"reward", 1}, info);
        });
        return;
    }
    // An unknown name would leave a null member pointer, which must not be applied to a listener;
    // it is logged and nothing is delivered.
    if (!member) {
        Log::Error("Second ad network: no full-screen event '{}'", event);
        return;
    }
    Deliver([this, kind, unitId, info, member] {
        for (auto& l : FullScreenListeners(kind))
            if (l.*member) (l.*member)(unitId, info);
    });
}

// ---------------------------------------------------------------- banners and MRECs

void MediationSdkService::AddViewListener(MaxViewKind kind, MaxViewListener listener) {
    std::lock_guard lock(stateMutex_);
    viewListeners_[Slot(kind)].push_back(std::move(listener));
}

// A copy, for the same reason as in FullScreenListeners: callbacks run with the mutex free.
std::vector<MaxViewListener> MediationSdkService::ViewListeners(MaxViewKind kind) {
    std::lock_guard lock(stateMutex_);
    return viewListeners_[Slot(kind)];
}

// Returns a copy, or a default state for an unknown unit, without adding an entry that would then
// turn up in the journal.
MaxViewState MediationSdkService::View(MaxViewKind kind, const std::string& unitId) const {
    std::lock_guard lock(stateMutex_);
    auto it = views_[Slot(kind)].find(unitId);
    return it == views_[Slot(kind)].end() ? MaxViewState{} : it->second;
}

std::map<std::string, MaxViewState> MediationSdkService::Views(MaxViewKind kind) const {
    std::lock_guard lock(stateMutex_);
    return views_[Slot(kind)];
}

// Creating the same unit again raises the count and replaces the position; colour, width,
// visibility and auto-refresh carry over from before.
void MediationSdkService::CreateBanner(const std::string& unitId, MaxAdPosition position) {
    Enter("CreateBanner", fmt::format("{} {}", unitId, EnumName(position)));
    std::lock_guard lock(stateMutex_);
    MaxViewState& v = views_[Slot(MaxViewKind::Banner)][unitId];
    ++v.created;
    v.position = position;
}

void MediationSdkService::SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a) {
    Enter("SetBannerBackgroundColor", fmt::format("{} {} {} {} {}", unitId, r, g, b, a));
    std::lock_guard lock(stateMutex_);
    // operator[] also accepts a unit that has no view yet. It then gets an entry whose `created`
    // count isn't raised, so the journal can show settings made ahead of the creation.
    views_[Slot(MaxViewKind::Banner)][unitId].color = std::array<float, 4>{r, g, b, a};
}

void MediationSdkService::SetBannerWidth(const std::string& unitId, float widthDp) {
    Enter("SetBannerWidth", fmt::format("{} {}", unitId, widthDp));
    std::lock_guard lock(stateMutex_);
    views_[Slot(MaxViewKind::Banner)][unitId].widthDp = widthDp;
}

void MediationSdkService::CreateMRec(const std::string& unitId, MaxAdPosition position) {
    Enter("CreateMRec", fmt::format("{} {}", unitId, EnumName(position)));
    std::lock_guard lock(stateMutex_);
    MaxViewState& v = views_[Slot(MaxViewKind::MRec)][unitId];
    ++v.created;
    v.position = position;
}

void MediationSdkService::CreateMRec(const std::string& unitId, float xDp, float yDp) {
    Enter("CreateMRec", fmt::format("{} {} {}", unitId, xDp, yDp));
    std::lock_guard lock(stateMutex_);
    MaxViewState& v = views_[Slot(MaxViewKind::MRec)][unitId];
    ++v.created;
    // An empty position marks a view placed by point. ViewsJournal looks at the position first and
    // would otherwise write an old one in place of the new coordinates.
    v.position.reset();
    v.xDp = xDp;
    v.yDp = yDp;
}

// Serves both direct calls and the auto-refresh, so each automatic reload is journalled, raises
// `loads` and takes a scripted answer just as a direct one does. A load that hangs is still
// counted.
void MediationSdkService::LoadView(MaxViewKind kind, const std::string& unitId) {
    Enter(kind == MaxViewKind::Banner ? "LoadBanner" : "LoadMRec", unitId);
    {
        std::lock_guard lock(stateMutex_);
        ++views_[Slot(kind)][unitId].loads;
    }
    const AdLoadOutcome outcome = units_.NextLoad(unitId);
    if (outcome.answer == AdLoadAnswer::Hang) return;
    if (outcome.answer == AdLoadAnswer::Ok) {
        const MediationAdInfo info = AdInfoOf(FormatText(kind), unitId);
        Deliver([this, kind, unitId, info] {
            for (auto& l : ViewListeners(kind))
                if (l.Loaded) l.Loaded(unitId, info);
        });
        return;
    }
    const MaxErrorInfo error = ErrorOf(outcome.answer, outcome.error);
    Deliver([this, kind, unitId, error] {
        for (auto& l : ViewListeners(kind))
            if (l.LoadFailed) l.LoadFailed(unitId, error);
    });
}

// Changes the recorded state only and raises no event. Hiding a view doesn't stop its
// auto-refresh, which depends on the generation alone.
void MediationSdkService::SetVisible(MaxViewKind kind, const std::string& unitId, bool visible) {
    Enter(fmt::format("{}{}", visible ? "Show" : "Hide", kind == MaxViewKind::Banner ? "Banner" : "MRec"), unitId);
    std::lock_guard lock(stateMutex_);
    views_[Slot(kind)][unitId].visible = visible;
}

// Each real change raises the unit's generation, which cancels any reload still pending. Start,
// stop, start gives generations 1, 2, 3: the reload posted under 1 finds 3 and ends, so only one
// chain keeps running. A call that changes nothing is still journalled.
void MediationSdkService::SetAutoRefresh(MaxViewKind kind, const std::string& unitId, bool on) {
    Enter(fmt::format("{}{}AutoRefresh", on ? "Start" : "Stop", kind == MaxViewKind::Banner ? "Banner" : "MRec"), unitId);
    int generation = 0;
    {
        std::lock_guard lock(stateMutex_);
        MaxViewState& v = views_[Slot(kind)][unitId];
        if (v.autoRefresh == on) return;  // a running refresh keeps its period
        v.autoRefresh = on;
        generation = ++refreshGeneration_[Slot(kind)][unitId];
    }
    // Called once the lock is released. The first automatic load comes a full period later, so the
    // caller still has to make the initial load.
    if (on) RefreshDue(kind, unitId, generation);
}

// Posts one reload, which posts the next in turn, until the generation moves on. With a period of
// 30 s, a start at second 10 is due at 40. The next period counts from the moment that reload
// runs, so a late frame shifts those after it. The period is read at each post, so a changed one
// applies from the next post on.
void MediationSdkService::RefreshDue(MaxViewKind kind, const std::string& unitId, int generation) {
    engine_.dispatcher().Post(
        [this, kind, unitId, generation] {
            {
                // Held for the comparison only, as LoadView takes the same mutex.
                std::lock_guard lock(stateMutex_);
                if (refreshGeneration_[Slot(kind)][unitId] != generation) return;  // stopped since
            }
            LoadView(kind, unitId);
            RefreshDue(kind, unitId, generation);
        },
        engine_.timeState().unscaledTime + refreshSeconds_);
}

// The views' counterpart of RaiseFullScreen, with the same lookup by name. A "paid" event raised
// here carries the revenue AdInfoOf fills in by default, as no amount is passed.
void MediationSdkService::RaiseView(MaxViewKind kind, const std::string& event, const std::string& unitId) {
    const MediationAdInfo info = AdInfoOf(FormatText(kind), unitId);
    using Member = MaxViewListener::Info MaxViewListener::*;
    Member member = nullptr;
    if (event == "loaded") member = &MaxViewListener::Loaded;
    else if (event == "clicked") member = &MaxViewListener::Clicked;
    else if (event == "paid") member = &MaxViewListener::RevenuePaid;
    else if (event == "expanded") member = &MaxViewListener::Expanded;
    else if (event == "collapsed") member = &MaxViewListener::Collapsed;
    if (!member) {
        Log::Error("Second ad network: no view event '{}'", event);
        return;
    }
    Deliver([this, kind, unitId, info, member] {
        for (auto& l : ViewListeners(kind))
            if (l.*member) (l.*member)(unitId, info);
    });
}

}  // namespace engine
