// The first network stand-in's native ads: loaders, scripted ads, registrations and the watch
// on registered elements.
#include "engine/services/MobileAdsNative.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonInput.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/ServiceScript.h"

namespace engine {

// Plays native ads from a script: JSON entries become per-unit lists of assets, and a load takes
// the unit's next scripted answer, builds an ad from the matching entry and delivers it through
// the loader's events. The app then registers scene objects with the ad, which puts a click area
// on each accepted object and starts a per-frame check for impressions. Clicks and impressions
// travel back from the ad through its weak link to the loader. One mutex guards the script, the
// positions in it, the loaders, the ads and the serial counters. It is released before an event is
// raised, because handlers may call back in here.
ENGINE_REGISTER_TYPE(NativeAdClickArea, Behaviour, "NativeAdClickArea");

namespace {

std::string Key(const std::string& where) { return "key '" + where + "'"; }

std::unique_ptr<Texture> MakeTexture(const std::string& name, const NativeAdAssets::Size& size) {
    return std::make_unique<Texture>(name, size.first, size.second);
}

// Builds the object list for the journal: objects a, null and b give "a,null,b", and an empty list
// gives "nothing". A single null gives "null", so the journal tells a null registration from an
// empty one.
std::string Names(const std::vector<GameObject*>& objects) {
    std::string out;
    for (GameObject* o : objects) out += (out.empty() ? "" : ",") + (o ? o->name() : std::string("null"));
    return out.empty() ? "nothing" : out;
}

// [width, height], each a whole number from 1 to 16384.
bool ReadSize(const nlohmann::json& v, const std::string& where, NativeAdAssets::Size& out, std::string& fault) {
    int64_t w = 0, h = 0;
    // The array and length tests come first, so v[0] and v[1] are read only when both exist. The
    // range is tested on the 64-bit values, before they are narrowed to int below.
    if (!v.is_array() || v.size() != 2 || !json_input::WholeNumber(v[0], w) || !json_input::WholeNumber(v[1], h) ||
        w < 1 || h < 1 || w > 16384 || h > 16384) {
        fault = Key(where) + ": expected [width, height] of whole numbers from 1 to 16384, not " + json_input::Short(v);
        return false;
    }
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// Matches the name exactly, case included. A value that is no string skips the search and ends in
// the same fault as an unknown name; `out` is then left as it was.
bool ReadElement(const nlohmann::json& v, const std::string& where, NativeAdElement& out, std::string& fault) {
    static const std::pair<const char*, NativeAdElement> kNames[] = {
        {"images", NativeAdElement::Images},         {"icon", NativeAdElement::Icon},
        {"headline", NativeAdElement::Headline},     {"adChoicesLogo", NativeAdElement::AdChoicesLogo},
        {"callToAction", NativeAdElement::CallToAction}, {"advertiser", NativeAdElement::Advertiser},
        {"body", NativeAdElement::Body},             {"price", NativeAdElement::Price},
        {"store", NativeAdElement::Store}};
    if (v.is_string())
        for (auto& [name, element] : kNames)
            if (v.get<std::string>() == name) {
                out = element;
                return true;
            }
    fault = Key(where) + ": expected images, icon, headline, adChoicesLogo, callToAction, advertiser, body, price "
                         "or store, not " + json_input::Short(v);
    return false;
}

// Turns one script entry into assets. On a fault `out` may already be partly changed, so the
// caller has to drop it. `where` grows with the depth, so a fault names the exact spot, such as
// admob.natives.native-0[1].images[0].
bool ReadAd(const nlohmann::json& e, const std::string& where, NativeAdAssets& out, std::string& fault) {
    if (!e.is_object()) {
        fault = Key(where) + ": expected an ad object, not " + json_input::Short(e);
        return false;
    }
    if (!ServiceScript::OnlyKeys(e, where,
                                 {"images", "icon", "adChoicesLogo", "headline", "callToAction", "advertiser", "body",
                                  "price", "store", "refuse"},
                                 fault))
        return false;
    // Everything below edits the full ad. A key left out keeps the sample value, while a null
    // removes an optional asset.
    out = NativeAdAssets::Full();
    if (e.contains("images")) {
        const nlohmann::json& list = e["images"];
        if (!list.is_array()) {
            fault = Key(where + ".images") + ": expected a list of [width, height], not " + json_input::Short(list);
            return false;
        }
        // The sample picture has to go first, or the listed sizes would be added after it. An
        // empty list therefore gives an ad without pictures.
        out.images.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            NativeAdAssets::Size s;
            if (!ReadSize(list[i], where + ".images[" + std::to_string(i) + "]", s, fault)) return false;
            out.images.push_back(s);
        }
    }
    for (auto [key, slot] : {std::pair{"icon", &out.icon}, std::pair{"adChoicesLogo", &out.adChoicesLogo}}) {
        if (!e.contains(key)) continue;
        if (e[key].is_null()) {
            slot->reset();
            continue;
        }
        NativeAdAssets::Size s;
        if (!ReadSize(e[key], where + "." + key, s, fault)) return false;
        *slot = s;
    }
    // An empty text is stored as a text that is present, which differs from null: "callToAction":
    // "" gives an empty string, null gives nullopt.
    for (auto [key, slot] : {std::pair{"headline", &out.headline}, std::pair{"callToAction", &out.callToAction},
                             std::pair{"advertiser", &out.advertiser}, std::pair{"body", &out.body},
                             std::pair{"price", &out.price}, std::pair{"store", &out.store}}) {
        if (!e.contains(key)) continue;
        if (e[key].is_null()) {
            slot->reset();
        } else if (e[key].is_string()) {
            *slot = e[key].get<std::string>();
        } else {
            fault = Key(where + "." + key) + ": expected a text or null, not " + json_input::Short(e[key]);
            return false;
        }
    }
    if (e.contains("refuse")) {
        const nlohmann::json& list = e["refuse"];
        if (!list.is_array()) {
            fault = Key(where + ".refuse") + ": expected a list of element names, not " + json_input::Short(list);
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            NativeAdElement element{};
            if (!ReadElement(list[i], where + ".refuse[" + std::to_string(i) + "]", element, fault)) return false;
            // A set, so an element named twice is refused just once.
            out.refused.insert(element);
        }
    }
    return true;
}

}  // namespace

// The base that script entries are edited from, and what a load gets when no entry applies.
// Nothing is refused here, so each registration with such an ad is accepted.
NativeAdAssets NativeAdAssets::Full() {
    NativeAdAssets a;
    a.images = {{1200, 628}};
    a.icon = Size{128, 128};
    a.adChoicesLogo = Size{40, 40};
    a.headline = "Sample headline";
    a.callToAction = "Install";
    a.advertiser = "Sample advertiser";
    a.body = "A sample native ad.";
    a.price = "Free";
    a.store = "Sample store";
    return a;
}

// ---------------------------------------------------------------- the ad

NativeAd::NativeAd(NativeAds& owner, std::weak_ptr<NativeAdLoader> loader, std::string unitId, int serial,
                   const NativeAdAssets& assets)
    : owner_(owner), loader_(std::move(loader)), unitId_(std::move(unitId)), serial_(serial), assets_(assets) {
    // The unit and serial keep texture names apart between ads: the first picture of ad 3 of
    // native-0 is "native-0 #3 image 0".
    const std::string name = fmt::format("{} #{}", unitId_, serial_);
    for (size_t i = 0; i < assets_.images.size(); ++i)
        images_.push_back(MakeTexture(fmt::format("{} image {}", name, i), assets_.images[i]));
    // A missing asset makes no texture, so its getter returns null. A scripted size shows up only
    // as the size of the texture.
    if (assets_.icon) icon_ = MakeTexture(name + " icon", *assets_.icon);
    if (assets_.adChoicesLogo) adChoices_ = MakeTexture(name + " AdChoices logo", *assets_.adChoicesLogo);
}

// Defined here because the header only forward-declares Texture, and destroying the unique_ptr
// members needs the complete type.
NativeAd::~NativeAd() = default;

// The pointers stay owned by the ad and are in the order of the scripted sizes. They are valid
// only while the ad lives.
std::vector<Texture*> NativeAd::GetImageTextures() const {
    std::vector<Texture*> out;
    for (auto& t : images_) out.push_back(t.get());
    return out;
}

// All the public registration calls end here. The attempt is journalled before the answer is known
// to the caller, so refused calls show in the journal too, marked " refused".
bool NativeAd::Register(NativeAdElement element, const std::vector<GameObject*>& objects) {
    const bool refused = assets_.refused.count(element) > 0;
    owner_.Journal("RegisterNativeAsset", fmt::format("{} #{} {} {}{}", unitId_, serial_, EnumName(element),
                                                      Names(objects), refused ? " refused" : ""));
    // Leaves before anything is touched: a refused call neither attaches a click area nor changes
    // what was registered before.
    if (refused) return false;
    auto& list = registered_[element];
    // A new registration replaces the element's list and does not add to it.
    list.clear();
    for (GameObject* o : objects) {
        // Null objects are skipped without changing the answer. Registering a null icon returns
        // true and leaves the icon's list empty.
        if (!o) continue;
        list.emplace_back(o);
        // shared_from_this needs the ad to be held by a shared_ptr already, so registration cannot
        // happen in the constructor.
        owner_.Watch(shared_from_this(), o);
    }
    return true;
}

bool NativeAd::RegisterImageGameObjects(const std::vector<GameObject*>& objects) {
    return Register(NativeAdElement::Images, objects);
}
bool NativeAd::RegisterIconImageGameObject(GameObject* o) { return Register(NativeAdElement::Icon, {o}); }
bool NativeAd::RegisterHeadlineTextGameObject(GameObject* o) { return Register(NativeAdElement::Headline, {o}); }
bool NativeAd::RegisterAdChoicesLogoGameObject(GameObject* o) { return Register(NativeAdElement::AdChoicesLogo, {o}); }
bool NativeAd::RegisterCallToActionGameObject(GameObject* o) { return Register(NativeAdElement::CallToAction, {o}); }
bool NativeAd::RegisterAdvertiserTextGameObject(GameObject* o) { return Register(NativeAdElement::Advertiser, {o}); }
bool NativeAd::RegisterBodyTextGameObject(GameObject* o) { return Register(NativeAdElement::Body, {o}); }
bool NativeAd::RegisterPriceGameObject(GameObject* o) { return Register(NativeAdElement::Price, {o}); }
bool NativeAd::RegisterStoreGameObject(GameObject* o) { return Register(NativeAdElement::Store, {o}); }

// Looks up with find, so asking about an element that was never registered adds no entry.
// References that no longer lead to an object are left out, so the result can be shorter than the
// accepted list.
std::vector<GameObject*> NativeAd::Registered(NativeAdElement element) const {
    std::vector<GameObject*> out;
    auto it = registered_.find(element);
    if (it == registered_.end()) return out;
    for (auto& r : it->second)
        if (GameObject* o = r.Get()) out.push_back(o);
    return out;
}

// ---------------------------------------------------------------- the loader

NativeAdLoader::NativeAdLoader(NativeAds& owner, std::string unitId, int serial)
    : owner_(owner), unitId_(std::move(unitId)), serial_(serial) {}

// The request's content is not used; the answer depends on the script and the unit id alone.
void NativeAdLoader::LoadAd(const AdRequest&) { owner_.Load(*this); }

void NativeAdClickArea::OnPointerClick(PointerEventData&) {
    // The click area holds the ad weakly and can outlive it. A click after the ad has gone does
    // nothing.
    if (auto ad = ad_.lock()) ad->owner_.Clicked(ad);
}

// ---------------------------------------------------------------- the stand-in's part

MobileAdsService::~MobileAdsService() = default;

// Created on first use, so a service that never touches native ads has no such part. Script
// reading and loader creation both come through here and share the one instance.
NativeAds& MobileAdsService::native() {
    if (!native_) native_ = std::make_unique<NativeAds>(*this);
    return *native_;
}

std::shared_ptr<NativeAdLoader> MobileAdsService::CreateNativeAdLoader(const std::string& unitId) {
    return native().CreateLoader(unitId);
}

NativeAds::NativeAds(MobileAdsService& service) : service_(service) {}

NativeAds::~NativeAds() {
    // The hook's callback captures `this`, so it has to be removed before the object goes. A value
    // of -1 means that no hook was ever added.
    if (hook_ >= 0) service_.engine_.RemovePhaseHook(hook_);
}

void NativeAds::Journal(const std::string& api, const std::string& arguments) { service_.Enter(api, arguments); }

// The map holds the loader strongly, so it lives on when the app drops it, and a superseded loader
// can still report. Serials run across all units and start at 1.
std::shared_ptr<NativeAdLoader> NativeAds::CreateLoader(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    auto loader = std::make_shared<NativeAdLoader>(*this, unitId, ++loaderSerials_);
    loaders_[unitId].push_back(loader);
    return loader;
}

bool NativeAds::ReadScript(const nlohmann::json& natives, std::string& fault) {
    if (!natives.is_object()) {
        fault = "key 'admob.natives': expected an object of unit ids, not " + json_input::Short(natives);
        return false;
    }
    // The script is built aside and moved in only when every entry has been read, so a fault in
    // the last ad leaves the old script in place.
    std::map<std::string, std::vector<NativeAdAssets>> script;
    for (auto& [id, list] : natives.items()) {
        const std::string where = "admob.natives." + id;
        if (id.empty() || !list.is_array() || list.empty()) {
            fault = Key(where) + ": expected a unit id with a list of one or more ads";
            return false;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            NativeAdAssets ad;
            if (!ReadAd(list[i], where + "[" + std::to_string(i) + "]", ad, fault)) return false;
            script[id].push_back(std::move(ad));
        }
    }
    // Only the swap needs the lock. Positions are cleared with it, since they count entries of the
    // old lists; each unit starts again at its first entry.
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
    next_.clear();
    return true;
}

// Replaces the list of this unit alone and restarts it. An empty list makes the unit fall back to
// the "*" entries.
void NativeAds::SetAds(const std::string& unitId, std::vector<NativeAdAssets> ads) {
    std::lock_guard lock(mutex_);
    script_[unitId] = std::move(ads);
    next_.erase(unitId);
}

// Takes one scripted outcome per call, then answers by it. The attempt is journalled whatever the
// outcome, even when no answer will come.
void NativeAds::Load(NativeAdLoader& loader) {
    const std::string unitId = loader.AdUnitId();
    Journal("LoadNativeAd", fmt::format("{} loader #{}", unitId, loader.serial()));
    const AdLoadOutcome outcome = service_.unitScript().NextLoad(unitId);
    // The answer may come later, so the callbacks hold the loader with a shared_ptr and keep it
    // alive until then.
    std::shared_ptr<NativeAdLoader> self = loader.shared_from_this();
    auto fail = [this, self](AdError error) {
        service_.Deliver([self, error] { self->OnAdFailedToLoad.Raise(self, error); });
    };
    switch (outcome.answer) {
        case AdLoadAnswer::Ok: {
            std::shared_ptr<NativeAd> ad;
            {
                std::lock_guard lock(mutex_);
                NativeAdAssets assets = NativeAdAssets::Full();
                auto it = script_.find(unitId);
                // A unit with no entries of its own uses the "*" list; if that is missing or empty
                // too, the full ad chosen above stays.
                if (it == script_.end() || it->second.empty()) it = script_.find("*");
                if (it != script_.end() && !it->second.empty()) {
                    // The position is kept under the asking unit even when "*" serves it, so two
                    // unlisted units each walk the shared list from its start.
                    size_t& next = next_[unitId];
                    // With two entries, three loads give entries 0, 1 and 1: the position moves
                    // from 0 to 1 and then stays. The min matters when "*" was replaced by a
                    // shorter list: a position of 2 with one entry left reads entry 0.
                    assets = it->second[std::min(next, it->second.size() - 1)];
                    if (next + 1 < it->second.size()) ++next;
                }
                ad = std::make_shared<NativeAd>(*this, self, unitId, ++adSerials_, assets);
                // The stand-in keeps every ad: its textures go with it, and on the main thread.
                ads_.push_back(ad);
            }
            // Outside the lock, because a handler may call LoadAd or LastAd, which take the same
            // non-recursive mutex.
            service_.Deliver([self, ad] { self->OnNativeAdLoaded.Raise(self, ad); });
            break;
        }
        case AdLoadAnswer::NoFill:
            fail(AdError{MobileAdsService::kNoFill, "No fill."});
            break;
        case AdLoadAnswer::Timeout:
            // A timeout is scheduled with RunAt and not through `fail`, so the Never mode has to
            // be tested here.
            if (service_.delivery() == ServiceDelivery::Never) break;
            // Counted on unscaled time: a load asked for at 2.5 fails at 12.5.
            service_.RunAt(service_.engine_.timeState().unscaledTime + 10.0, [self] {
                self->OnAdFailedToLoad.Raise(self, AdError{MobileAdsService::kNetworkError,
                                                           "Network error: the request timed out."});
            });
            break;
        case AdLoadAnswer::Neither:
        case AdLoadAnswer::Hang:
            // A native loader answers with an ad or an error; without either it never answers.
            break;
        case AdLoadAnswer::Fail:
            // The scripted code is held as a JSON value, so it is read as a 64-bit integer and
            // then narrowed to the int that AdError takes.
            fail(AdError{static_cast<int>(outcome.error.code.get<int64_t>()), outcome.error.message});
            break;
    }
}

void NativeAds::Watch(const std::shared_ptr<NativeAd>& ad, GameObject* object) {
    // An object has one click area at most. Registering it again, with this ad or another, reuses
    // the component and points it at the newest ad.
    auto* area = object->GetComponent<NativeAdClickArea>();
    if (!area) area = object->AddComponent<NativeAdClickArea>();
    area->ad_ = ad;
    // Added once, with the first accepted object; until then there is nothing to check each frame.
    if (hook_ < 0) hook_ = service_.engine_.AddPhaseHook(FramePhase::Camera, [this] { CheckImpressions(); });
}

// Works in two passes: the first picks and marks the newly shown ads under the lock, the second
// reports them without it.
void NativeAds::CheckImpressions() {
    std::vector<std::shared_ptr<NativeAd>> seen;
    {
        std::lock_guard lock(mutex_);
        for (auto& ad : ads_) {
            if (ad->impressed_) continue;
            bool shown = false;
            // One active object of one element is enough. The impression belongs to the ad, so an
            // ad with five elements shown still reports once.
            for (auto& [element, objects] : ad->registered_)
                for (auto& r : objects)
                    if (GameObject* o = r.Get(); o && o->activeInHierarchy()) shown = true;
            if (!shown) continue;
            // Marked before any handler runs, so an ad is never picked again in a later frame.
            ad->impressed_ = true;
            seen.push_back(ad);
        }
    }
    for (auto& ad : seen) {
        Journal("NativeAdImpression", fmt::format("{} #{}", ad->unitId(), ad->serial()));
        // The journal line is written even when the loader is gone; only the event then has no one
        // to raise it.
        if (auto loader = ad->loader_.lock())
            service_.RunAsAnswer([loader] { loader->OnNativeAdImpression.Raise(loader); });
    }
}

// Unlike an impression, a click has no once-only mark: each one is journalled and raised, whether
// or not the impression came first.
void NativeAds::Clicked(const std::shared_ptr<NativeAd>& ad) {
    Journal("NativeAdClick", fmt::format("{} #{}", ad->unitId(), ad->serial()));
    if (auto loader = ad->loader_.lock()) service_.RunAsAnswer([loader] { loader->OnNativeAdClicked.Raise(loader); });
}

// Takes the loader whose handlers are called apart from the one they see as the sender, so a test
// can make them differ.
void NativeAds::Raise(const std::shared_ptr<NativeAdLoader>& handlers, const std::shared_ptr<NativeAdLoader>& sender,
                      NativeLoaderEvent event) {
    std::shared_ptr<NativeAd> ad;
    if (event == NativeLoaderEvent::Loaded) {
        std::lock_guard lock(mutex_);
        // This ad is always the full one and leaves the unit's place in the script alone. It
        // belongs to the sender, so its later clicks and impression go to the sender's handlers,
        // and LastAd finds it under the sender's unit.
        ad = std::make_shared<NativeAd>(*this, sender, sender->AdUnitId(), ++adSerials_, NativeAdAssets::Full());
        ads_.push_back(ad);
    }
    service_.RunAsAnswer([handlers, sender, event, ad] {
        switch (event) {
            case NativeLoaderEvent::Loaded: handlers->OnNativeAdLoaded.Raise(sender, ad); break;
            case NativeLoaderEvent::Failed: handlers->OnAdFailedToLoad.Raise(sender, AdError{0, "Internal error."}); break;
            case NativeLoaderEvent::Impression: handlers->OnNativeAdImpression.Raise(sender); break;
            case NativeLoaderEvent::Clicked: handlers->OnNativeAdClicked.Raise(sender); break;
        }
    });
}

bool NativeAds::TriggerFromSupersededLoader(const std::string& unitId, NativeLoaderEvent event) {
    std::shared_ptr<NativeAdLoader> old;
    {
        std::lock_guard lock(mutex_);
        auto it = loaders_.find(unitId);
        if (it == loaders_.end() || it->second.size() < 2) return false;
        // The last but one: with loaders #1, #4 and #6 this is #4. The size test above also keeps
        // the unsigned subtraction from wrapping.
        old = it->second[it->second.size() - 2];
    }
    Raise(old, old, event);
    return true;
}

bool NativeAds::TriggerFromUnknownLoader(const std::string& unitId, NativeLoaderEvent event,
                                         const std::string& senderUnitId) {
    std::shared_ptr<NativeAdLoader> latest, stray;
    {
        std::lock_guard lock(mutex_);
        auto it = loaders_.find(unitId);
        if (it == loaders_.end() || it->second.empty()) return false;
        latest = it->second.back();
        // The stray takes a serial but is not put in loaders_, so Loaders does not list it.
        // Nothing here holds it after the event; once it is gone, its ad's clicks and impression
        // are only journalled.
        stray = std::make_shared<NativeAdLoader>(*this, senderUnitId, ++loaderSerials_);
    }
    Raise(latest, stray, event);
    return true;
}

// Returns a copy taken under the lock, so the caller can go through it while new ads are added.
std::vector<std::shared_ptr<NativeAd>> NativeAds::ads() const {
    std::lock_guard lock(mutex_);
    return ads_;
}

// Searches from the newest back. Ads made by the test triggers count as well as loaded ones.
std::shared_ptr<NativeAd> NativeAds::LastAd(const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
        if ((*it)->unitId() == unitId) return *it;
    return nullptr;
}

std::vector<std::shared_ptr<NativeAdLoader>> NativeAds::Loaders(const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    auto it = loaders_.find(unitId);
    // An unknown unit gives an empty list and is not added to the map.
    return it == loaders_.end() ? std::vector<std::shared_ptr<NativeAdLoader>>{} : it->second;
}

}  // namespace engine
