/*
 * Drives the app-open, interstitial and rewarded modules of the second network through scripted
 * loads and shows, and compares what callers hear with what the network journal recorded.
 * Parameterized tests cover the order of states and events and the reload after a failure; single
 * tests cover retry waits, click reloads, unknown units, overlapping shows, log texts and refused
 * shows. Scripts that shape the first load are read before Start, because Start already sends it.
 * Most checks count load requests as a difference from a number taken beforehand.
 */
#include "sdk/networks/MaxFullScreenModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/sdk/networks/MaxFixture.h"

using namespace QUAV;
using engine::MaxFullScreenKind;
using S = AdUnitState;
using E = AdUnitEvent;

namespace {

class MaxFullScreenTest : public testing_support::MaxModulesTest {
protected:
    // Hides the base class's Start, which is why the call below names its class. Each format gets
    // one unit, so index 0 is the valid index in these tests.
    void Start() {
        MaxModulesTest::Start({{AD_TYPE::Aoa, {{AD_NETWORK::Max, "aoa-0"}}},
                               {AD_TYPE::Inter, {{AD_NETWORK::Max, "inter-0"}}},
                               {AD_TYPE::Reward, {{AD_NETWORK::Max, "reward-0"}}}});
    }
    // Formats other than Aoa and Inter fall through to the rewarded unit, here and in KindOf, so
    // these helpers fit just the three formats started above.
    static std::string UnitOf(AD_TYPE t) {
        return t == AD_TYPE::Aoa ? "aoa-0" : t == AD_TYPE::Inter ? "inter-0" : "reward-0";
    }
    static MaxFullScreenKind KindOf(AD_TYPE t) {
        return t == AD_TYPE::Aoa ? MaxFullScreenKind::AppOpen
               : t == AD_TYPE::Inter ? MaxFullScreenKind::Interstitial
                                     : MaxFullScreenKind::Rewarded;
    }
    // Built from the network's kind and not from the format: Reward maps to Rewarded and gives
    // "LoadRewarded", the name used in the journal.
    static std::string LoadApi(AD_TYPE t) { return "Load" + std::string(engine::EnumName(KindOf(t))); }
    // Records when the stand-in delivers each hide of the format.
    void WatchHides(AD_TYPE t) {
        // Rewards are timed as well, so that a test can compare them with the hide. The listener
        // captures the fixture and writes to its vectors.
        engine::MaxFullScreenListener l;
        l.Hidden = [this](const std::string&, const engine::MediationAdInfo&) { hides_.push_back(Now()); };
        l.ReceivedReward = [this](const std::string&, const engine::MaxReward&, const engine::MediationAdInfo&) {
            rewards_.push_back(Now());
        };
        secondNetwork().AddFullScreenListener(KindOf(t), std::move(l));
    }
    std::vector<double> hides_, rewards_;
};

// Keeps three parallel lists, where one index describes one callback. The showing flag is read
// inside the callback, since by the end of the test it has already changed. The callback captures
// this object, which must therefore outlive the show.
struct Heard {
    std::vector<S> states;
    std::vector<double> times;
    std::vector<bool> flags;
    AdShowCallback Callback(::AdUnitModule* m) {
        return [this, m](int, S s) {
            states.push_back(s);
            times.push_back(engine::Engine::Current().timeState().unscaledTime);
            flags.push_back(m->IsUnitShowed());
        };
    }
};

// One scripted show with the states and events expected from each of the three formats, because
// the same script ends differently for them.
struct SequenceCase {
    const char* name;
    const char* show;  // the unit's show script; null: swallowed, then a hide raised
    std::vector<S> aoa, inter, reward;
    std::vector<E> aoaEvents, interEvents, rewardEvents;
    bool displayFails;
};

// In these rows an interstitial reports Watched after every Closed, with or without a reward, and
// an app-open ad never does. A rewarded ad reports it just in RewardedThenClosed, where the reward
// at 0.5 s precedes the hide at 1 s.
const SequenceCase kSequences[] = {
    {"ShownAndClosed", R"([{"at": 0.5, "do": "paid", "value": 0.002}, {"at": 1, "do": "hide"}])",
     {S::Open, S::Closed}, {S::Open, S::Closed, S::Watched}, {S::Open, S::Closed},
     {E::OnShowed, E::OnPaid, E::OnClosed}, {E::OnShowed, E::OnPaid, E::OnClosed}, {E::OnShowed, E::OnPaid, E::OnClosed},
     false},
    {"RewardedThenClosed", R"([{"at": 0.5, "do": "reward"}, {"at": 1, "do": "hide"}])", {S::Open, S::Closed},
     {S::Open, S::Closed, S::Watched}, {S::Open, S::Closed, S::Watched}, {E::OnShowed, E::OnClosed},
     {E::OnShowed, E::OnClosed}, {E::OnShowed, E::OnClosed, E::OnRewarded}, false},
    {"ClosedWithoutTheReward", R"([{"at": 0.5, "do": "click"}, {"at": 1, "do": "hide"}])",
     {S::Open, S::Click, S::Closed}, {S::Open, S::Click, S::Closed, S::Watched}, {S::Open, S::Click, S::Closed},
     {E::OnShowed, E::OnClick, E::OnClosed}, {E::OnShowed, E::OnClick, E::OnClosed},
     {E::OnShowed, E::OnClick, E::OnClosed}, false},
    // The reward comes within the close delay, but after the hide: it is not this ad's.
    {"RewardAfterHidden", R"([{"at": 1, "do": "hide"}, {"at": 1.05, "do": "reward"}])", {S::Open, S::Closed},
     {S::Open, S::Closed, S::Watched}, {S::Open, S::Closed}, {E::OnShowed, E::OnClosed}, {E::OnShowed, E::OnClosed},
     {E::OnShowed, E::OnClosed}, false},
    {"DisplayFailure", R"({"fail": ["AdLoadFailed", "cannot show"]})", {S::Interupt}, {S::Interupt}, {S::Interupt},
     {E::OnShowFailed}, {E::OnShowFailed}, {E::OnShowFailed}, true},
    {"HiddenWithoutDisplayed", nullptr, {S::Closed}, {S::Closed, S::Watched}, {S::Closed}, {E::OnClosed},
     {E::OnClosed}, {E::OnClosed}, false},
};

class MaxShowSequenceTest : public MaxFullScreenTest, public testing::WithParamInterface<std::tuple<size_t, AD_TYPE>> {};

TEST_P(MaxShowSequenceTest, StatesEventsFlagAndReloadsFollowTheShow) {
    const SequenceCase& c = kSequences[std::get<0>(GetParam())];
    const AD_TYPE format = std::get<1>(GetParam());
    Start();
    const std::string unit = UnitOf(format);
    // The script applies to every unit and is read after Start, so it leaves the first loads
    // alone. A null row becomes {"*": {"shows": ["swallow"]}}.
    Script(R"({"*": {"shows": [)" + std::string(c.show ? c.show : "\"swallow\"") + "]}}");
    WatchHides(format);
    auto* m = Module<::AdUnitModule>(format);
    ASSERT_NE(m, nullptr);
    // A show of a unit that is not loaded would be refused and nothing would be scripted.
    ASSERT_TRUE(StepUntil([&] { return m->IsLoaded(0); }));
    Step(5);  // the start's events reach the tables one job a frame
    // Drops the events of the start, so the comparison below sees those of this show alone.
    events_.clear();
    const size_t loadsBefore = Calls(LoadApi(format), unit).size();
    Heard heard;
    ASSERT_TRUE(m->Show(0, heard.Callback(m), "shop"));
    EXPECT_EQ(Calls("Show" + std::string(engine::EnumName(KindOf(format))), unit).size(), 1u);
    // The swallowed show reports nothing by itself, so the hide arrives without a display before
    // it and no Open is expected.
    if (!c.show) {
        StepSeconds(0.5f);
        secondNetwork().RaiseFullScreen(KindOf(format), "hidden", unit);
    }
    // Long enough for the hide at 1 s, the 0.2 s close delay and the load that an interstitial
    // click adds a second later.
    StepSeconds(4.f);

    const std::vector<S>& want = format == AD_TYPE::Aoa ? c.aoa : format == AD_TYPE::Inter ? c.inter : c.reward;
    EXPECT_EQ(heard.states, want);
    // Closed (and Watched) come 0.2 s after the hide, at once for app-open ads.
    for (size_t i = 0; i < heard.states.size(); ++i) {
        if (heard.states[i] != S::Closed && heard.states[i] != S::Watched) continue;
        ASSERT_EQ(hides_.size(), 1u);
        const double delay = format == AD_TYPE::Aoa ? 0.0 : 0.2;
        EXPECT_NEAR(heard.times[i] - hides_[0], delay, 0.03) << engine::EnumName(heard.states[i]);
    }
    // A rewarded Watched only after the stand-in's reward, and before the hide.
    if (format == AD_TYPE::Reward && !heard.states.empty() && heard.states.back() == S::Watched) {
        ASSERT_EQ(rewards_.size(), 1u);
        EXPECT_LT(rewards_[0], hides_[0]);
    }
    // The showing flag: set while the ad is on screen, clear after it.
    for (size_t i = 0; i < heard.states.size(); ++i)
        if (heard.states[i] == S::Open || heard.states[i] == S::Click) { EXPECT_TRUE(heard.flags[i]); }
    EXPECT_FALSE(m->IsUnitShowed());

    const std::vector<E>& wantEvents = format == AD_TYPE::Aoa     ? c.aoaEvents
                                       : format == AD_TYPE::Inter ? c.interEvents
                                                                  : c.rewardEvents;
    EXPECT_EQ(EventKinds(format), wantEvents);
    for (auto& e : events_) {
        // The reload's OnLoaded is skipped, as it does not belong to the show. In the other events
        // slot 0 holds the unit and slot 2 the placement, while slot 1 depends on the event: ad
        // info for OnPaid, the error text for OnShowFailed.
        if (e.network != AD_NETWORK::Max || e.format != format || e.event == E::OnLoaded) continue;
        EXPECT_EQ(e.Text(0), unit);
        // The app-open unit hands the base no placement.
        if (format == AD_TYPE::Aoa) EXPECT_FALSE(e.data[2].has_value()) << engine::EnumName(e.event);
        else EXPECT_EQ(e.Text(2), "shop") << engine::EnumName(e.event);
        if (e.event == E::OnPaid) {
            const auto* info = std::any_cast<engine::MediationAdInfo>(&e.data[1]);
            ASSERT_NE(info, nullptr);
            EXPECT_DOUBLE_EQ(info->revenue, 0.002);
            EXPECT_EQ(info->adUnitIdentifier, unit);
        }
        if (e.event == E::OnShowFailed) { EXPECT_EQ(e.Text(1), "cannot show"); }
    }
    // Every path loads the unit again once; an interstitial click also reloads it.
    const bool clicked = std::find(want.begin(), want.end(), S::Click) != want.end();
    // In ClosedWithoutTheReward the interstitial's click at 0.5 s asks for a load near 1.5 s,
    // besides the one that follows the hide at 1 s, which makes 2. The other formats load once
    // there.
    EXPECT_EQ(Calls(LoadApi(format), unit).size() - loadsBefore, format == AD_TYPE::Inter && clicked ? 2u : 1u);
}

// The parameter holds an index into the table, so the row's name is looked up to give readable
// test names such as ShownAndClosed_Inter.
std::string SequenceName(const testing::TestParamInfo<std::tuple<size_t, AD_TYPE>>& info) {
    return std::string(kSequences[std::get<0>(info.param)].name) + "_" + std::string(engine::EnumName(std::get<1>(info.param)));
}

// Six rows by three formats give 18 tests; a new row joins by itself because the range uses the
// table's size.
INSTANTIATE_TEST_SUITE_P(Formats, MaxShowSequenceTest,
                         testing::Combine(testing::Range<size_t>(0, std::size(kSequences)),
                                          testing::Values(AD_TYPE::Aoa, AD_TYPE::Inter, AD_TYPE::Reward)),
                         SequenceName);

// ---------------------------------------------------------------- KeepTryReload

struct KeepCase {
    AD_TYPE format;
    const char* path;  // "load" or "show"
    // The value stored in KeepTryReload for the format before the bridge starts.
    bool keep;
    // Whether one more load request must follow the failure within the three seconds waited.
    bool reloads;
};

// The setting decides in two places: an interstitial that fails to load and a rewarded ad that
// fails to show. The four remaining rows keep it false and still expect a reload.
const KeepCase kKeepCases[] = {
    {AD_TYPE::Inter, "load", true, true},   {AD_TYPE::Inter, "load", false, false},
    {AD_TYPE::Aoa, "load", false, true},    {AD_TYPE::Reward, "load", false, true},
    {AD_TYPE::Reward, "show", true, true},  {AD_TYPE::Reward, "show", false, false},
    {AD_TYPE::Inter, "show", false, true},  {AD_TYPE::Aoa, "show", false, true},
};

class MaxKeepTryReloadTest : public MaxFullScreenTest, public testing::WithParamInterface<KeepCase> {};

TEST_P(MaxKeepTryReloadTest, FailuresReloadByFormatAndPath) {
    const KeepCase& c = GetParam();
    data().KeepTryReload.Set(c.format, c.keep);
    const std::string unit = UnitOf(c.format);
    // The second load hangs, so a retry is counted once and cannot fail and start another. For an
    // interstitial the text reads {"inter-0": {"loads": ["no_fill", "hang"]}}.
    if (std::string(c.path) == "load") Script(R"({")" + unit + R"(": {"loads": ["no_fill", "hang"]}})");
    else Script(R"({")" + unit + R"(": {"shows": [{"fail": ["Unspecified", "no"]}]}})");
    Start();
    auto* m = Module<::AdUnitModule>(c.format);
    size_t before = 1;  // the start's load
    if (std::string(c.path) == "show") {
        ASSERT_TRUE(StepUntil([&] { return m->IsLoaded(0); }));
        // Counted after the unit has loaded, so the difference holds just what the failed show
        // caused.
        before = Calls(LoadApi(c.format), unit).size();
        ASSERT_TRUE(m->Show(0, nullptr, "p"));
    }
    // Must stay longer than the first app-open retry wait, which is 2 s.
    StepSeconds(3.f);
    EXPECT_EQ(Calls(LoadApi(c.format), unit).size() - before, c.reloads ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, MaxKeepTryReloadTest, testing::ValuesIn(kKeepCases),
                         [](const testing::TestParamInfo<KeepCase>& i) {
                             return std::string(engine::EnumName(i.param.format)) + "_" + i.param.path + "_" +
                                    (i.param.keep ? "Keep" : "Stop");
                         });

// ---------------------------------------------------------------- retries

// The waits between the unit's load requests.
std::vector<double> Gaps(const std::vector<engine::ServiceCall>& calls) {
    // Starts at the second call, so n calls give n - 1 waits, and none or one gives an empty list.
    std::vector<double> out;
    for (size_t i = 1; i < calls.size(); ++i) out.push_back(calls[i].unscaledTime - calls[i - 1].unscaledTime);
    return out;
}

TEST_F(MaxFullScreenTest, AppOpenRetriesDoubleUpToSixtyFourSecondsAndResetAfterASuccess) {
    // Seven failures and a success make 8 loads and so 7 waits. The timeout is kept for the reload
    // after the show, and the hang stops further retries from disturbing the last count.
    Script(R"({"aoa-0": {"loads": ["no_fill", "no_fill", "no_fill", "no_fill", "no_fill", "no_fill", "no_fill",
                                   "ok", "timeout", "hang"]}})");
    Start();
    // The waits add up to 190 s; the extra 3 s let the eighth load finish.
    StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 3.f);
    const std::vector<double> gaps = Gaps(Calls("LoadAppOpen", "aoa-0"));
    // The sixth wait reaches 64 s and the seventh stays there instead of growing to 128 s.
    const std::vector<double> want = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_EQ(gaps.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(gaps[i], want[i], 0.1) << "retry " << i + 1;
    // The success reset the count: the next failure waits 2 s again.
    const size_t loads = Calls("LoadAppOpen", "aoa-0").size();
    auto* m = Module<::AdUnitModule>(AD_TYPE::Aoa);
    ASSERT_TRUE(m->IsLoaded(0));
    ASSERT_TRUE(m->Show(0, nullptr, ""));  // the default show hides at 3 s and reloads: a timeout
    StepSeconds(3.5f);
    // With 8 loads so far, the reload after the hide is the 9th. Its retry is due about 2 s later,
    // so it cannot be counted yet at 3.5 s and must be there at 6 s.
    ASSERT_EQ(Calls("LoadAppOpen", "aoa-0").size(), loads + 1);
    StepSeconds(2.5f);
    const auto calls = Calls("LoadAppOpen", "aoa-0");
    ASSERT_EQ(calls.size(), loads + 2);
    EXPECT_NEAR(calls.back().unscaledTime - calls[calls.size() - 2].unscaledTime, 2.0, 0.1);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Load ad aoa-0  failed, code: NetworkTimeout <=="));
}

TEST_F(MaxFullScreenTest, AnInterstitialClickReloadsOneSecondLaterWhileOnScreen) {
    Script(R"({"inter-0": {"shows": [[{"at": 0.5, "do": "click"}, {"at": 5, "do": "hide"}]]}})");
    Start();
    auto* m = Module<::AdUnitModule>(AD_TYPE::Inter);
    ASSERT_TRUE(StepUntil([&] { return m->IsLoaded(0); }));
    ASSERT_TRUE(m->Show(0, nullptr, "p"));
    // Stops just after the click at 0.5 s and before the load it schedules, so the count below
    // does not include that load.
    StepSeconds(0.6f);
    const size_t before = Calls("LoadInterstitial", "inter-0").size();
    const double clickedAt = Now();
    // Ends about 1.8 s into the show, far from the hide at 5 s, so the new load can only come from
    // the click.
    StepSeconds(1.2f);
    const auto calls = Calls("LoadInterstitial", "inter-0");
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_NEAR(calls.back().unscaledTime - clickedAt, 1.0, 0.1);
    EXPECT_TRUE(m->IsUnitShowed());  // still on screen
}

// ---------------------------------------------------------------- odd cases and texts

TEST_F(MaxFullScreenTest, ACallbackForAUnitNoModuleHoldsIsDroppedWithAWarning) {
    Start();
    auto* m = Module<::AdUnitModule>(AD_TYPE::Reward);
    ASSERT_TRUE(StepUntil([&] { return m->IsLoaded(0); }));
    Step(5);
    events_.clear();
    const size_t loads = secondNetwork().CallCount("LoadRewarded");
    // Includes "hidden", which for a known unit would lead to a reload; the load count must not
    // move for a stranger.
    for (const char* e : {"displayed", "hidden", "clicked", "paid", "reward"})
        secondNetwork().RaiseFullScreen(MaxFullScreenKind::Rewarded, e, "stranger");
    StepSeconds(1.f);
    // Loads are included here, so even a stray load event would fail the check.
    EXPECT_TRUE(EventKinds(AD_TYPE::Reward, true).empty());
    EXPECT_EQ(secondNetwork().CallCount("LoadRewarded"), static_cast<int>(loads));
    EXPECT_TRUE(log().ContainsSubstring("OnRewardedAdDismissedEvent: unit stranger is not one of the Reward units"));
}

TEST_F(MaxFullScreenTest, AShowAcceptedWithinTheCloseDelayKeepsTheClosedAdsReward) {
    // The second show is swallowed and raises nothing itself, so whatever its callback hears must
    // come from the first ad.
    Script(R"({"reward-0": {"shows": [[{"at": 0.2, "do": "reward"}, {"at": 0.5, "do": "hide"}], "swallow"]}})");
    Start();
    auto* m = Module<::AdUnitModule>(AD_TYPE::Reward);
    ASSERT_TRUE(StepUntil([&] { return m->IsLoaded(0); }));
    testing_support::ShowLog first, second;
    ASSERT_TRUE(m->Show(0, first.Callback(), "a"));
    // Hidden, then reloaded at once; show the new ad before the 0.2 s delay ends.
    ASSERT_TRUE(StepUntil([&] { return !m->IsUnitShowed() && m->IsLoaded(0); }, 120));
    ASSERT_TRUE(m->Show(0, second.Callback(), "b"));
    StepSeconds(1.f);
    // The stored callback is the later show's: it hears the earlier ad's Closed and Watched.
    EXPECT_EQ(second.States(), (std::vector<S>{S::Closed, S::Watched}));
    // The reward event is raised once, for the first ad, although the later show's callback hears
    // Watched.
    EXPECT_EQ(EventsOf(E::OnRewarded).size(), 1u);
}

TEST_F(MaxFullScreenTest, InitAndShowLinesKeepTheirExactTexts) {
    // One failure followed by a success produces both the failed and the loaded line in a single
    // run.
    Script(R"({"inter-0": {"loads": ["no_fill", "ok"]}})");
    Start();
    StepSeconds(2.5f);
    auto* m = Module<::AdUnitModule>(AD_TYPE::Inter);
    ASSERT_TRUE(m->IsLoaded(0));
    ASSERT_TRUE(m->Show(0, nullptr, "p"));
    // The default show hides at 3 s, so the paid and dismissed lines are written by now.
    StepSeconds(4.f);
    // The texts are compared exactly, including the doubled prefix in the paid and dismissed
    // lines.
    for (const char* line : {"==> [Pelmar3rdLib] Ad Inter init! <==", "==> [Pelmar3rdLib] Ad Aoa init! <==",
                             "==> [Pelmar3rdLib] Ad Reward init! <==", "[Pelmar3rdLib]==>Start load Inter inter-0 <==",
                             "[Pelmar3rdLib]==> Interstitial failed to load with error code: NoFill <==",
                             "[Pelmar3rdLib]==> Interstitial loaded <==", "[Pelmar3rdLib]==> Interstitial show! <==",
                             "[Pelmar3rdLib][Pelmar3rdLib]==> Interstitial Paid <==",
                             "[Pelmar3rdLib][Pelmar3rdLib]==> Interstitial dismissed <=="})
        EXPECT_TRUE(log().Contains(line)) << line;
    // The interstitial module throws for the unit it has and quietly ignores index 5, while the
    // rewarded module throws even for an index without a unit.
    EXPECT_THROW(m->Hide(0), NotImplementedException);
    EXPECT_NO_THROW(m->Hide(5));
    EXPECT_THROW(Module<::AdUnitModule>(AD_TYPE::Reward)->Hide(5), NotImplementedException);
}

TEST_F(MaxFullScreenTest, ARefusedShowSendsNothingToTheNetwork) {
    // No load is ever answered, so unit 0 exists but stays unloaded, which separates this refusal
    // from that of the missing unit 3.
    Script(R"({"*": {"loads": ["hang"]}})");
    Start();
    auto* m = Module<::AdUnitModule>(AD_TYPE::Inter);
    testing_support::ShowLog heard;
    EXPECT_FALSE(m->Show(0, heard.Callback(), "p"));  // not loaded
    EXPECT_FALSE(m->Show(3, heard.Callback(), "p"));  // no such unit
    Step(3);
    // Each refused show still answers its callback, with None, so a caller is not left waiting.
    EXPECT_EQ(heard.States(), (std::vector<S>{S::None, S::None}));
    EXPECT_EQ(secondNetwork().CallCount("ShowInterstitial"), 0);
    // The "p" passed to both refused shows is not kept as the placement.
    EXPECT_EQ(m->placement(), std::optional<std::string>("none"));
}

}  // namespace
