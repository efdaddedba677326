#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/services/MobileAdsService.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;
class Texture;
class NativeAds;

// The parts of a native ad the app registers with the network, in the order they are registered.
ENGINE_ENUM(NativeAdElement, int, Images = 0, Icon = 1, Headline = 2, AdChoicesLogo = 3, CallToAction = 4,
            Advertiser = 5, Body = 6, Price = 7, Store = 8)
// What a native-ad loader reports.
ENGINE_ENUM(NativeLoaderEvent, int, Loaded = 0, Failed = 1, Impression = 2, Clicked = 3)

// What one native ad carries: picture sizes and texts, each of which may be missing (nullopt)
// or empty; and which of its registrations the network refuses.
struct NativeAdAssets {
    using Size = std::pair<int, int>;
    std::vector<Size> images;
    std::optional<Size> icon, adChoicesLogo;
    std::optional<std::string> headline, callToAction, advertiser, body, price, store;
    std::set<NativeAdElement> refused;
    // An ad with every asset.
    static NativeAdAssets Full();
};

class NativeAdLoader;

// A loaded native ad of the first network: its pictures (textures made for it, alive as long as
// the stand-in), its texts, and one registration call per element, answering whether the network
// took the element. A registered element is watched: its first frame active in the hierarchy
// reports the ad's impression, a click on it through the UI raycast the ad's click. Main thread.
class NativeAd : public std::enable_shared_from_this<NativeAd> {
public:
    NativeAd(NativeAds& owner, std::weak_ptr<NativeAdLoader> loader, std::string unitId, int serial,
             const NativeAdAssets& assets);
    ~NativeAd();

    const std::string& unitId() const { return unitId_; }
    int serial() const { return serial_; }

    std::vector<Texture*> GetImageTextures() const;
    Texture* GetIconTexture() const { return icon_.get(); }
    Texture* GetAdChoicesLogoTexture() const { return adChoices_.get(); }
    const std::optional<std::string>& GetHeadlineText() const { return assets_.headline; }
    const std::optional<std::string>& GetCallToActionText() const { return assets_.callToAction; }
    const std::optional<std::string>& GetAdvertiserText() const { return assets_.advertiser; }
    const std::optional<std::string>& GetBodyText() const { return assets_.body; }
    const std::optional<std::string>& GetPrice() const { return assets_.price; }
    const std::optional<std::string>& GetStore() const { return assets_.store; }

    bool RegisterImageGameObjects(const std::vector<GameObject*>& objects);
    bool RegisterIconImageGameObject(GameObject* object);
    bool RegisterHeadlineTextGameObject(GameObject* object);
    bool RegisterAdChoicesLogoGameObject(GameObject* object);
    bool RegisterCallToActionGameObject(GameObject* object);
    bool RegisterAdvertiserTextGameObject(GameObject* object);
    bool RegisterBodyTextGameObject(GameObject* object);
    bool RegisterPriceGameObject(GameObject* object);
    bool RegisterStoreGameObject(GameObject* object);

    // Readers (tests): the accepted objects of an element; whether the impression was reported.
    std::vector<GameObject*> Registered(NativeAdElement element) const;
    bool impressionReported() const { return impressed_; }

private:
    friend class NativeAds;
    friend class NativeAdClickArea;
    bool Register(NativeAdElement element, const std::vector<GameObject*>& objects);

    NativeAds& owner_;
    std::weak_ptr<NativeAdLoader> loader_;
    const std::string unitId_;
    const int serial_;
    NativeAdAssets assets_;
    std::vector<std::unique_ptr<Texture>> images_;
    std::unique_ptr<Texture> icon_, adChoices_;
    std::map<NativeAdElement, std::vector<Ref<GameObject>>> registered_;
    bool impressed_ = false;
};

// A native-ad loader of one unit id. Its events come by the stand-in's delivery mode (from the
// worker under "worker"), each with the loader as the sender.
class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
public:
    using Sender = std::shared_ptr<NativeAdLoader>;
    NativeAdLoader(NativeAds& owner, std::string unitId, int serial);

    const std::string& AdUnitId() const { return unitId_; }
    int serial() const { return serial_; }
    // Asks for one ad; the answer is the unit's next scripted load.
    void LoadAd(const AdRequest& request);

    AdEventHandlers<Sender, std::shared_ptr<NativeAd>> OnNativeAdLoaded;
    AdEventHandlers<Sender, AdError> OnAdFailedToLoad;
    AdEventHandlers<Sender> OnNativeAdImpression;
    AdEventHandlers<Sender> OnNativeAdClicked;

private:
    NativeAds& owner_;
    const std::string unitId_;
    const int serial_;
};

// On every registered element: takes the clicks the raycast brings and reports them as clicks
// of the ad that registered the element last.
class NativeAdClickArea : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class NativeAds;
    std::weak_ptr<NativeAd> ad_;
};

// The first network stand-in's native ads: loaders, scripted ads ("natives" of the "admob"
// section, per unit id, beside the unit's "loads"), the watch on registered elements and the
// test triggers. Loads and registrations go into the "admob" journal. Main thread.
//
//   "natives": {"native-0": [{"advertiser": null, "refuse": ["price"]},
//                            {"images": [[1200, 628]], "callToAction": ""}]}
//
// Each entry starts from the full ad and changes what it names: "images" (a list of
// [width, height]), "icon" and "adChoicesLogo" ([width, height] or null), the texts "headline",
// "callToAction", "advertiser", "body", "price", "store" (a text or null) and "refuse" (element
// names). Each successful load takes the unit's next entry and stays on the last; "*" serves
// units not listed, and without any entry an ad has every asset.
class NativeAds {
public:
    explicit NativeAds(MobileAdsService& service);
    ~NativeAds();

    std::shared_ptr<NativeAdLoader> CreateLoader(const std::string& unitId);

    // Reads the "natives" key; on a fault changes nothing and names the key in `fault`.
    bool ReadScript(const nlohmann::json& natives, std::string& fault);
    void SetAds(const std::string& unitId, std::vector<NativeAdAssets> ads);

    // Test triggers: the unit's loader before its latest one reports `event` (false when the unit
    // has had only one loader); or the latest loader's handlers hear `event` from a loader of
    // `senderUnitId` that nobody asked for (false when the unit has no loader).
    bool TriggerFromSupersededLoader(const std::string& unitId, NativeLoaderEvent event);
    bool TriggerFromUnknownLoader(const std::string& unitId, NativeLoaderEvent event, const std::string& senderUnitId);

    // Every ad made, in order; the latest of a unit (null when none).
    std::vector<std::shared_ptr<NativeAd>> ads() const;
    std::shared_ptr<NativeAd> LastAd(const std::string& unitId) const;
    // The loaders made for a unit, oldest first.
    std::vector<std::shared_ptr<NativeAdLoader>> Loaders(const std::string& unitId) const;

private:
    friend class NativeAd;
    friend class NativeAdLoader;
    friend class NativeAdClickArea;
    void Load(NativeAdLoader& loader);
    void Raise(const std::shared_ptr<NativeAdLoader>& handlers, const std::shared_ptr<NativeAdLoader>& sender,
               NativeLoaderEvent event);
    void Journal(const std::string& api, const std::string& arguments);
    void Watch(const std::shared_ptr<NativeAd>& ad, GameObject* object);
    void Clicked(const std::shared_ptr<NativeAd>& ad);
    void CheckImpressions();

    MobileAdsService& service_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<NativeAdAssets>> script_;
    std::map<std::string, size_t> next_;
    std::map<std::string, std::vector<std::shared_ptr<NativeAdLoader>>> loaders_;
    std::vector<std::shared_ptr<NativeAd>> ads_;
    int loaderSerials_ = 0;
    int adSerials_ = 0;
    int hook_ = -1;
};

}  // namespace engine
