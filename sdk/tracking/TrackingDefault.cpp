/*
 * Subscribes to the ad bridge for each ad format and turns what arrives into analytics and revenue
 * records. Init makes one closure per pair of format and tracked event, and the closure leads to
 * NormalEvent, FailureEvent or PaidEvent. PaidEvent picks the network's handler from a fixed
 * table; the Max and AdMob handlers then send ad_impression, ad_revenue_sdk and an attribution
 * report, in that order. Event data is read by position: entry 1 is the error text or paid record,
 * entry 2 the placement. Entries are checked before an event is sent, so malformed data throws
 * without a partial report.
 */
#include "sdk/tracking/TrackingDefault.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "sdk/CONSTANT.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/remote/FireBaseBridge.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(TrackingDefault, engine::Behaviour, "QUAV.TrackingDefault");

using engine::AnalyticsParameter;
using engine::EnumName;

namespace {

// Decides which closure a tracked event gets and so which data it demands: Normal needs no entry,
// Failure needs a text at entry 1, and Paid needs entries 1 and 2 to be present.
enum class Kind { Normal, Failure, Paid };

struct Tracked {
    AdUnitEvent event;
    // The last part of the analytics name. It is null for the paid event, whose closure does not
    // use it.
    const char* step;
    Kind kind;
};

// The tracked events of every format, in the order their handlers are added.
constexpr Tracked kTracked[] = {
    {AdUnitEvent::OnLoaded, "loaded", Kind::Normal},       {AdUnitEvent::OnLoadFailed, "loadFailed", Kind::Failure},
    {AdUnitEvent::OnShowed, "show", Kind::Normal},         {AdUnitEvent::OnShowFailed, "fail", Kind::Failure},
    {AdUnitEvent::OnRewarded, "complete", Kind::Normal},   {AdUnitEvent::OnClick, "click", Kind::Normal},
    {AdUnitEvent::OnPaid, nullptr, Kind::Paid},
};

using PaidHandler = void (TrackingDefault::*)(const std::any&, const std::any&, AD_TYPE);

// "On{network}Paid" by network: a fixed table, so no outside text ever picks the code.
struct PaidRoute {
    AD_NETWORK network;
    PaidHandler handler;
};
// PaidEvent throws for a network without a row, so a new AD_NETWORK member needs one here even if
// its handler does nothing.
const PaidRoute kPaidRoutes[] = {
    {AD_NETWORK::Base, &TrackingDefault::OnBasePaid},   {AD_NETWORK::Max, &TrackingDefault::OnMaxPaid},
    {AD_NETWORK::Admob, &TrackingDefault::OnAdmobPaid}, {AD_NETWORK::IronSource, &TrackingDefault::OnIronSourcePaid},
    {AD_NETWORK::Yandex, &TrackingDefault::OnYandexPaid},
};

// Returns a reference into the event data, so the result must not outlive it. An index past the
// end throws with the event, the index and the size, which tells a short array from a wrong type.
const std::any& Entry(const AdEventData& data, size_t i, const std::string& event) {
    if (i >= data.size())
        throw std::invalid_argument(fmt::format("ad event {}: entry {} is missing ({} entries)", event, i, data.size()));
    return data[i];
}

// std::any_cast does not convert, so the entry must hold exactly a std::string. An entry holding a
// const char*, or no value at all, throws.
std::string TextEntry(const AdEventData& data, size_t i, const std::string& event) {
    const std::any& e = Entry(data, i, event);
    if (const auto* s = std::any_cast<std::string>(&e)) return *s;
    throw std::invalid_argument(fmt::format("ad event {}: entry {} is not a text", event, i));
}

// Entry 2, when the array has it and it is set.
bool HasPlacement(const AdEventData& data) { return data.size() >= 3 && data[2].has_value(); }

// A revenue record's placement: the text, or empty for none.
std::string PlacementText(const std::any& placement, const char* handler) {
    if (!placement.has_value()) return {};
    if (const auto* s = std::any_cast<std::string>(&placement)) return *s;
    throw std::invalid_argument(fmt::format("{}: the placement is not a text", handler));
}

// The pointer form of std::any_cast gives null on another type, which lets the error name the
// handler instead of surfacing as std::bad_any_cast. The record is not copied: the reference is
// valid as long as the event data is.
template <class Record>
const Record& PaidRecord(const std::any& data, const char* handler, const char* what) {
    if (const auto* r = std::any_cast<Record>(&data)) return *r;
    throw std::invalid_argument(fmt::format("{}: entry 1 is not {}", handler, what));
}

// Shared by OnMaxPaid and CheckMaxRev so that the impression and its check carry the same fields.
// The currency is fixed to USD, matching the attribution report in OnMaxPaid.
std::vector<AnalyticsParameter> MaxImpression(const engine::MediationAdInfo& info) {
    using P = AnalyticsParameter;
    return {P::String("ad_platform", "AppLovin"), P::String("ad_source", info.networkName),
            P::String("ad_unit_name", info.adUnitIdentifier), P::String("ad_format", info.adFormat),
            P::Double("value", info.revenue), P::String("currency", "USD")};
}

// Converts millionths of a currency unit to whole units: 2500000 gives 2.5 and 1250 gives 0.00125.
double Units(const engine::AdValue& value) { return static_cast<double>(value.micros) / 1000000.0; }

}  // namespace

void TrackingDefault::OnCreated() {
    Singleton<TrackingDefault>::OnCreated();
    // Leaving before the next line keeps a duplicate from being carried across scene loads.
    if (TryGetInstance() != this) return;  // a duplicate, going away
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

// Adds seven handlers per format without looking for earlier ones, so a second call would report
// each event twice.
void TrackingDefault::Init() {
    AdBridge* bridge = AdBridge::Instant();
    // The bridge keeps the closures, so they capture this reference instead of a bare pointer. The
    // component is looked up when the event arrives, and the event is ignored if it is gone.
    engine::Ref<TrackingDefault> self(this);
    for (AD_TYPE format : engine::EnumValues<AD_TYPE>()) {
        for (const Tracked& t : kTracked) {
            AdBridge::EventHandler handler;
            switch (t.kind) {
                case Kind::Normal:
                    // The format and the step are captured by value because the loop variables are
                    // gone when the event fires. The step points to a string literal, so the
                    // copied pointer stays valid.
                    handler = [self, format, step = t.step](AD_NETWORK, const AdEventData& data) {
                        if (TrackingDefault* me = self.Get()) me->NormalEvent(format, step, data);
                    };
                    break;
                case Kind::Failure:
                    handler = [self, format, step = t.step](AD_NETWORK, const AdEventData& data) {
                        if (TrackingDefault* me = self.Get()) me->FailureEvent(format, step, data);
                    };
                    break;
                case Kind::Paid:
                    handler = [self, format](AD_NETWORK network, const AdEventData& data) {
                        if (TrackingDefault* me = self.Get()) me->PaidEvent(format, network, data);
                    };
                    break;
            }
            bridge->AddCallback(format, t.event, std::move(handler));
        }
    }
    // AppFlyerBridge also starts the revenue module when it is created, so this may not be the
    // first start.
    engine::AttributionService::Current().AdRevenueStart();
}

void TrackingDefault::NormalEvent(AD_TYPE format, const char* step, const AdEventData& data) {
    // AD_TYPE::Inter with "loaded" gives "ads_Inter_loaded". The same name identifies the event in
    // the exceptions TextEntry throws.
    const std::string name = fmt::format("ads_{}_{}", EnumName(format), step);
    FireBaseBridge* firebase = FireBaseBridge::Instant();
    // A placement is optional: with two entries, or an unset third one, the event goes out without
    // parameters. A set placement that is not a text throws.
    if (HasPlacement(data)) firebase->LogEventWithParameterAsync(name, EventTable{{"placement", TextEntry(data, 2, name)}});
    else firebase->LogEventWithOneParam(name);
}

void TrackingDefault::FailureEvent(AD_TYPE format, const char* step, const AdEventData& data) {
    const std::string name = fmt::format("ads_{}_{}", EnumName(format), step);
    // The error text is required, unlike the placement, which is added as a second row when it is
    // set.
    EventTable table{{"errormsg", TextEntry(data, 1, name)}};
    if (HasPlacement(data)) table.emplace_back("placement", TextEntry(data, 2, name));
    FireBaseBridge::Instant()->LogEventWithParameterAsync(name, std::move(table));
}

void TrackingDefault::PaidEvent(AD_TYPE format, AD_NETWORK network, const AdEventData& data) {
    // This name serves the log and the error message; the handler itself is chosen by the enum
    // value.
    const std::string handlerName = fmt::format("On{}Paid", EnumName(network));
    engine::Log::Info("{}Function paid: [{}]", CONSTANT::Prefix, handlerName);
    const std::string event = fmt::format("{} of {}", EnumName(AdUnitEvent::OnPaid), EnumName(format));
    for (const PaidRoute& route : kPaidRoutes)
        if (route.network == network) {
            // Both entries must exist even for a network whose handler does nothing. "No
            // placement" therefore has to arrive as an unset entry 2, since an array of two
            // entries throws.
            const std::any& data1 = Entry(data, 1, event);
            const std::any& data2 = Entry(data, 2, event);
            (this->*route.handler)(data1, data2, format);
            return;
        }
    throw std::invalid_argument("no paid handler " + handlerName);
}

// The record and the placement are both read before the first send, so a wrong type in either one
// stops all three reports.
void TrackingDefault::OnAdmobPaid(const std::any& data1, const std::any& data2, AD_TYPE data3) {
    const auto& paid = PaidRecord<engine::AdValue>(data1, "OnAdmobPaid", "the first network's paid value");
    const std::string placement = PlacementText(data2, "OnAdmobPaid");
    // Converted once, so the three reports carry the same amount.
    const double value = Units(paid);
    using P = AnalyticsParameter;
    FireBaseBridge::Instant()->LogEventWithParameterAsync(
        "ad_impression", {P::String("ad_platform", "AdMob"), P::Double("value", value), P::String("currency", paid.currencyCode)});
    // The format sent here is the AD_TYPE member name, whereas OnMaxPaid sends the format text
    // from its own record.
    LogRevenue(SDKAdInfo(std::string(EnumName(data3)), value, placement, "AdMob"));
    // The first network's "country" is its currency code.
    engine::AttributionService::Current().LogAdRevenue("AdMob", engine::MediationNetwork::GoogleAdMob, value,
                                                       paid.currencyCode, {{"country", paid.currencyCode}});
}

void TrackingDefault::OnMaxPaid(const std::any& data1, const std::any& data2, AD_TYPE) {
    const auto& info = PaidRecord<engine::MediationAdInfo>(data1, "OnMaxPaid", "the second network's impression record");
    const std::string placement = PlacementText(data2, "OnMaxPaid");
    FireBaseBridge::Instant()->LogEventWithParameterAsync("ad_impression", MaxImpression(info));
    // The revenue goes out as it stands, without the division by a million that the AdMob value
    // needs.
    LogRevenue(SDKAdInfo(info.adFormat, info.revenue, placement, "AppLovin"));
    engine::AttributionService::Current().LogAdRevenue(
        "AppLovin", engine::MediationNetwork::ApplovinMax, info.revenue, "USD",
        {{"country", "US"}, {"ad_unit", info.adUnitIdentifier}, {"ad_type", info.adFormat}});
}

// The simulated network and the networks without modules raise no paid events.
void TrackingDefault::OnBasePaid(const std::any&, const std::any&, AD_TYPE) {}
void TrackingDefault::OnIronSourcePaid(const std::any&, const std::any&, AD_TYPE) {}
void TrackingDefault::OnYandexPaid(const std::any&, const std::any&, AD_TYPE) {}

void TrackingDefault::LogRevenue(const SDKAdInfo& info) {
    FireBaseBridge* firebase = FireBaseBridge::Instant();
    using P = AnalyticsParameter;
    firebase->LogEventWithParameterAsync(
        "ad_revenue_sdk", {P::String("ad_format", info.ad_format), P::Double("value", info.value),
                           P::String("location", info.location), P::String("ad_network", info.ad_network),
                           P::Long("world_id", firebase->CurrentWorldID()), P::Long("level", firebase->CurrentLevel())});
}

// Sends the fields of ad_impression under the check name. It goes to analytics alone, so it adds
// nothing to the attribution revenue.
void TrackingDefault::CheckMaxRev(const engine::MediationAdInfo& impressionData) {
    FireBaseBridge::Instant()->LogEventWithParameterAsync(CONSTANT::Check_rev, MaxImpression(impressionData));
}

// Scales the amount through Units, as OnAdmobPaid does, so the check can be compared with the
// impression.
void TrackingDefault::CheckAdMobRev(const engine::AdValue& value) {
    using P = AnalyticsParameter;
    FireBaseBridge::Instant()->LogEventWithParameterAsync(
        CONSTANT::Check_rev,
        {P::String("ad_platform", "Admob"), P::Double("value", Units(value)), P::String("currency", value.currencyCode)});
}

}  // namespace QUAV
