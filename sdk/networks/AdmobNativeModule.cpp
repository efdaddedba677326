/*
 * Requests native ads, copies each loaded ad into a view and tells the network which objects show
 * its parts. The maps are keyed by a unit's index in the format's list, so its view, template,
 * loader, ad and failure count share one key. Init makes the views and starts the requests.
 * Answers hop to the main thread, where a success is matched by its loader and a failure by its
 * unit id. Success fills the view; failure starts a wait that ends in a new request.
 */
#include "sdk/networks/AdmobNativeModule.h"

#include <fmt/format.h>

#include "engine/async/Waits.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"
#include "sdk/QUAV_Data.h"
#include "sdk/networks/Init_.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(AdUnitModuleNative_Admob, ::AdUnitModule, "QUAV.AdUnitModuleNative_Admob");

using engine::Log;
using Ad::Native::AdNativeObject_UI;

namespace {
const std::string kPrefix = CONSTANT::Prefix;
}  // namespace

::AdUnitModule* AdUnitModuleNative_Admob::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    // Loaded before the loop because units without a Prefab of their own fall back on it.
    nativeTemplate = engine::Resources::Load<engine::GameObject>(kTemplate);
    const ListAdUnitData* list = moduleSDK()->QUAV_Data() ? moduleSDK()->QUAV_Data()->adUnits.Find(aD_TYPE) : nullptr;
    if (!list) return this;
    for (size_t i = 0; i < list->AdUnitDatas.size(); ++i) {
        const AdUnitData& unit = list->AdUnitDatas[i];
        if (unit.network != AD_NETWORK::Admob) continue;
        // The key is the position in the whole list, with other networks' units counted: if
        // entries 0 and 2 are of this network and entry 1 is not, the keys are 0 and 2.
        const int index = static_cast<int>(i);
        templates_[index] = unit.Prefab ? unit.Prefab : nativeTemplate;
        _nativeADLoader[index] = nullptr;
        _nativeAds[index] = nullptr;
        _nativeRetryAttemps[index] = 0.f;
        // A live view from before is kept. A unit that has no view and can't get one is skipped
        // without a request, as there would be nothing to fill.
        const auto* view = _nativeobjects.Find(index);
        if ((!view || !view->Get()) && !MakeView(index)) continue;
        Load(index);
    }
    return this;
}

bool AdUnitModuleNative_Admob::MakeView(int index) {
    engine::GameObject* original = templates_[index].Get();
    AdNativeObject_UI* view = nullptr;
    // The component is looked for on the template first, so an unsuitable template leaves no stray
    // copy under the module.
    if (original && original->GetComponent<AdNativeObject_UI>())
        view = engine::GameObject::Instantiate(original, transform())->GetComponent<AdNativeObject_UI>();
    if (!view) {
        Log::Error("{}===> Native {} has no view template with a native view (\"{}\" or its own) <====", kPrefix,
                   UnitIdAt(index), kTemplate);
        // The slot is emptied on failure, so later lookups find no view instead of a dead one.
        _nativeobjects.Remove(index);
        return false;
    }
    view->SetRoutineOwner(this);
    _nativeobjects.Set(index, view);
    return true;
}

void AdUnitModuleNative_Admob::Load(int ID) {
    const std::string id = UnitIdAt(ID);
    if (id.empty()) {
        Log::Error("{}==> Native has no unit at index {} to load <==", kPrefix, ID);
        return;
    }
    // Each call makes a new loader and replaces the stored one. A success from a replaced loader
    // is no longer found by getID and is dropped.
    _nativeADLoader[ID] = RequestNativeAd(id);
}

AdUnitModuleNative_Admob::Loader AdUnitModuleNative_Admob::RequestNativeAd(const std::string& AdID) {
    Loader loader = engine::MobileAdsService::Current().CreateNativeAdLoader(AdID);
    // The loader owns its handlers: they hold the module weakly and the sender comes as an argument.
    engine::Ref<AdUnitModuleNative_Admob> self(this);
    // Wraps a handler so that its body runs on the main thread. The weak reference is resolved
    // there, not when the network calls, so a module destroyed in between is noticed.
    auto marshal = [self](auto fn) {
        Init_::OnMainThread([self, fn = std::move(fn)] {
            if (AdUnitModuleNative_Admob* me = self.Get()) fn(*me);
        });
    };
    // The sender and the ad are captured as shared pointers, which keeps both alive until the main
    // thread gets to them.
    loader->OnNativeAdLoaded.Add([marshal](Loader sender, NativeAd ad) {
        marshal([sender, ad](AdUnitModuleNative_Admob& me) { me.HandleNativeAdLoaded(sender, ad); });
    });
    loader->OnAdFailedToLoad.Add([marshal](Loader sender, engine::AdError error) {
        marshal([sender, error](AdUnitModuleNative_Admob& me) { me.HandleAdFailedToLoad(sender, error); });
    });
    loader->OnNativeAdImpression.Add([marshal](Loader sender) {
        marshal([sender](AdUnitModuleNative_Admob& me) { me.HandleNativeAdImpression(sender); });
    });
    loader->OnNativeAdClicked.Add([marshal](Loader sender) {
        marshal([sender](AdUnitModuleNative_Admob& me) { me.AdLoader_OnNativeAdClicked(sender); });
    });
    // Sent after all handlers are attached, so that no answer can arrive unheard.
    loader->LoadAd(engine::AdRequest{});
    Log::Info(kPrefix + "===>Start load Native " + AdID + " <====");
    return loader;
}

// Tells whether an ad is held, not whether it is on screen: hiding the view or asking for another
// ad leaves the answer true. Using find keeps a query from adding an entry.
bool AdUnitModuleNative_Admob::IsLoaded(int ID) {
    auto it = _nativeAds.find(ID);
    return it != _nativeAds.end() && it->second != nullptr;
}

// Compares loader addresses, not unit ids, so an older request of the same unit does not pass for
// the current one.
int AdUnitModuleNative_Admob::getID(const engine::NativeAdLoader* adLoader) {
    for (auto& [index, loader] : _nativeADLoader)
        if (loader && loader.get() == adLoader) return index;
    Log::Error(kPrefix + "Can not find Adloader");
    return -1;
}

void AdUnitModuleNative_Admob::HandleNativeAdLoaded(const Loader& sender, const NativeAd& ad) {
    Log::Info(kPrefix + "===> Native ad loaded.");
    const int index = getID(sender.get());
    if (index == -1) {
        Log::Error("{}===> HandleAdLoaded cant find ID _{}_ from sender", kPrefix, sender->AdUnitId());
        return;
    }
    const std::string unitId = UnitIdAt(index);
    if (_nativeADLoader[index]->AdUnitId() != unitId) {
        Log::Error("{}===> adloaderID {} doesnt == senderID {}", kPrefix, _nativeADLoader[index]->AdUnitId(),
                   sender->AdUnitId());
        return;
    }
    // Stored before the event and the fill, because CreateNativeAd reads the ad from this map. It
    // replaces the unit's former ad.
    _nativeAds[index] = ad;
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnLoaded, {index, std::any{}, PlacementEntry(_placement)});
    // A fill that fails asks for another ad without a wait and without raising the failure count.
    if (CreateNativeAd(index))
        Log::Info(kPrefix + "===> Native " + unitId + " create object success!.");
    else
        Load(index);
}

// Besides a refused element, a view that can't be made or an ad that isn't there also gives false.
// Elements are handled one after another, so those registered before a refusal stay registered.
bool AdUnitModuleNative_Admob::CreateNativeAd(int adNativeID) {
    Log::Info("{}===>set object native {} <===", kPrefix, adNativeID);
    auto* slot = _nativeobjects.Find(adNativeID);
    // A slot can exist while its view is gone, so both are tested before a new view is made.
    if ((!slot || !slot->Get()) && !MakeView(adNativeID)) return false;
    AdNativeObject_UI* V = _nativeobjects.At(adNativeID).Get();
    const NativeAd& A = _nativeAds[adNativeID];
    if (!A) return false;

    // A refused element stops the fill; a setter that hid its element registers nothing.
    auto refused = [](engine::GameObject* element, bool (engine::NativeAd::*reg)(engine::GameObject*),
                      engine::NativeAd& ad, const char* error) {
        // True means stop. A null element ends the test before the registration call, so a part
        // the ad lacks does not fail the fill.
        if (!element || (ad.*reg)(element)) return false;
        Log::Error(kPrefix + error);
        return true;
    };
    const std::vector<engine::Texture*> images = A->GetImageTextures();
    if (!images.empty()) A->RegisterImageGameObjects(V->setAdBG(images));
    if (refused(V->SetIconTexture(A->GetIconTexture()), &engine::NativeAd::RegisterIconImageGameObject, *A,
                "===> Native Ad register adIcon error <===="))
        return false;
    if (refused(V->SetHeadlineText(A->GetHeadlineText()), &engine::NativeAd::RegisterHeadlineTextGameObject, *A,
                "===> Native Ad register adHeadline error <===="))
        return false;
    if (refused(V->SetAdChoicesLogoTexture(A->GetAdChoicesLogoTexture()),
                &engine::NativeAd::RegisterAdChoicesLogoGameObject, *A,
                "===> Native Ad register adChoiceIcon error <===="))
        return false;
    // This text is tested before its setter is called: with a missing or empty one, neither the
    // setter nor the registration runs.
    const auto& cta = A->GetCallToActionText();
    if (cta && !cta->empty() &&
        refused(V->SetCallToActionText(cta), &engine::NativeAd::RegisterCallToActionGameObject, *A,
                "===> Native Ad register CTA error <===="))
        return false;
    if (refused(V->SetAdvertiserText(A->GetAdvertiserText()), &engine::NativeAd::RegisterAdvertiserTextGameObject, *A,
                "===> Native Ad register advertise text error!<===="))
        return false;
    if (refused(V->SetBodyText(A->GetBodyText()), &engine::NativeAd::RegisterBodyTextGameObject, *A,
                "===> Native Ad register body text error!<===="))
        return false;
    if (refused(V->SetPrice(A->GetPrice()), &engine::NativeAd::RegisterPriceGameObject, *A,
                "===> Native Ad register price text error!<====")) {
        // A refused price is also hidden, so the view does not go on showing it.
        if (V->price) V->price->gameObject()->SetActive(false);
        return false;
    }
    if (refused(V->SetStore(A->GetStore()), &engine::NativeAd::RegisterStoreGameObject, *A,
                "===> Native Ad register store text error!<===="))
        return false;
    return true;
}

DictNativeObject& AdUnitModuleNative_Admob::CreateNativeAd(int adNativeID, AdNativeObject_UI* view) {
    if (!view) return _nativeobjects;
    if (auto* old = _nativeobjects.Find(adNativeID); old && old->Get())
        engine::Object::Destroy(old->Get()->gameObject());
    // The given object becomes the unit's template, so views made later, such as after a host's
    // destruction, are copies of it too.
    templates_[adNativeID] = view->gameObject();
    // Without a held ad the new view stays unfilled until HandleNativeAdLoaded fills it.
    if (MakeView(adNativeID) && IsLoaded(adNativeID)) CreateNativeAd(adNativeID);
    return _nativeobjects;
}

void AdUnitModuleNative_Admob::HandleAdFailedToLoad(const Loader& sender, const engine::AdError& error) {
    Log::Error(kPrefix + "===> NativeAd load Fail! error: " + error.message);
    const std::string unitId = sender->AdUnitId();
    const int index = IndexOf(unitId);
    if (index == -1) {
        Log::Error("{}===> HandleAdFailedToLoad cant find ID _{}_ from sender", kPrefix, unitId);
        return;
    }
    // The count is raised before the delay is computed, so the first failure counts as 1 and waits
    // 2 seconds, the third waits 8, and from the sixth on the wait stays at 64.
    const float attempts = (_nativeRetryAttemps[index] += 1.f);
    const float delay = LoadRetryBackoff::DelaySeconds(static_cast<int>(attempts));
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnLoadFailed, {unitId, error.message, PlacementEntry(_placement)});
    engine::Ref<AdUnitModuleNative_Admob> self(this);
    // The request is made after the wait and its loader stored under the same index, so that getID
    // can recognise the answer.
    StartCoroutine(waitReloadAd(delay, [self, index, unitId] {
        if (AdUnitModuleNative_Admob* me = self.Get()) me->_nativeADLoader[index] = me->RequestNativeAd(unitId);
    }));
}

// Both parameters are taken by value because they must outlive the suspension; references could
// dangle by the time the wait ends.
engine::Routine AdUnitModuleNative_Admob::waitReloadAd(float delay, std::function<void()> callback) {
    co_await engine::WaitForSeconds(delay);
    if (callback) callback();
}

engine::Routine AdUnitModuleNative_Admob::RemakeView(int ID) {
    co_await engine::NextFrame{};
    if (!MakeView(ID) || !IsLoaded(ID)) co_return;
    // As after a load, a fill that fails asks for a new ad.
    if (!CreateNativeAd(ID)) Load(ID);
}

// An impression is logged and goes no further: neither the show callback nor the ad events hear of
// it.
void AdUnitModuleNative_Admob::HandleNativeAdImpression(const Loader&) {
    Log::Info(kPrefix + "===> Handle ad native impression! ");
}

void AdUnitModuleNative_Admob::AdLoader_OnNativeAdClicked(const Loader& sender) {
    Log::Info(kPrefix + "===> Handle ad native clicked! ");
    const std::string unitId = sender->AdUnitId();
    InvokeCallback(IndexOf(unitId), AdUnitState::Click);
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnClick, {unitId, std::any{}, PlacementEntry(_placement)});
}

bool AdUnitModuleNative_Admob::Show(int ID, AdShowCallback callback, const std::string&) {
    // The base decides whether the show goes ahead; on false nothing is reported or activated
    // here.
    if (!::AdUnitModule::Show(ID, std::move(callback), std::string())) return false;
    const std::string unitId = UnitIdAt(ID);
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnPreOpen, {unitId, std::any{}, PlacementEntry(_placement)});
    // Activation sits between the pre-open event and the Open callback, so whoever gets Open finds
    // the view active if there is one.
    if (auto* view = _nativeobjects.Find(ID); view && view->Get()) view->Get()->gameObject()->SetActive(true);
    InvokeCallback(ID, AdUnitState::Open);
    return true;
}

void AdUnitModuleNative_Admob::Hide(int ID) {
    auto* slot = _nativeobjects.Find(ID);
    AdNativeObject_UI* view = slot ? slot->Get() : nullptr;
    if (!view) return;
    if (view->gameObject()->destroying()) {
        // It goes with the host being destroyed: the unit gets a new view, filled with its ad.
        Log::Warning("{}===> Native {} view goes with its host; a new one is made <====", kPrefix, UnitIdAt(ID));
        // Dropped at once, so nothing uses the dying view in the frame before RemakeView fills the
        // slot again.
        _nativeobjects.Remove(ID);
        // Next frame, on the module's own object: it ends with the module.
        StartCoroutine(RemakeView(ID));
        return;
    }
    // Moved back under the module first, so that the view no longer depends on its host's life.
    // The ad stays held, and a later Show can present it again.
    view->transform()->SetParent(transform(), false);
    view->gameObject()->SetActive(false);
}

}  // namespace QUAV
