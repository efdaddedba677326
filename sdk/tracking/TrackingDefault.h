#pragma once
#include <any>
#include <string>

#include "engine/services/MediationSdkService.h"
#include "engine/services/MobileAdsService.h"
#include "sdk/SDKAdInfo.h"
#include "sdk/SdkEnums.h"
#include "sdk/Singleton.h"
#include "sdk/WelmEventCallback.h"

namespace QUAV {

// Turns the SDK's ad events into analytics events ("ads_{format}_{step}") and paid impressions
// into revenue: "ad_impression" and "ad_revenue_sdk" through FireBaseBridge, and a revenue
// report to the attribution service. Kept across scene loads. Its handlers run as main-thread
// jobs; an entry of the wrong kind raises, and the job queue logs it.
class TrackingDefault : public Singleton<TrackingDefault> {
public:
    // Appends its handlers to every format's table of the bridge (in format value order, the
    // tracked events in a fixed order), then starts the attribution service's revenue module.
    // Called once, by the bridge's start.
    void Init();

    // A paid impression of a network: `data1` the network's paid record, `data2` the placement
    // (a text, or empty for none), `data3` the format.
    void OnMaxPaid(const std::any& data1, const std::any& data2, AD_TYPE data3);
    void OnAdmobPaid(const std::any& data1, const std::any& data2, AD_TYPE data3);
    void OnBasePaid(const std::any& data1, const std::any& data2, AD_TYPE data3);
    void OnIronSourcePaid(const std::any& data1, const std::any& data2, AD_TYPE data3);
    void OnYandexPaid(const std::any& data1, const std::any& data2, AD_TYPE data3);

    // The "CHECK_REV" sends of the networks' paid handlers.
    static void CheckMaxRev(const engine::MediationAdInfo& impressionData);
    static void CheckAdMobRev(const engine::AdValue& value);

    void OnCreated() override;

private:
    void NormalEvent(AD_TYPE format, const char* step, const AdEventData& data);
    void FailureEvent(AD_TYPE format, const char* step, const AdEventData& data);
    void PaidEvent(AD_TYPE format, AD_NETWORK network, const AdEventData& data);
    // "ad_revenue_sdk" with the level and world of this moment.
    static void LogRevenue(const SDKAdInfo& info);
};

}  // namespace QUAV
