#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/services/MobileAdsNative.h"
#include "sdk/SdkDictionaries.h"
#include "sdk/native/AdNativeObject.h"
#include "sdk/networks/AdUnitModule.h"

namespace QUAV {

// The first network's native units. Each unit of this network in the format's list gets a view
// (from its own template or "AD/AdNative") under the module's object and a loader per request;
// a loaded ad fills the view and registers its elements with the network, and a refused
// registration asks for a new ad at once. Failed loads wait 2^min(6, n) seconds, n counting every
// failure of the unit so far (a success does not reset it). Show activates the view (the bridge's
// native show then places it in a host), Hide takes it back. The network calls back from where
// its delivery says; every callback is brought to the main thread first and dropped when the
// module is gone.
class AdUnitModuleNative_Admob : public ::AdUnitModule {
public:
    using Loader = std::shared_ptr<engine::NativeAdLoader>;
    using NativeAd = std::shared_ptr<engine::NativeAd>;

    static constexpr const char* kTemplate = "AD/AdNative";

    std::map<int, NativeAd> _nativeAds;
    std::map<int, Loader> _nativeADLoader;
    std::map<int, float> _nativeRetryAttemps;
    engine::Ref<engine::GameObject> nativeTemplate;

    DictNativeObject& NativeObjects() { return _nativeobjects; }

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Load(int ID) override;
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override;

    Loader RequestNativeAd(const std::string& AdID);
    // Fills the unit's view from its loaded ad; false when the network refused an element.
    bool CreateNativeAd(int adNativeID);
    // Replaces the unit's view by a new one from `view`'s object, filled when the unit is loaded.
    DictNativeObject& CreateNativeAd(int adNativeID, Ad::Native::AdNativeObject_UI* view);
    // The unit index whose stored loader is this one, or -1 (logged).
    int getID(const engine::NativeAdLoader* adLoader);
    engine::Routine waitReloadAd(float delay, std::function<void()> callback);

    // ---- the network's callbacks, on the main thread
    void HandleNativeAdLoaded(const Loader& sender, const NativeAd& ad);
    void HandleAdFailedToLoad(const Loader& sender, const engine::AdError& error);
    void HandleNativeAdImpression(const Loader& sender);
    void AdLoader_OnNativeAdClicked(const Loader& sender);

private:
    // A new view for the unit from its template under the module's object; false without one.
    bool MakeView(int index);
    // A new view for a unit whose view went with its host, filled with the held ad.
    engine::Routine RemakeView(int ID);
    DictNativeObject _nativeobjects;
    std::map<int, engine::Ref<engine::GameObject>> templates_;
};

}  // namespace QUAV
