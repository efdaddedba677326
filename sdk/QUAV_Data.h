#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "sdk/SdkDictionaries.h"
#include "sdk/SdkEnums.h"

namespace QUAV {

// The SDK's configuration asset (resource "QUAV_Data"): network keys, the ad-unit table, ad
// positions and switches, and the built-in remote-configuration table. Every user sees the
// same in-memory asset; nothing writes it back. The keys are settings: never log them, nor
// the asset as a whole.
class QUAV_Data : public engine::DataAsset {
public:
    QUAV_Data();

    std::string LinkGoogleSheet;
    std::string NameGoogleSheet;
    std::string AppFlyer_DevKey;
    std::string Facebook_AppID;
    std::string Facebook_ClientToken;
    bool IsMediationDebugger = false;
    AD_NETWORK MEDIATION_NETWORK = AD_NETWORK::Base;
    std::string AppLovin_SDK_Key;
    std::string IS_App_Key;
    std::string Google_Android_AppID;
    std::string Google_IOS_AppID;
    DictionAdUnit adUnits;
    OrderedMap<AD_TYPE, bool> KeepTryReload;
    QUAV::BannerPosition BannerPosition = QUAV::BannerPosition::CenterLeft;
    QUAV::BannerPosition MrecsPosition = QUAV::BannerPosition::Centered;
    QUAV::BannerPosition CollapsePosition = QUAV::BannerPosition::Centered;
    bool BannerDefaultShow = false;
    bool MrecsDefaultShow = false;
    bool IsAdptiveBanner = false;
    DictFirebaseRemote RemoteDataDefault;
    DictRemoteData FirebaseRemoteDatas;
    bool CHEAT_BUILD = false;
    bool UNSCALE_TIME_AD_EVENT = false;
    std::string Report;

    // The UnitId of every unit of the format in list order, only `adNetWork`'s when given. A
    // format missing from the table first gets an empty list.
    std::vector<std::string> getAdUnitIds(AD_TYPE aD_TYPE, std::optional<AD_NETWORK> adNetWork = std::nullopt);
    // The network of unit `ID`; Base for a format missing from the table; throws
    // std::out_of_range for an index outside the list.
    AD_NETWORK getAdNetOfID(AD_TYPE adType, int ID) const;
    // The network of the first unit whose UnitId is `ID`; Base when none matches.
    AD_NETWORK getAdNetOfID(AD_TYPE adType, const std::string& ID) const;

    void VisitFields(engine::FieldVisitor& v) override;

    // The asset every SDK user shares: loaded from "QUAV_Data" on first use and again only
    // when it is no longer alive. A missing or broken resource gives the defaults (logged).
    static QUAV_Data* Shared();
};

}  // namespace QUAV
