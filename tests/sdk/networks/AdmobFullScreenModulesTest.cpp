/*
 * Runs the app-open, interstitial and rewarded ad modules against a scripted ad network and checks
 * the states, events, log lines and reloads that follow. A test lists units and sets scripts for
 * their loads and shows, and Start builds the bridge and waits for the three modules. Frames are
 * then stepped so that answers, retries and show steps happen in engine time. Results are read
 * from the show callback, from the events the fixture collects and from the network's call
 * journal. A load script meant for the first request must be set before Start.
 */
#include "sdk/networks/AdmobFullScreenModules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/AnalyticsService.h"
#include "sdk/remote/FireBaseBridge.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using engine::FullScreenAd;
using testing_support::SeenEvent;
using testing_support::ShowLog;

namespace {

// Units of each full-screen format on the first network, after one on the simulated network
// for the app-open and rewarded formats, so that indexes and networks are checked too.
class AdmobFullScreenTest : public testing_support::AdBridgeTest {
protected:
    // Positions in the unit lists below: app-open and rewarded units have an entry of another
    // network in front, so theirs is 1, while the interstitial is first at 0.
    static constexpr int kAoa = 1, kInter = 0, kReward = 1;

    // The units must be listed before the bridge is made, since it loads from them. The modules
    // appear some frames later, so the wait is needed before Module is used without a null check.
    void Start() {
        Units({{AD_TYPE::Aoa, {{AD_NETWORK::Base, "base-aoa"}, {AD_NETWORK::Admob, "aoa-0"}}},
               {AD_TYPE::Inter, {{AD_NETWORK::Admob, "inter-0"}}},
               {AD_TYPE::Reward, {{AD_NETWORK::Base, "base-reward"}, {AD_NETWORK::Admob, "reward-0"}}}});
        MakeBridge();
        for (AD_TYPE t : {AD_TYPE::Aoa, AD_TYPE::Inter, AD_TYPE::Reward}) Watch(t);
        ASSERT_TRUE(StepUntil([&] { return Module(AD_TYPE::Aoa) && Module(AD_TYPE::Inter) && Module(AD_TYPE::Reward); }));
    }
    // Gives null while the module isn't there yet or is of another type; Start relies on that to
    // poll.
    AdmobFullScreenModule* Module(AD_TYPE t) {
        const auto* m = bridge().GetModule(AD_NETWORK::Admob)->AdUnitModule().Find(t);
        return m ? dynamic_cast<AdmobFullScreenModule*>(m->Get()) : nullptr;
    }
    static int IndexOf(AD_TYPE t) { return t == AD_TYPE::Aoa ? kAoa : t == AD_TYPE::Inter ? kInter : kReward; }
    static std::string UnitOf(AD_TYPE t) {
        return t == AD_TYPE::Aoa ? "aoa-0" : t == AD_TYPE::Inter ? "inter-0" : "reward-0";
    }
    // The keys of the JSON are unit ids, or "*" for any unit. A script the service rejects fails
    // the test with the reader's message.
    void Script(const std::string& unitsJson) {
        std::string fault;
        ASSERT_TRUE(firstNetwork().unitScript().Read(nlohmann::json::parse(unitsJson), "admob.units",
                                                     engine::MobileAdsService::UnitRules(), fault))
            << fault;
    }
    // The stand-in's journal entries of `call` whose arguments contain `text`.
    std::vector<engine::ServiceCall> Calls(const std::string& call, const std::string& text) const {
        std::vector<engine::ServiceCall> out;
        // The fixture's accessor isn't const, hence the cast. Entries are matched by substring, so
        // a unit id that is part of another would count both.
        for (auto& c : const_cast<AdmobFullScreenTest*>(this)->firstNetwork().Calls())
            if (c.api == call && c.arguments.find(text) != std::string::npos) out.push_back(c);
        return out;
    }
    std::vector<SeenEvent> Events(AD_TYPE format) const {
        std::vector<SeenEvent> out;
        // OnPreOpen is left out, so the sequences compared below begin with what the ad itself
        // did.
        for (auto& e : events_)
            if (e.format == format && e.network == AD_NETWORK::Admob && e.event != AdUnitEvent::OnPreOpen) out.push_back(e);
        return out;
    }
    // The first network's events of one kind.
    std::vector<SeenEvent> Admob(AdUnitEvent event) const {
        std::vector<SeenEvent> out;
        for (auto& e : events_)
            if (e.event == event && e.network == AD_NETWORK::Admob) out.push_back(e);
        return out;
    }
    // The reasons of the bridge's refusals of the format.
    std::vector<std::string> Refusals(AD_TYPE format) const {
        std::vector<std::string> out;
        // Unlike the filters above, this one ignores the network and takes a refusal from
        // whichever network the event names.
        for (auto& e : events_)
            if (e.format == format && e.event == AdUnitEvent::OnShowFailed) out.push_back(e.Text(1));
        return out;
    }
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
    // entry is a plain test failure.
    static bool IsAd(const std::any& a) { return std::any_cast<std::shared_ptr<FullScreenAd>>(&a) != nullptr; }
    // "none" / a placement text / "<null>" for entry 2.
    static std::string Placement(const SeenEvent& e) {
        // Three cases are kept apart: the event has no third entry, it has an empty one, or it has
        // a text. App-open events use the empty one after a show.
        if (e.data.size() < 3) return "<absent>";
        if (!e.data[2].has_value()) return "<null>";
        return e.Text(2);
    }
};

// What a show callback heard, with the showing flag at each state.
struct FlagLog {
    // The two lists run in parallel: flags[i] is the showing flag read inside the callback for
    // states[i].
    std::vector<AdUnitState> states;
    std::vector<bool> flags;
    AdShowCallback Callback(AdmobFullScreenModule* m) {
        // The callback keeps pointers to this log and to the module, so both must outlive the
        // show.
        return [this, m](int, AdUnitState s) {
            states.push_back(s);
            flags.push_back(m->IsUnitShowed());
        };
    }
};

using S = AdUnitState;
using E = AdUnitEvent;

struct SequenceCase {
    const char* name;
    const char* show;  // the unit's show script entry
    // The states for app-open, interstitial and rewarded units.
    std::vector<S> aoa, inter, reward;
    // The order is app-open, interstitial, rewarded, the same as the state lists.
    bool flagAfter[3];  // the showing flag at the end, per format
    int reloads;        // loads of the unit after the show
};

// An interstitial reports Watched after each normal close, with or without a reward step. A
// rewarded unit reports it just for a reward given before the close: a reward at 1 s and a close
// at 2 s gives Open, Watched, Closed, while a reward at 1.5 s after a close at 1 s is dropped. A
// swallowed show gives no state and no reload; the flag then stays up for interstitial and
// rewarded units but not for app-open.
const SequenceCase kSequences[] = {
    {"opened then closed", R"([{"at": 1, "do": "close"}])", {S::Open, S::Closed}, {S::Open, S::Closed, S::Watched},
     {S::Open, S::Closed}, {false, false, false}, 1},
    {"rewarded then closed", R"([{"at": 1, "do": "reward"}, {"at": 2, "do": "close"}])", {S::Open, S::Closed},
     {S::Open, S::Closed, S::Watched}, {S::Open, S::Watched, S::Closed}, {false, false, false}, 1},
    {"closed early", R"([{"at": 0, "do": "close"}, {"at": 2, "do": "reward"}])", {S::Open, S::Closed},
     {S::Open, S::Closed, S::Watched}, {S::Open, S::Closed}, {false, false, false}, 1},
    {"rewarded after the close", R"([{"at": 1, "do": "close"}, {"at": 1.5, "do": "reward"}])", {S::Open, S::Closed},
     {S::Open, S::Closed, S::Watched}, {S::Open, S::Closed}, {false, false, false}, 1},
    {"display failure", R"({"fail": [1, "Ad failed to show"]})", {S::Interupt}, {S::Interupt}, {S::Interupt},
     {false, false, false}, 1},
    {"swallowed", R"("swallow")", {}, {}, {}, {false, true, true}, 0},
    {"two clicks", R"([{"at": 0.5, "do": "click"}, {"at": 1, "do": "click"}, {"at": 2, "do": "close"}])",
     {S::Open, S::Click, S::Click, S::Closed}, {S::Open, S::Click, S::Click, S::Closed, S::Watched},
     {S::Open, S::Click, S::Click, S::Closed}, {false, false, false}, 1},
};

// The parameter is a pair: the row of the table and the ad format.
class AdmobShowSequenceTest : public AdmobFullScreenTest,
                              public testing::WithParamInterface<std::tuple<size_t, AD_TYPE>> {};

TEST_P(AdmobShowSequenceTest, StatesEventsFlagAndReloadsFollowTheShow) {
    const SequenceCase& c = kSequences[std::get<0>(GetParam())];
    const AD_TYPE format = std::get<1>(GetParam());
    Start();
    {
        {
            const std::string unit = UnitOf(format);
            Script(R"({"*": {"shows": [)" + std::string(c.show) + "]}}");
            AdmobFullScreenModule* m = Module(format);
            // The show needs a loaded ad. The events and call counts are taken afresh after this
            // wait, so the first load isn't mistaken for a reload.
            ASSERT_TRUE(StepUntil([&] { return m->IsLoaded(IndexOf(format)); }));
            events_.clear();
            const size_t loadsBefore = Calls("LoadAd", unit).size();
            const size_t rewardsBefore = Calls("Reward", unit).size();
            FlagLog heard;
            ASSERT_TRUE(m->Show(IndexOf(format), heard.Callback(m), "shop"));
            // Four seconds outlast the latest scripted step, at 2 s, and leave time for the reload
            // that follows.
            StepSeconds(4.f);

            const std::vector<S>& want = format == AD_TYPE::Aoa ? c.aoa : format == AD_TYPE::Inter ? c.inter : c.reward;
            EXPECT_EQ(heard.states, want);
            const int fi = format == AD_TYPE::Aoa ? 0 : format == AD_TYPE::Inter ? 1 : 2;
            // Read at the very end, which is what shows a flag left standing after a swallowed
            // show, where no callback came to record it.
            EXPECT_EQ(m->IsUnitShowed(), c.flagAfter[fi]);
            // The flag while the ad is on screen, and after it left.
            for (size_t i = 0; i < heard.states.size(); ++i) {
                const S s = heard.states[i];
                // Watched counts as on screen for a rewarded unit because the reward comes before
                // the close. For an interstitial it follows Closed, so there the flag must already
                // be down.
                if (s == S::Open || s == S::Click || (s == S::Watched && format == AD_TYPE::Reward)) {
                    EXPECT_TRUE(heard.flags[i]) << i;
                }
                if (s == S::Closed || s == S::Interupt || (s == S::Watched && format == AD_TYPE::Inter)) {
                    EXPECT_FALSE(heard.flags[i]) << i;
                }
            }
            // Watched from a rewarded unit exactly when the stand-in gave the reward.
            const size_t rewards = Calls("Reward", unit).size() - rewardsBefore;
            const size_t watched = std::count(heard.states.begin(), heard.states.end(), S::Watched);
            // Compares the callback with the network's own journal. For the other formats the
            // journal must show no reward, even in rows whose script asks for one.
            if (format == AD_TYPE::Reward) EXPECT_EQ(watched, rewards);
            else EXPECT_EQ(rewards, 0u);
            // A close and a display failure lead to one new load; a swallowed show leads to none,
            // as nothing reports its end.
            EXPECT_EQ(Calls("LoadAd", unit).size() - loadsBefore, static_cast<size_t>(c.reloads));

            // The events and their data: the ad object, or the error's message, then the placement.
            const std::string placement = format == AD_TYPE::Aoa ? "<null>" : "shop";
            for (const SeenEvent& e : Events(format)) {
                EXPECT_EQ(e.Text(0), unit) << engine::EnumName(e.event);
                EXPECT_EQ(e.network, AD_NETWORK::Admob);
                switch (e.event) {
                    case E::OnShowed:
                    case E::OnClick:
                    case E::OnClosed:
                        ASSERT_EQ(e.data.size(), 3u);
                        // For an ad that was displayed the second entry is the ad object; for a
                        // failed display it is the error's message instead.
                        EXPECT_TRUE(IsAd(e.data[1]));
                        EXPECT_EQ(Placement(e), placement);
                        break;
                    case E::OnShowFailed:
                        ASSERT_EQ(e.data.size(), 3u);
                        EXPECT_EQ(e.Text(1), "Ad failed to show");
                        EXPECT_EQ(Placement(e), placement);
                        break;
                    case E::OnRewarded:
                        // A reward event carries just the unit id, with no ad and no placement.
                        EXPECT_EQ(e.data.size(), 1u);
                        break;
                    case E::OnLoaded:
                        // A loaded app-open unit reports two entries, without a placement; the
                        // other formats add one.
                        EXPECT_EQ(e.data.size(), format == AD_TYPE::Aoa ? 2u : 3u);
                        break;
                    default:
                        break;
                }
            }
            std::vector<E> shown;
            // Load and paid events are left out because their timing isn't part of the show
            // sequence.
            for (const SeenEvent& e : Events(format))
                if (e.event != E::OnLoaded && e.event != E::OnPaid) shown.push_back(e.event);
            std::vector<E> wantEvents;
            // Builds the expected events from the expected states. An interstitial's Watched adds
            // nothing here, so the comparison also proves that it raises no OnRewarded.
            for (S s : want) {
                if (s == S::Open) wantEvents.push_back(E::OnShowed);
                if (s == S::Click) wantEvents.push_back(E::OnClick);
                if (s == S::Closed) wantEvents.push_back(E::OnClosed);
                if (s == S::Interupt) wantEvents.push_back(E::OnShowFailed);
                if (s == S::Watched && format == AD_TYPE::Reward) wantEvents.push_back(E::OnRewarded);
            }
            EXPECT_EQ(shown, wantEvents);
        }
    }
}

// Seven rows times three formats give 21 separate tests, each with a fresh fixture, so a swallowed
// show can't affect the next case.
INSTANTIATE_TEST_SUITE_P(Table, AdmobShowSequenceTest,
                         testing::Combine(testing::Range<size_t>(0, std::size(kSequences)),
                                          testing::Values(AD_TYPE::Aoa, AD_TYPE::Inter, AD_TYPE::Reward)),
                         [](const testing::TestParamInfo<std::tuple<size_t, AD_TYPE>>& info) {
                             std::string name = kSequences[std::get<0>(info.param)].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + "_" + std::string(engine::EnumName(std::get<1>(info.param)));
                         });

TEST_F(AdmobFullScreenTest, ASwallowedInterstitialBlocksEveryLaterFullScreenShow) {
    Start();
    Script(R"({"inter-0": {"shows": ["swallow"]}})");
    ASSERT_TRUE(StepUntil([&] { return Module(AD_TYPE::Inter)->IsLoaded(kInter) && Module(AD_TYPE::Reward)->IsLoaded(kReward); }));
    // Shown through the bridge rather than the module, because the refusal checked below is the
    // bridge's.
    bridge().ShowAd(AD_TYPE::Inter, kInter);
    // Even after 5 s the swallowed show counts as showing, since no close or failure arrives to
    // lower the flag.
    StepSeconds(5.f);
    ShowLog later;
    bridge().ShowAd(AD_TYPE::Reward, kReward, later.Callback());
    Step(3);
    // A refused show still answers its callback, with None and nothing more.
    EXPECT_EQ(later.States(), std::vector<S>{S::None});
    EXPECT_EQ(Refusals(AD_TYPE::Reward), std::vector<std::string>{"Another_AD_showing"});
}

// ---------------------------------------------------------------- loads and retries

TEST_F(AdmobFullScreenTest, FailedLoadsWaitDoublingTimesUpTo64SecondsAndASuccessStartsAgain) {
    // Set before Start so that the first request already fails. Entries are used in order: seven
    // failures, a success for the eighth load, then one failure and one success for the reload
    // after the show.
    Script(R"({"reward-0": {"loads": ["no_fill", "no_fill", "no_fill", "no_fill", "no_fill", "no_fill", "no_fill",
                                       "ok", "no_fill", "ok"],
                            "shows": [{"fail": [1, "not shown"]}]}})");
    Start();
    // The waits add up to 190 s; the extra second lets the eighth load be sent and answered.
    StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1.f);
    auto loads = Calls("LoadAd", "reward-0");
    ASSERT_EQ(loads.size(), 8u);
    // The wait doubles from 2 s and stops growing at 64 s, which the repeated last value proves.
    const double want[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(loads[i + 1].unscaledTime - loads[i].unscaledTime, want[i], 0.1) << "wait " << i;
    // The eighth load succeeded; a failed display reloads, that load fails, and the wait is 2 s again.
    ASSERT_TRUE(Module(AD_TYPE::Reward)->Show(kReward, nullptr, ""));
    StepSeconds(3.f);
    loads = Calls("LoadAd", "reward-0");
    // Eight loads from before, the reload after the failed display, and its retry. Had the wait
    // not been reset, the retry would come after 64 s, far outside the 3 s stepped here.
    ASSERT_EQ(loads.size(), 10u);
    EXPECT_NEAR(loads[9].unscaledTime - loads[8].unscaledTime, 2.0, 0.1);
}

TEST_F(AdmobFullScreenTest, WithoutKeepTryReloadOnlyTheAppOpenUnitStopsRetrying) {
    // The setting is cleared before Start, so it already applies when the first load fails.
    for (AD_TYPE t : {AD_TYPE::Aoa, AD_TYPE::Inter, AD_TYPE::Reward}) data().KeepTryReload.Set(t, false);
    Script(R"({"*": {"loads": ["no_fill"]}})");
    Start();
    StepSeconds(10.f);
    EXPECT_EQ(Calls("LoadAd", "aoa-0").size(), 1u);
    int aoaFailures = 0;
    for (auto& e : Admob(E::OnLoadFailed)) aoaFailures += e.Text(0) == "aoa-0";
    EXPECT_EQ(aoaFailures, 1) << "reported once";
    // The waits of 2 s and 4 s put the loads at 0, 2 and 6 s. The next would follow after 8 s, at
    // 14 s, beyond the 10 s stepped.
    EXPECT_EQ(Calls("LoadAd", "inter-0").size(), 3u) << "at 0, 2 and 6 s";
    EXPECT_EQ(Calls("LoadAd", "reward-0").size(), 3u);
}

TEST_F(AdmobFullScreenTest, ALoadAnsweredWithNeitherAnAdNorAnErrorFailsAndRetries) {
    Script(R"({"inter-0": {"loads": ["neither", "ok"]}})");
    Start();
    // The log lines are there within a few frames; the event is checked after a further 0.1 s.
    Step(3);
    EXPECT_TRUE(log().Contains("interstitial ad failed to load an ad with error : "));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Load ad Inter  failed, code: -1 <=="));
    StepSeconds(0.1f);
    auto failed = Admob(E::OnLoadFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Text(0), "inter-0");
    // An answer without an ad or an error gets a text of its own, while the log line for it has an
    // empty error and the code -1.
    EXPECT_EQ(failed[0].Text(1), "no ad and no error");
    EXPECT_EQ(failed[0].Text(2), "none");
    // Just over the first 2 s wait, so one retry has been sent and has succeeded.
    StepSeconds(2.1f);
    EXPECT_EQ(Calls("LoadAd", "inter-0").size(), 2u);
    EXPECT_TRUE(Module(AD_TYPE::Inter)->IsLoaded(kInter));
}

TEST_F(AdmobFullScreenTest, TheRequestAndAnswerLinesAreInEachModulesOwnWords) {
    Script(R"({"*": {"loads": ["no_fill", "ok"]}})");
    Start();
    StepSeconds(0.2f);
    for (const char* line : {"Loading the app open ad.", "Loading the interstitial ad.", "Loading the rewarded ad.",
                             "app open ad failed to load an ad with error : No fill.",
                             "interstitial ad failed to load an ad with error : No fill.",
                             "rewarded ad failed to load an ad with error : No fill.",
                             "[Pelmar3rdLib]==> Start load Reward ID:reward-0 <==",
                             "[Pelmar3rdLib]==>Load ad Reward  failed, code: 3 <=="})
        EXPECT_TRUE(log().Contains(line)) << line;
    // Passes the 2 s retry wait, after which the second entry of the script lets each unit load.
    StepSeconds(2.5f);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Load ad Aoa success! <=="));
    Script(R"({"*": {"shows": [[{"at": 0, "do": "impression"}, {"at": 1, "do": "close"}]]}})");
    // The three ads are shown on top of each other. This works because Show is called on the
    // modules; the bridge refuses a show while another ad is on screen.
    for (AD_TYPE t : {AD_TYPE::Aoa, AD_TYPE::Inter, AD_TYPE::Reward}) ASSERT_TRUE(Module(t)->Show(IndexOf(t), nullptr, ""));
    StepSeconds(0.2f);
    for (const char* line : {"App open ad recorded an impression.", "Interstitial ad recorded an impression.",
                             "Rewarded ad recorded an impression.", "[Pelmar3rdLib]==>Show ad Inter  success! <=="})
        EXPECT_TRUE(log().Contains(line)) << line;
}

TEST_F(AdmobFullScreenTest, OnlyTheAppOpenUnitLogsTheExtraClickLine) {
    Script(R"({"*": {"shows": [[{"at": 0.1, "do": "click"}, {"at": 0.5, "do": "close"}]]}})");
    Start();
    ASSERT_TRUE(StepUntil([&] { return Module(AD_TYPE::Inter)->IsLoaded(kInter); }));
    // The interstitial goes first: the absence of the extra line can be checked only before the
    // app-open ad has logged it.
    ASSERT_TRUE(Module(AD_TYPE::Inter)->Show(kInter, nullptr, ""));
    StepSeconds(1.f);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Click ad Inter success! <=="));
    EXPECT_FALSE(log().Contains("[Pelmar3rdLib]==>Click open/resume success! <=="));
    ASSERT_TRUE(Module(AD_TYPE::Aoa)->Show(kAoa, nullptr, ""));
    StepSeconds(1.f);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Click open/resume success! <=="));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Click ad Aoa success! <=="));
}

TEST_F(AdmobFullScreenTest, ASecondLoadWhileTheFirstIsOutSendsASecondRequestAndTheLaterAdStays) {
    Script(R"({"inter-0": {"loads": ["hang", "ok"]}})");
    Start();
    auto* inter = Module(AD_TYPE::Inter);
    Step(2);
    ASSERT_EQ(Calls("LoadAd", "inter-0").size(), 1u) << "the first request hangs";
    // The two requests get different delays, so the one sent first is answered last, after 500 ms,
    // and the one sent second is answered in the next frame.
    firstNetwork().SetDelivery(engine::ServiceDelivery::AfterMs, 500);
    inter->Load(kInter);
    firstNetwork().SetDelivery(engine::ServiceDelivery::MainNextFrame);
    inter->Load(kInter);
    EXPECT_EQ(Calls("LoadAd", "inter-0").size(), 3u);
    StepSeconds(1.f);
    // The unit's slot holds one ad, and at() throws if the unit id has no slot.
    auto held = inter->_unitObjs.at("inter-0");
    ASSERT_TRUE(held);
    std::vector<SeenEvent> loaded;
    for (auto& e : Admob(E::OnLoaded))
        if (e.Text(0) == "inter-0") loaded.push_back(e);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_NE(loaded[0].Text(1), loaded[1].Text(1));
    // The response text tells the two ads apart. The ad kept is the one whose answer came last,
    // although its request was sent earlier.
    EXPECT_EQ(held->GetResponseInfo(), loaded[1].Text(1)) << "the ad answered last";
    EXPECT_EQ(firstNetwork().CallCount("DestroyAd"), 0) << "the earlier ad is replaced, not destroyed";
    EXPECT_TRUE(inter->IsLoaded(kInter));
}

TEST_F(AdmobFullScreenTest, AUnitIdListedTwiceFailsTheStartAtItsSecondEntry) {
    Units({{AD_TYPE::Inter, {{AD_NETWORK::Admob, "dup"}, {AD_NETWORK::Admob, "dup"}}}});
    // Start isn't used: it would set its own units and wait for modules, while here the start is
    // expected to break off.
    MakeBridge();
    StepSeconds(0.5f);
    EXPECT_TRUE(log().ContainsSubstring("An entry with the same unit id has already been added: dup"));
    // The first entry was loaded before the second one failed, so the start isn't undone.
    EXPECT_EQ(Calls("LoadAd", "dup").size(), 1u);
}

TEST_F(AdmobFullScreenTest, HideIsNotSupported) {
    Start();
    for (AD_TYPE t : {AD_TYPE::Aoa, AD_TYPE::Inter, AD_TYPE::Reward})
        EXPECT_THROW(Module(t)->Hide(IndexOf(t)), NotImplementedException);
}

// ---------------------------------------------------------------- expiry

TEST_F(AdmobFullScreenTest, AStaleAppOpenAdIsRefusedAndReplacedOnce) {
    Start();
    auto* aoa = Module(AD_TYPE::Aoa);
    ASSERT_TRUE(StepUntil([&] { return aoa->IsLoaded(kAoa); }));
    ASSERT_EQ(Calls("LoadAd", "aoa-0").size(), 1u);
    // One second past four hours. The clock jumps without frames being run, so the ad is old but
    // nothing has reacted yet.
    eng().clock().Advance(4 * 3600.0 + 1.0);
    ShowLog first;
    bridge().ShowAd(AD_TYPE::Aoa, kAoa, first.Callback());
    // The bridge's own check and this one both meet the stale ad before the reload is answered;
    // the counts below prove that it is destroyed and requested once.
    EXPECT_FALSE(aoa->IsLoaded(kAoa)) << "asked again before the queue ran";
    Step(4);
    EXPECT_EQ(first.States(), std::vector<S>{S::None});
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Ad Aoa_Admob not loaded yet !"));
    EXPECT_EQ(Calls("LoadAd", "aoa-0").size(), 2u) << "one reload, however often it was asked";
    EXPECT_EQ(Calls("DestroyAd", "aoa-0").size(), 1u);
    // The replacement must be loaded before the second show, or that would be refused as well.
    ASSERT_TRUE(StepUntil([&] { return aoa->IsLoaded(kAoa); }));
    StepSeconds(0.5f);
    EXPECT_EQ(Refusals(AD_TYPE::Aoa), std::vector<std::string>{"AD_not_ready"});
    ShowLog second;
    bridge().ShowAd(AD_TYPE::Aoa, kAoa, second.Callback());
    StepSeconds(0.2f);
    ASSERT_GE(second.States().size(), 2u);
    // The bridge's callback hears one state before the ad opens, so Open is the second entry.
    EXPECT_EQ(second.States()[1], S::Open);
    EXPECT_EQ(Calls("LoadAd", "aoa-0").size(), 2u);
}

// ---------------------------------------------------------------- paid and placements

TEST_F(AdmobFullScreenTest, OnePaidCallbackGivesOneOnPaidAndOneRevenueCheck) {
    // The unit list is empty while the Firebase bridge fetches its settings; Start puts in the
    // real list afterwards.
    Units({});
    auto* firebase = engine::GameObject::Create("FireBaseBridge")->AddComponent<FireBaseBridge>();
    ASSERT_TRUE(StepUntil([&] { return firebase->isFetchDOne(); }));
    Start();
    auto& analytics = eng().Module<engine::AnalyticsService>();
    // The late close keeps the ad on screen while the payment is triggered, so the event can carry
    // the show's placement.
    Script(R"({"*": {"shows": [[{"at": 5, "do": "close"}]]}})");
    ASSERT_TRUE(StepUntil([&] { return Module(AD_TYPE::Inter)->IsLoaded(kInter); }));
    ASSERT_TRUE(Module(AD_TYPE::Inter)->Show(kInter, nullptr, "shop"));
    Step(2);
    // Cleared after the show has begun, so that what is counted below comes from the payment.
    analytics.Clear();
    events_.clear();
    ASSERT_TRUE(firstNetwork().TriggerPaid(12345, "EUR"));
    StepSeconds(1.f);
    auto paid = Admob(E::OnPaid);
    ASSERT_EQ(paid.size(), 1u);
    const auto* value = std::any_cast<engine::AdValue>(&paid[0].data[1]);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->micros, 12345);
    EXPECT_EQ(value->currencyCode, "EUR");
    EXPECT_EQ(Placement(paid[0]), "shop");
    int checks = 0, impressions = 0;
    for (const auto& e : analytics.Journal()) {
        // One payment leads to two analytics events, the revenue check and the impression, and
        // each must appear once.
        checks += e.name == "CHECK_REV";
        if (e.name != "ad_impression") continue;
        ++impressions;
        for (const auto& p : e.parameters) {
            if (p.name == "value") {
                // The payment is given in millionths of the currency unit: 12345 / 1000000 =
                // 0.012345.
                EXPECT_DOUBLE_EQ(std::get<double>(p.value), 0.012345);
            }
            if (p.name == "currency") {
                EXPECT_EQ(p.Text(), "EUR");
            }
        }
    }
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(impressions, 1);
}

TEST_F(AdmobFullScreenTest, AppOpenEventsCarryNoneBeforeTheFirstShowAndNoPlacementAfter) {
    // The app-open loads fail, succeed on the retry after 2 s, and fail again on the reload after
    // the close, giving one failure on each side of the show.
    Script(R"({"aoa-0": {"loads": ["no_fill", "ok", "no_fill"], "shows": [[{"at": 0.5, "do": "close"}]]}})");
    Start();
    StepSeconds(3.f);
    auto failed = Admob(E::OnLoadFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(Placement(failed[0]), "none");
    auto loaded = Admob(E::OnLoaded);
    for (auto& e : loaded)
        if (e.format == AD_TYPE::Inter) {
            EXPECT_EQ(Placement(e), "none");
        }
    ASSERT_TRUE(Module(AD_TYPE::Aoa)->Show(kAoa, nullptr, "ignored"));
    StepSeconds(1.f);
    failed = Admob(E::OnLoadFailed);
    ASSERT_EQ(failed.size(), 2u);
    // The placement starts as "none" and is emptied by the show; the text passed to Show isn't
    // used.
    EXPECT_EQ(Placement(failed[1]), "<null>");
    EXPECT_FALSE(Module(AD_TYPE::Aoa)->placement().has_value());
}

}  // namespace
