/*
 * Holds the SDK configuration that the running engine shares and answers look-ups in its ad-unit
 * table. Shared loads the asset once and keeps it in an engine module; the constructor has filled
 * both format tables beforehand, and VisitFields names the fields under which content supplies
 * values. A unit's index is its position in its format's list, so reordering that list changes
 * which unit an index means.
 */
#include "sdk/QUAV_Data.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(QUAV_Data, engine::DataAsset, "QUAV.QUAV_Data");

namespace {

// The shared asset of the running engine.
struct SharedQuavData final : engine::EngineModule {
    explicit SharedQuavData(engine::Engine&) {}
    engine::Ref<QUAV_Data> asset;
};

}  // namespace

QUAV_Data::QUAV_Data() {
    for (AD_TYPE t : engine::EnumValues<AD_TYPE>()) {
        adUnits.Set(t, ListAdUnitData{});
        KeepTryReload.Set(t, true);
    }
}

std::vector<std::string> QUAV_Data::getAdUnitIds(AD_TYPE aD_TYPE, std::optional<AD_NETWORK> adNetWork) {
    const ListAdUnitData* list = adUnits.Find(aD_TYPE);
    // Set returns the stored entry, and appending can move the other lists, so pointers to them
    // from earlier look-ups are no longer usable.
    if (!list) list = &adUnits.Set(aD_TYPE, ListAdUnitData{});
    // For units A (Max), B (Admob) and C (Max), a Max filter gives A, C: C is at 1 there but
    // remains unit 2 for getAdNetOfID.
    std::vector<std::string> ids;
    for (const AdUnitData& u : list->AdUnitDatas)
        if (!adNetWork || u.network == *adNetWork) ids.push_back(u.UnitId);
    return ids;
}

AD_NETWORK QUAV_Data::getAdNetOfID(AD_TYPE adType, int ID) const {
    const ListAdUnitData* list = adUnits.Find(adType);
    if (!list) return AD_NETWORK::Base;
    // With three units, 0 to 2 are valid; an empty list refuses every index.
    if (ID < 0 || static_cast<size_t>(ID) >= list->AdUnitDatas.size())
        throw std::out_of_range("Index was out of range: " + std::to_string(ID) + " of " +
                                std::to_string(list->AdUnitDatas.size()) + " " + engine::EnumName(adType) + " units");
    return list->AdUnitDatas[static_cast<size_t>(ID)].network;
}

AD_NETWORK QUAV_Data::getAdNetOfID(AD_TYPE adType, const std::string& ID) const {
    const ListAdUnitData* list = adUnits.Find(adType);
    if (!list) return AD_NETWORK::Base;
    for (const AdUnitData& u : list->AdUnitDatas)
        if (u.UnitId == ID) return u.network;
    return AD_NETWORK::Base;
}

void QUAV_Data::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("LinkGoogleSheet", LinkGoogleSheet);
    v.Field("NameGoogleSheet", NameGoogleSheet);
    v.Field("AppFlyer_DevKey", AppFlyer_DevKey);
    v.Field("Facebook_AppID", Facebook_AppID);
    v.Field("Facebook_ClientToken", Facebook_ClientToken);
    v.Field("IsMediationDebugger", IsMediationDebugger);
    v.Field("MEDIATION_NETWORK", MEDIATION_NETWORK);
    v.Field("AppLovin_SDK_Key", AppLovin_SDK_Key);
    v.Field("IS_App_Key", IS_App_Key);
    v.Field("Google_Android_AppID", Google_Android_AppID);
    v.Field("Google_IOS_AppID", Google_IOS_AppID);
    // Maps are visited as their entry lists, past Set and Add, so nothing here merges repeated
    // keys; Find answers with the first.
    v.Field("adUnits", adUnits.entries());
    v.Field("KeepTryReload", KeepTryReload.entries());
    v.Field("BannerPosition", BannerPosition);
    v.Field("MrecsPosition", MrecsPosition);
    v.Field("CollapsePosition", CollapsePosition);
    v.Field("BannerDefaultShow", BannerDefaultShow);
    v.Field("MrecsDefaultShow", MrecsDefaultShow);
    v.Field("IsAdptiveBanner", IsAdptiveBanner);
    v.Field("RemoteDataDefault", RemoteDataDefault.entries());
    v.Field("FirebaseRemoteDatas", FirebaseRemoteDatas.entries());
    v.Field("CHEAT_BUILD", CHEAT_BUILD);
    v.Field("UNSCALE_TIME_AD_EVENT", UNSCALE_TIME_AD_EVENT);
    v.Field("Report", Report);
}

QUAV_Data* QUAV_Data::Shared() {
    auto& shared = engine::Engine::Current().Module<SharedQuavData>();
    if (QUAV_Data* live = shared.asset.Get()) return live;
    QUAV_Data* loaded = engine::Resources::Load<QUAV_Data>("QUAV_Data");
    if (!loaded) {
        engine::Log::Error("{}==> QUAV_Data could not be loaded from the resources, using its defaults <==", CONSTANT::Prefix);
        loaded = engine::DataAsset::CreateInstance<QUAV_Data>();
        loaded->SetName("QUAV_Data");
    }
    // The defaults are kept too, so a missing resource is not looked for again while that instance
    // lives.
    shared.asset = loaded;
    return loaded;
}

}  // namespace QUAV
