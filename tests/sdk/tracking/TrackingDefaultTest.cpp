/*
 * Raises ad events as a network would and checks what tracking sends to analytics and attribution.
 * An event goes through the network's initialiser and the bridge's callbacks to a queue, and is
 * sent on a later frame, so tests raise, step the engine and then read the journal. Ordinary and
 * failure events are checked by tables, malformed data by its logged fault, and paid events by the
 * impression, revenue and attribution records they produce. The fixture clears the analytics
 * journal last, so that its own start-up events are not counted.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "sdk/remote/FireBaseBridge.h"
#include "sdk/tracking/TrackingDefault.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using engine::AnalyticsEvent;
using engine::AnalyticsParameter;
using P = engine::AnalyticsParameter;

namespace {

// The bridge with no units (so nothing but the test raises events), the remote fetch done,
// the analytics and attribution journals empty.
class TrackingTest : public testing_support::AdBridgeTest {
protected:
    // The order matters. Units are emptied before the bridge is made, so it starts without ads,
    // and the remote fetch finishes first, so events are not held back waiting for it.
    void SetUp() override {
        AdBridgeTest::SetUp();
        Units({});
        firebase_ = engine::GameObject::Create("FireBaseBridge")->AddComponent<FireBaseBridge>();
        // Bounded to 600 steps, so a fetch that never finishes fails the assertion below instead
        // of hanging the test.
        for (int i = 0; i < 600 && !firebase_->isFetchDOne(); ++i) Step();
        ASSERT_TRUE(firebase_->isFetchDOne());
        MakeBridge();
        analytics().Clear();
    }
    engine::AnalyticsService& analytics() { return eng().Module<engine::AnalyticsService>(); }
    engine::AttributionService& attribution() { return eng().Module<engine::AttributionService>(); }
    // Looks the initialiser up in the bridge, so the bridge must have been made first.
    Init_* Network(AD_NETWORK n) { return bridge().InitModules.At(n).Get(); }

    // Raises the event through the network's initialiser; the frame it was raised in.
    int64_t Raise(AD_NETWORK network, AD_TYPE format, AdUnitEvent event, AdEventData data) {
        // Read before the callback runs, so that tests can compare it with the frame in which the
        // event is sent.
        const int64_t frame = eng().timeState().frameCount;
        Network(network)->EventCallback(format, event, std::move(data));
        return frame;
    }
    // The journal comes back as a vector of its own. Keep it in a local variable while using
    // pointers found in it.
    std::vector<AnalyticsEvent> Sent() { return analytics().Journal(); }

    FireBaseBridge* firebase_ = nullptr;
};

// Fills entry 0 of the event data. Failure messages, info and paid records take entry 1, and the
// placement takes entry 2.
const std::string kId = "unit-0";
// Stands in entry 1 where an event carries information that is not expected in the sent
// parameters.
const std::string kInfo = "response";

// ---------------------------------------------------------------- normal and failure events

struct EventCase {
    // Becomes the end of the test's name, so it must be unique in its table and made of letters
    // and digits.
    const char* name;
    AD_TYPE format;
    AdUnitEvent event;
    AdEventData data;
    const char* sent;  // empty: nothing is sent
    // Compared as a whole, so count, order, type and value all have to match.
    std::vector<AnalyticsParameter> parameters;
};

class EventTableTest : public TrackingTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventTableTest, IsSentOneFrameAfterItsRaise) {
    const EventCase& c = GetParam();
    const int64_t raised = Raise(AD_NETWORK::Admob, c.format, c.event, c.data);
    // One step is enough for the send. The two further steps would show an event sent late or
    // twice.
    Step(3);
    const auto sent = Sent();
    // For an untracked event silence is the expected result. The name in the message is read only
    // when the check fails, when there is a first event to read.
    if (std::string(c.sent).empty()) {
        EXPECT_TRUE(sent.empty()) << sent.front().name;
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, c.sent);
    EXPECT_EQ(sent[0].parameters, c.parameters);
    // The send happens on the frame after the raise: an event raised in frame 100 is journaled
    // with frame 101.
    EXPECT_EQ(sent[0].frame, raised + 1);
}

// A text in entry 2 is sent as the placement. Without one, or with an empty std::any, a success
// event sends value "1" instead, and a failure sends just its message. Texts are cleaned on the
// way: blanks become underscores and punctuation at the end is dropped, so "No fill." is sent as
// "No_fill" and "Main Menu!" as "Main_Menu".
INSTANTIATE_TEST_SUITE_P(
    Events, EventTableTest,
    ::testing::Values(
        EventCase{"LoadedWithTwoEntries", AD_TYPE::Aoa, AdUnitEvent::OnLoaded, {kId, kInfo}, "ads_Aoa_loaded", {P::String("value", "1")}},
        EventCase{"LoadedBeforeAnyShow", AD_TYPE::Aoa, AdUnitEvent::OnLoaded, {kId, kInfo, std::string("none")}, "ads_Aoa_loaded",
                  {P::String("placement", "none")}},
        EventCase{"LoadFailedWithTwoEntries", AD_TYPE::Inter, AdUnitEvent::OnLoadFailed, {kId, std::string("No fill.")},
                  "ads_Inter_loadFailed", {P::String("errormsg", "No_fill")}},
        EventCase{"ShowFailedWithANullPlacement", AD_TYPE::Inter, AdUnitEvent::OnShowFailed, {kId, std::string("timeout"), std::any()},
                  "ads_Inter_fail", {P::String("errormsg", "timeout")}},
        EventCase{"RewardedWithNoData", AD_TYPE::Reward, AdUnitEvent::OnRewarded, {}, "ads_Reward_complete", {P::String("value", "1")}},
        EventCase{"ShowedWithANullPlacement", AD_TYPE::Inter, AdUnitEvent::OnShowed, {kId, kInfo, std::any()}, "ads_Inter_show",
                  {P::String("value", "1")}},
        EventCase{"ClickWithAPlacementCleaned", AD_TYPE::MRecs, AdUnitEvent::OnClick, {kId, kInfo, std::string("Main Menu!")},
                  "ads_MRecs_click", {P::String("placement", "Main_Menu")}},
        EventCase{"ClosedIsNotTracked", AD_TYPE::Inter, AdUnitEvent::OnClosed, {kId, kInfo, std::string("p")}, "", {}},
        EventCase{"ImpressionIsNotTracked", AD_TYPE::Banner, AdUnitEvent::OnImpression, {kId}, "", {}},
        EventCase{"PreOpenIsNotTracked", AD_TYPE::Reward, AdUnitEvent::OnPreOpen, {}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackingTest, ARefusedRewardedShowIsSentAsAFailWithItsReasonAndCleanedPlacement) {
    Units({{AD_TYPE::Reward, {{AD_NETWORK::Base, "reward-0"}}}});
    // No step lies between setting up the unit and the two shows, so the ad cannot be loaded yet
    // and both are refused.
    bridge().ShowAd(AD_TYPE::Reward, 0, nullptr, false, "Popup Chest Of Reward");
    bridge().ShowAd(AD_TYPE::Reward, 0, nullptr, false);  // no placement
    Step(4);
    std::vector<std::vector<AnalyticsParameter>> fails;
    // Filtered by name, because the real unit set up here may send events of its own during the
    // steps.
    for (auto& e : Sent())
        if (e.name == "ads_Reward_fail") fails.push_back(e.parameters);
    ASSERT_EQ(fails.size(), 2u);
    EXPECT_EQ(fails[0], (std::vector<AnalyticsParameter>{P::String("errormsg", "AD_not_ready"),
                                                         P::String("placement", "Popup_Chest_Of_Reward")}));
    // Without a placement the parameter is left out entirely, not sent as an empty text.
    EXPECT_EQ(fails[1], (std::vector<AnalyticsParameter>{P::String("errormsg", "AD_not_ready")}));
}

struct BadDataCase {
    const char* name;
    AdUnitEvent event;
    AdEventData data;
    // Part of the expected log line: the number of the bad entry and what is wrong with it.
    const char* fault;
};

class BadEventDataTest : public TrackingTest, public ::testing::WithParamInterface<BadDataCase> {};

TEST_P(BadEventDataTest, RaisesAndTheJobQueueLogsIt) {
    const BadDataCase& c = GetParam();
    // The raise itself must return normally. The fault belongs to the queued work and shows up in
    // the log once the engine steps.
    Raise(AD_NETWORK::Admob, AD_TYPE::Inter, c.event, c.data);
    Step(3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(log().ContainsSubstring(c.fault)) << c.fault;
    // The queue goes on with the next event.
    Raise(AD_NETWORK::Admob, AD_TYPE::Inter, AdUnitEvent::OnClick, {kId});
    Step(2);
    // A click with nothing but its id is valid, and the count of one also shows that the bad event
    // was not sent late.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].name, "ads_Inter_click");
}

// A failure needs a text in entry 1, and a paid event needs its network's own record there.
// Entries are judged by the type they hold: the numbers 3 and 7 are not converted to text, and a
// valid record of the second network is refused when the first network raises it.
INSTANTIATE_TEST_SUITE_P(
    BadData, BadEventDataTest,
    ::testing::Values(BadDataCase{"FailureWithoutItsMessage", AdUnitEvent::OnLoadFailed, {kId}, "ads_Inter_loadFailed: entry 1 is missing"},
                      BadDataCase{"FailureWithAMessageThatIsNoText", AdUnitEvent::OnShowFailed, {kId, 3},
                                  "ads_Inter_fail: entry 1 is not a text"},
                      BadDataCase{"PlacementThatIsNoText", AdUnitEvent::OnShowed, {kId, kInfo, 7}, "ads_Inter_show: entry 2 is not a text"},
                      BadDataCase{"PaidWithoutItsRecord", AdUnitEvent::OnPaid, {kId}, "entry 1 is missing"},
                      BadDataCase{"PaidWithTheOtherNetworksRecord", AdUnitEvent::OnPaid,
                                  {kId, engine::MediationAdInfo{}, std::string("p")},
                                  "OnAdmobPaid: entry 1 is not the first network's paid value"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- paid events

const AnalyticsEvent* Find(const std::vector<AnalyticsEvent>& events, const std::string& name) {
    // Returns the first match as a pointer into the caller's vector, valid only while that vector
    // lives, or null when the name is absent.
    for (auto& e : events)
        if (e.name == name) return &e;
    return nullptr;
}

// Lets a test check order and count in one comparison, so an unexpected extra event fails as well.
std::vector<std::string> Names(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.name);
    return out;
}

TEST_F(TrackingTest, TheFirstNetworksPaidValueGivesItsImpressionRevenueAndAttribution) {
    // Sets the level that the revenue record must carry. This sends an event of its own, which the
    // clear below removes.
    firebase_->LogLevelStart(3, 0);
    Step(2);
    analytics().Clear();
    // The amount is in millionths of the currency unit: 12345 / 1000000 gives the 0.012345
    // expected in both events and in the report.
    Raise(AD_NETWORK::Admob, AD_TYPE::Inter, AdUnitEvent::OnPaid, {kId, engine::AdValue{12345, "EUR"}, std::string("p")});
    Step(5);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]Function paid: [OnAdmobPaid]"));
    const auto sent = Sent();
    // Asserted before indexing. The impression comes first and the revenue second.
    ASSERT_EQ(Names(sent), (std::vector<std::string>{"ad_impression", "ad_revenue_sdk"}));
    EXPECT_EQ(sent[0].parameters, (std::vector<AnalyticsParameter>{P::String("ad_platform", "AdMob"), P::Double("value", 0.012345),
                                                                    P::String("currency", "EUR")}));
    // The placement becomes the location, and the format is the name of the ad type, since this
    // network's record has no format of its own.
    EXPECT_EQ(sent[1].parameters,
              (std::vector<AnalyticsParameter>{P::String("ad_format", "Inter"), P::Double("value", 0.012345), P::String("location", "p"),
                                               P::String("ad_network", "AdMob"), P::Long("world_id", 0), P::Long("level", 3)}));
    const auto reports = attribution().RevenueReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].network, "AdMob");
    EXPECT_EQ(reports[0].mediation, engine::MediationNetwork::GoogleAdMob);
    EXPECT_DOUBLE_EQ(reports[0].revenue, 0.012345);
    EXPECT_EQ(reports[0].currency, "EUR");
    EXPECT_EQ(reports[0].parameters, (std::map<std::string, std::string>{{"country", "EUR"}}));
}

TEST_F(TrackingTest, TheSecondNetworksImpressionRecordGivesItsImpressionRevenueAndAttribution) {
    // Revenue comes in whole currency units here, so 0.25 passes through unscaled. The last field
    // is expected in none of the records.
    const engine::MediationAdInfo info{0.25, "PartnerNet", "max-reward-7", "REWARDED", "ignored"};
    Raise(AD_NETWORK::Max, AD_TYPE::Reward, AdUnitEvent::OnPaid, {kId, info, std::string("Chest Popup")});
    Step(5);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]Function paid: [OnMaxPaid]"));
    const auto sent = Sent();
    ASSERT_EQ(Names(sent), (std::vector<std::string>{"ad_impression", "ad_revenue_sdk"}));
    // The record carries no currency, so it is always reported as USD on this path.
    EXPECT_EQ(sent[0].parameters,
              (std::vector<AnalyticsParameter>{P::String("ad_platform", "AppLovin"), P::String("ad_source", "PartnerNet"),
                                               P::String("ad_unit_name", "max-reward-7"), P::String("ad_format", "REWARDED"),
                                               P::Double("value", 0.25), P::String("currency", "USD")}));
    // Typed sends are not cleaned: the placement keeps its blank.
    EXPECT_EQ(sent[1].parameters, (std::vector<AnalyticsParameter>{P::String("ad_format", "REWARDED"), P::Double("value", 0.25),
                                                                    P::String("location", "Chest Popup"), P::String("ad_network", "AppLovin"),
                                                                    P::Long("world_id", 0), P::Long("level", 0)}));
    // One payment gives one attribution report, next to the two analytics events.
    const auto reports = attribution().RevenueReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].network, "AppLovin");
    EXPECT_EQ(reports[0].mediation, engine::MediationNetwork::ApplovinMax);
    EXPECT_DOUBLE_EQ(reports[0].revenue, 0.25);
    EXPECT_EQ(reports[0].currency, "USD");
    // Unlike the first network, the report also carries the ad unit and the format text taken from
    // the record.
    EXPECT_EQ(reports[0].parameters,
              (std::map<std::string, std::string>{{"country", "US"}, {"ad_unit", "max-reward-7"}, {"ad_type", "REWARDED"}}));
}

TEST_F(TrackingTest, ARevenueRecordWithANullPlacementSendsAnEmptyLocation) {
    // 2000000 millionths make 2.0. The empty std::any is a placement entry that is present but
    // holds nothing.
    Raise(AD_NETWORK::Admob, AD_TYPE::Aoa, AdUnitEvent::OnPaid, {kId, engine::AdValue{2000000, "USD"}, std::any()});
    Step(5);
    const auto sent = Sent();
    const AnalyticsEvent* revenue = Find(sent, "ad_revenue_sdk");
    ASSERT_NE(revenue, nullptr);
    // The location must be present even when empty, whereas ordinary events leave out a missing
    // placement.
    ASSERT_NE(revenue->Find("location"), nullptr);
    EXPECT_EQ(*revenue->Find("location"), P::String("location", ""));
    EXPECT_EQ(*revenue->Find("value"), P::Double("value", 2.0));
    EXPECT_EQ(*revenue->Find("ad_format"), P::String("ad_format", "Aoa"));
}

TEST_F(TrackingTest, PaymentsOfTheOtherNetworksOnlyLogTheirLine) {
    for (AD_NETWORK network : {AD_NETWORK::Base, AD_NETWORK::IronSource, AD_NETWORK::Yandex}) {
        SCOPED_TRACE(engine::EnumName(network));
        // Invoked on the bridge's callbacks directly, so no initialiser is needed for these
        // networks.
        bridge().Callbacks.At(AD_TYPE::Inter).Invoke(AdUnitEvent::OnPaid, network,
                                                     {kId, engine::AdValue{12345, "EUR"}, std::string("p")});
        // Checked before any step: the line is logged during the callback itself, not from the
        // queue.
        EXPECT_TRUE(log().Contains(std::string("[Pelmar3rdLib]Function paid: [On") + engine::EnumName(network) + "Paid]"));
    }
    Step(5);
    // The steps give queued work time to run, so an empty journal means that nothing was sent and
    // not that it is still waiting.
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(attribution().RevenueReports().empty());
}

TEST_F(TrackingTest, TheRevenueCarriesTheLevelAndWorldOfTheMomentItIsPaid) {
    // Pays once and returns the level and the world sent with it, in that order. The clear makes
    // sure the record found belongs to this payment.
    auto paid = [&] {
        analytics().Clear();
        Raise(AD_NETWORK::Admob, AD_TYPE::Reward, AdUnitEvent::OnPaid, {kId, engine::AdValue{1, "USD"}, std::string("p")});
        Step(5);
        const auto sent = Sent();
        const AnalyticsEvent* revenue = Find(sent, "ad_revenue_sdk");
        EXPECT_NE(revenue, nullptr);
        // The lambda returns a value, so a fatal assertion cannot be used in it. The pair of -1
        // makes the caller's comparison fail without reading through a null pointer.
        if (!revenue) return std::pair<int64_t, int64_t>{-1, -1};
        // std::get throws if the parameter holds another type, so this also checks that both are
        // sent as whole numbers.
        return std::pair{std::get<int64_t>(revenue->Find("level")->value), std::get<int64_t>(revenue->Find("world_id")->value)};
    };
    firebase_->LogLevelStart(4, 0);
    EXPECT_EQ(paid(), (std::pair<int64_t, int64_t>{4, 0}));
    // Ending the level resets it, so a payment made afterwards carries level 0 and not the 4 from
    // before.
    firebase_->LogLevelEnd(4, LevelState::win, 0);
    EXPECT_EQ(paid(), (std::pair<int64_t, int64_t>{0, 0}));
}

TEST_F(TrackingTest, TheTwoRevenueChecksSendCheckRev) {
    // Called directly with a record, without a paid event, so the check is all that is sent. The
    // amount is scaled from millionths as for a payment.
    TrackingDefault::CheckAdMobRev(engine::AdValue{12345, "EUR"});
    Step(2);
    TrackingDefault::CheckMaxRev(engine::MediationAdInfo{1.5, "Exchange One", "inter-9", "INTER", ""});
    Step(2);
    const auto sent = Sent();
    // Both checks send the same event name, so the platform parameter is what tells the networks
    // apart.
    ASSERT_EQ(Names(sent), (std::vector<std::string>{"CHECK_REV", "CHECK_REV"}));
    EXPECT_EQ(sent[0].parameters, (std::vector<AnalyticsParameter>{P::String("ad_platform", "Admob"), P::Double("value", 0.012345),
                                                                    P::String("currency", "EUR")}));
    EXPECT_EQ(sent[1].parameters,
              (std::vector<AnalyticsParameter>{P::String("ad_platform", "AppLovin"), P::String("ad_source", "Exchange One"),
                                               P::String("ad_unit_name", "inter-9"), P::String("ad_format", "INTER"),
                                               P::Double("value", 1.5), P::String("currency", "USD")}));
    // The checks stay within analytics: attribution must not count this revenue.
    EXPECT_TRUE(attribution().RevenueReports().empty());
}

// ---------------------------------------------------------------- the bridge's start

TEST_F(TrackingTest, TheBridgesStartSetsUpTrackingOnceWithEveryTrackedEventAtOnce) {
    // The fixture creates only the bridge, so an instance found here was set up by the bridge's
    // own start.
    auto* tracking = TrackingDefault::TryGetInstance();
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->gameObject()->scene()->name(), "DontDestroyOnLoad");
    // Goes through every pair of format and event, so a value added to either enum is tested too
    // and counts as tracked unless it is excluded below.
    for (AD_TYPE format : engine::EnumValues<AD_TYPE>())
        for (AdUnitEvent e : engine::EnumValues<AdUnitEvent>()) {
            const bool tracked = e != AdUnitEvent::OnClosed && e != AdUnitEvent::OnImpression && e != AdUnitEvent::OnPreOpen;
            // HasHandler must be false for the three untracked events, so a handler added for one
            // of them fails here even if it sends nothing.
            EXPECT_EQ(bridge().Callbacks.At(format).HasHandler(e), tracked) << engine::EnumName(format) << " " << engine::EnumName(e);
        }
    // Counts only the start of the revenue module, whatever else the attribution journal holds.
    auto starts = [&] {
        int n = 0;
        for (auto& c : attribution().Journal()) n += c.api == "AdRevenueStart" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(starts(), 1);
    // A second bridge goes away without starting anything again.
    engine::GameObject::Create("AdBridge")->AddComponent<AdBridge>();
    // Gives the second bridge a frame in which it could start things. The count of 1 must hold
    // after it.
    Step();
    EXPECT_EQ(starts(), 1);
}

}  // namespace
