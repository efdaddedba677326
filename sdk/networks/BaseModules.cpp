/*
 * Plays ad units without a network behind them: a load waits a second and then succeeds or fails
 * by a draw, and a show opens a panel or reports failure by another draw. Init prepares the panel
 * and starts a load per unit, except for native units, which only get a warning. A failed load
 * starts the next by itself, and a full-screen unit loads again when closed. The units of one
 * module share one panel, one stored callback and lastShown_, so the panel's buttons act for the
 * unit shown last. Banner and MREC units whose show flag is set open once a load succeeds.
 */
#include "sdk/networks/BaseModules.h"

#include <fmt/format.h>

#include <exception>

#include "engine/async/Waits.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "sdk/CONSTANT.h"
#include "sdk/QUAV_Data.h"
#include "sdk/networks/Init_.h"
#include "sdk/networks/SimulatedAdDraws.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(SimulatedAdUnitModule, ::AdUnitModule, "QUAV.SimulatedAdUnitModule");
ENGINE_REGISTER_TYPE(SimulatedFullScreenModule, SimulatedAdUnitModule, "QUAV.SimulatedFullScreenModule");
ENGINE_REGISTER_TYPE(SimulatedInterstitialModule, SimulatedFullScreenModule, "QUAV.SimulatedInterstitialModule");
ENGINE_REGISTER_TYPE(SimulatedBannerModule, SimulatedAdUnitModule, "QUAV.SimulatedBannerModule");
ENGINE_REGISTER_TYPE(SimulatedMrecModule, SimulatedBannerModule, "QUAV.SimulatedMrecModule");
ENGINE_REGISTER_TYPE(AdUnitModuleAoa_Base, SimulatedFullScreenModule, "QUAV.AdUnitModuleAoa_Base");
ENGINE_REGISTER_TYPE(AdUnitModuleInter_Base, SimulatedInterstitialModule, "QUAV.AdUnitModuleInter_Base");
ENGINE_REGISTER_TYPE(AdUnitmoduleReward_Base, SimulatedInterstitialModule, "QUAV.AdUnitmoduleReward_Base");
ENGINE_REGISTER_TYPE(AdUnitModuleBanner_Base, SimulatedBannerModule, "QUAV.AdUnitModuleBanner_Base");
ENGINE_REGISTER_TYPE(AdUnitModuleMrecs_Base, SimulatedMrecModule, "QUAV.AdUnitModuleMrecs_Base");
ENGINE_REGISTER_TYPE(AdUnitModuleCollapse_Base, SimulatedMrecModule, "QUAV.AdUnitModuleCollapse_Base");
ENGINE_REGISTER_TYPE(AdUnitModuleNative_Base, ::AdUnitModule, "QUAV.AdUnitModuleNative_Base");

using engine::EnumName;
using engine::Log;

namespace {

const std::string kPrefix = CONSTANT::Prefix;
// Carries its own closing arrow, so the messages that end with it add none.
const char* const kShowFailedTail = "dont worry, your code is OK <==";


const char* TemplatePathOf(AD_TYPE format) {
    switch (format) {
        case AD_TYPE::Aoa: return "AD/Aoa";
        case AD_TYPE::Inter: return "AD/Interstitial";
        case AD_TYPE::Reward: return "AD/Rewarded";
        case AD_TYPE::Banner: return "AD/Banner";
        default: return "AD/Mrecs";  // the MREC and the collapsible share it
    }
}

}  // namespace

// ---------------------------------------------------------------- placement

bool BannerAnchors(BannerPosition position, float s, engine::Vector2& anchorMin, engine::Vector2& anchorMax) {
    // The anchors are fractions of the parent, with y = 1 at the top. With s = 0.2, TopLeft spans
    // x 0 to 0.5 and y 0.8 to 1, while BottomCenter spans x 0.2 to 0.8 and y 0 to 0.2. The centred
    // strips are inset by s on both sides, so s has to stay below 0.5 there or the minimum passes
    // the maximum. The three middle positions share the top strips.
    switch (position) {
        case BannerPosition::TopLeft:
        case BannerPosition::CenterLeft:
            anchorMin = {0.f, 1.f - s}, anchorMax = {0.5f, 1.f};
            return true;
        case BannerPosition::TopCenter:
        case BannerPosition::Centered:
            anchorMin = {s, 1.f - s}, anchorMax = {1.f - s, 1.f};
            return true;
        case BannerPosition::TopRight:
        case BannerPosition::CenterRight:
            anchorMin = {0.5f, 1.f - s}, anchorMax = {1.f, 1.f};
            return true;
        case BannerPosition::BottomLeft:
            anchorMin = {0.f, 0.f}, anchorMax = {0.5f, s};
            return true;
        case BannerPosition::BottomCenter:
            anchorMin = {s, 0.f}, anchorMax = {1.f - s, s};
            return true;
        case BannerPosition::BottomRight:
            anchorMin = {0.5f, 0.f}, anchorMax = {1.f, s};
            return true;
        case BannerPosition::Custom:
            break;
    }
    // Custom leaves both outputs as they came in; false tells the caller not to use them.
    return false;
}

// A null panel or a Custom position changes nothing, so the panel keeps the anchors it already
// has.
void ApplyBannerAnchors(engine::RectTransform* panel, BannerPosition position, float s) {
    engine::Vector2 lo, hi;
    if (!panel || !BannerAnchors(position, s, lo, hi)) return;
    panel->SetAnchorMin(lo);
    panel->SetAnchorMax(hi);
}

// ---------------------------------------------------------------- shared simulated parts

engine::GameObject* SimulatedAdUnitModule::EnsureTemplate(const char* resourcePath) {
    // A panel that already exists is returned as it is, so callers that add listeners or set
    // anchors must test unitPrefab_ before this call to know whether the panel is new.
    if (engine::GameObject* made = unitPrefab_.Get()) return made;
    auto* original = engine::Resources::Load<engine::GameObject>(resourcePath);
    if (!original) {
        Log::Error("{}==> {} template {} is missing; its units show nothing <==", kPrefix, FormatName(), resourcePath);
        // Nothing is remembered about the failure, so a later call tries the resource again.
        // Callers go on without a panel: loads and draws still run, and the steps that touch the
        // panel skip themselves.
        return nullptr;
    }
    engine::GameObject* made = engine::GameObject::Instantiate(original, transform());
    // The copy starts hidden and is first seen when a show activates it.
    made->SetActive(false);
    unitPrefab_ = made;
    return made;
}

// One panel serves the whole module, so hiding it for one unit also hides whatever another unit
// had on it.
void SimulatedAdUnitModule::SetTemplateActive(bool active) {
    if (engine::GameObject* t = unitPrefab_.Get()) t->SetActive(active);
}

// Load and show outcomes all come through here, so the current SimulatedAdDraws decides both.
// Callers treat 0 as the failing result.
int SimulatedAdUnitModule::Draw(int maxExclusive) { return SimulatedAdDraws::Current().Draw(maxExclusive); }

std::string SimulatedAdUnitModule::FormatName() const { return std::string(EnumName(_adFomart)); }

std::string SimulatedAdUnitModule::Subject(int ID, bool withId) const {
    return withId ? FormatName() + " - " + UnitIdAt(ID) : FormatName();
}

// Rewritten at every show, because the shared panel may still carry the text of another unit.
// Without a bridge or its data the network reads as Base.
void SimulatedAdUnitModule::SetCaption(int ID) {
    engine::GameObject* t = unitPrefab_.Get();
    if (!t) return;
    // The true argument includes inactive children, so a label that is switched off in the
    // template is still found.
    auto* label = t->GetComponentInChildren<engine::Text>(true);
    if (!label) return;
    Init_* sdk = moduleSDK();
    const AD_NETWORK net = sdk && sdk->QUAV_Data() ? sdk->QUAV_Data()->getAdNetOfID(_adFomart, ID) : AD_NETWORK::Base;
    label->SetText(fmt::format("Tarvik SDK {} base \n", FormatName()) + " ID: " + UnitIdAt(ID) + " \n" +
                   fmt::format(" Ad network: {}", EnumName(net)));
}

void SimulatedAdUnitModule::StartLoad(int ID) { StartCoroutine(fakeLoadDone(ID)); }

void SimulatedAdUnitModule::HideAndLoad(int ID) {
    SetTemplateActive(false);
    StartLoad(ID);
}

// Looks the unit up with find, so asking about an unknown one answers false without adding an
// entry to the map.
bool SimulatedAdUnitModule::LoadedFlag(const std::map<int, bool>& flags, int ID) {
    auto it = flags.find(ID);
    return it != flags.end() && it->second;
}

engine::Routine SimulatedAdUnitModule::fakeLoadDone(int ID) {
    co_await engine::WaitForSeconds(1.0);
    // A draw of 0 fails and 1 succeeds.
    if (Draw(2) == 0) {
        OnFakeLoadFailed(ID);
        if (logsUnitId()) Log::Info("{}==>  {}  load failed! <==", kPrefix, Subject(ID, true));
        else Log::Info("{}==> {} load failed! <==", kPrefix, FormatName());
        // Retries through StartLoad and not Load, because Load would also hide the shared panel,
        // which may be showing another unit by now. The retry is a new routine with its own one
        // second wait and this one ends, so repeated failures don't nest; they go on until a draw
        // succeeds.
        StartLoad(ID);
        co_return;
    }
    if (logsUnitId()) Log::Info("{}==> {} loaded! <==", kPrefix, Subject(ID, true));
    else Log::Info("{}==> {} loaded! <==", kPrefix, FormatName());
    OnFakeLoadSucceeded(ID);
}

// Common show path of the full-screen units and the banner. raiseEvents sends the result to the
// bridge as well as to the callback; setsShowing marks a full-screen ad as open, which fakeCloseAd
// later undoes. The banner passes false for it, as it has no such close step. The loaded flag is
// not consulted here.
bool SimulatedAdUnitModule::SimulatedShow(int ID, AdShowCallback callback, bool raiseEvents, bool setsShowing) {
    _unitCallback = callback;
    const bool withId = logsUnitId();
    const std::string subject = Subject(ID, withId);
    const std::string who = withId ? FormatName() + " - " + UnitIdAt(ID) : FormatName();
    // Of the draws 0 to 9 only 0 fails, so 1 to 9 open the panel.
    if (Draw(10) != 0) {
        // Set before the callback runs, since the close and reward buttons use it to tell which
        // unit they belong to.
        lastShown_ = ID;
        SetTemplateActive(true);
        SetCaption(ID);
        if (raiseEvents) {
            Log::Info("{}==> {} show! <==", kPrefix, subject);
            moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnShowed, {UnitIdAt(ID)});
        }
        if (setsShowing) _isUnitShowed = true;
        if (!raiseEvents) Log::Info("{}==> {} show! <==", kPrefix, subject);
        if (callback) {
            // An exception from the game's callback is logged and goes no further; the ad is
            // already on screen, so the result stays true.
            try {
                callback(ID, AdUnitState::Open);
            } catch (...) {
                Log::Error("call back on {} fail: Error: {} ", who, engine::ExceptionText(std::current_exception()));
            }
        }
        return true;
    }
    Log::Error("{}==> {} show failed! This is fake sitiuation for testing purpose,{}", kPrefix, subject, kShowFailedTail);
    if (raiseEvents) moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnShowFailed, {UnitIdAt(ID), std::string("fake show fail!")});
    if (callback) {
        try {
            callback(ID, AdUnitState::Interupt);
        } catch (...) {
            Log::Error("call back on {} fail: Error: {}", who, engine::ExceptionText(std::current_exception()));
        }
    }
    return false;
}

// ---------------------------------------------------------------- full-screen units

void SimulatedFullScreenModule::MakeFullScreenTemplate(const char* resourcePath) {
    // Read before EnsureTemplate, which fills unitPrefab_. Without this test a second Init would
    // add another listener, and one click would then close the ad twice.
    const bool fresh = !unitPrefab_;
    engine::GameObject* t = EnsureTemplate(resourcePath);
    if (!t || !fresh) return;
    // The first button found in the template is taken as the close button. Its listener holds a
    // Ref and checks it at the click, so a click that outlives the module does nothing.
    if (auto* close = t->GetComponentInChildren<engine::Button>(true)) {
        engine::Ref<SimulatedFullScreenModule> self(this);
        close->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->fakeCloseAd();
        });
    }
}

// The showing flag is cleared before the callback, so game code that runs there already finds the
// ad closed. The panel is hidden by the Load at the end, which also starts the unit's next ad.
void SimulatedFullScreenModule::fakeCloseAd() {
    Log::Info("{}==> {} close! <==", kPrefix, FormatName());
    if (raisesEvents()) moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnClosed, {UnitIdAt(lastShown_)});
    _isUnitShowed = false;
    InvokeCallback(lastShown_, AdUnitState::Closed);
    Load(lastShown_);
}

void SimulatedFullScreenModule::SetUpUnits(AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs,
                                           std::map<int, bool>& flags) {
    // The panel comes before the loads, as each Load hides it. The caller passes its own flag map,
    // because the modules that share this set-up keep separate ones.
    MakeFullScreenTemplate(TemplatePathOf(aD_TYPE));
    for (const std::string& id : unitIDs) {
        const int index = IndexOf(id);
        // An id without an index in the module is skipped: it gets no flag and no load.
        if (index < 0) continue;
        flags[index] = false;
        Load(index);
    }
}

::AdUnitModule* AdUnitModuleAoa_Base::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    SetUpUnits(aD_TYPE, unitIDs, isLoadeds);
    return this;
}

// Clears the flag at once, so the unit reads as not loaded while the wait runs.
void AdUnitModuleAoa_Base::Load(int ID) {
    SetTemplateActive(false);
    isLoadeds[ID] = false;
    StartLoad(ID);
}

bool AdUnitModuleAoa_Base::IsLoaded(int ID) { return LoadedFlag(isLoadeds, ID); }

bool AdUnitModuleAoa_Base::Show(int ID, AdShowCallback callback, const std::string&) {
    return SimulatedShow(ID, std::move(callback), true, true);
}

// Raises the closed event only; the unit's callback is not called.
void AdUnitModuleAoa_Base::Hide(int ID) { moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnClosed, {UnitIdAt(ID)}); }

void AdUnitModuleAoa_Base::OnFakeLoadFailed(int ID) {
    isLoadeds[ID] = false;
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnLoadFailed,
                               {UnitIdAt(ID), std::string("fake load fail, dont worry!")});
}

void AdUnitModuleAoa_Base::OnFakeLoadSucceeded(int ID) {
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnLoaded, {UnitIdAt(ID)});
    isLoadeds[ID] = true;
}

::AdUnitModule* SimulatedInterstitialModule::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE,
                                                  const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    SetUpUnits(aD_TYPE, unitIDs, isLoadeds);
    return this;
}

void SimulatedInterstitialModule::Load(int ID) { HideAndLoad(ID); }

bool SimulatedInterstitialModule::IsLoaded(int ID) { return LoadedFlag(isLoadeds, ID); }

// Raises no bridge events on a show: the outcome reaches the game through the callback and the
// return value.
bool SimulatedInterstitialModule::Show(int ID, AdShowCallback callback, const std::string&) {
    return SimulatedShow(ID, std::move(callback), false, true);
}

void SimulatedInterstitialModule::OnFakeLoadFailed(int ID) { isLoadeds[ID] = false; }
void SimulatedInterstitialModule::OnFakeLoadSucceeded(int ID) { isLoadeds[ID] = true; }

::AdUnitModule* AdUnitmoduleReward_Base::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    // Taken before the base Init, which creates the panel and wires its close button; afterwards a
    // new panel could not be told from an old one.
    const bool fresh = !unitPrefab_;
    SimulatedInterstitialModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    engine::GameObject* t = unitPrefab_.Get();
    if (fresh && t) {
        buttons.clear();
        for (engine::Button* b : t->GetComponentsInChildren<engine::Button>(true)) buttons.emplace_back(b);
        // Button 0 is the close button and button 1 gives the reward. With fewer than two, the
        // units still load and show, but no reward can be earned.
        if (buttons.size() >= 2) {
            engine::Ref<AdUnitmoduleReward_Base> self(this);
            buttons[1]->onClick.AddListener([self] {
                if (auto* me = self.Get()) me->fakeRewarded();
            });
        } else {
            Log::Error("{}==> {} template has no reward button <==", kPrefix, FormatName());
        }
    }
    return this;
}

// Leaves the ad open. A watched ad therefore reports Watched here and Closed later from
// fakeCloseAd, while closing without pressing the reward button reports Closed alone.
void AdUnitmoduleReward_Base::fakeRewarded() {
    Log::Info("{}==> {} reward! <==", kPrefix, FormatName());
    InvokeCallback(lastShown_, AdUnitState::Watched);
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnRewarded, {});
}

// ---------------------------------------------------------------- banner, MREC, collapsible

engine::RectTransform* SimulatedBannerModule::panel() const {
    // The strip that gets moved and resized is the template's first child, not its root. Null when
    // there is no panel or it has no child, which ApplyBannerAnchors accepts.
    engine::GameObject* t = unitPrefab_.Get();
    if (!t || t->transform()->childCount() == 0) return nullptr;
    return dynamic_cast<engine::RectTransform*>(t->transform()->GetChild(0));
}

void SimulatedBannerModule::LogInit() { Log::Info("{}==> {} Init! <==", kPrefix, FormatName()); }

::AdUnitModule* AdUnitModuleBanner_Base::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    LogInit();
    const bool fresh = !unitPrefab_;
    EnsureTemplate(TemplatePathOf(aD_TYPE));
    // The bridge and its data are used unchecked from here on, so both must exist before the
    // banner is set up.
    QUAV::QUAV_Data* data = ModuleSDK->QUAV_Data();
    if (fresh) ApplyBannerAnchors(panel(), data->BannerPosition, bannerHeigh);
    for (const std::string& id : unitIDs) {
        const int index = IndexOf(id);
        if (index < 0) continue;
        isLoadeds[index] = false;
        // Keyed by unit id, while isLoadeds goes by index. It is set before the load starts
        // because OnFakeLoadSucceeded reads it to decide whether to show.
        _isBannerCurrentlyShows[id] = data->BannerDefaultShow;
        Load(index);
    }
    return this;
}

void AdUnitModuleBanner_Base::Load(int ID) { HideAndLoad(ID); }

bool AdUnitModuleBanner_Base::IsLoaded(int ID) { return LoadedFlag(isLoadeds, ID); }

bool AdUnitModuleBanner_Base::Show(int ID, AdShowCallback callback, const std::string&) {
    Init_* sdk = moduleSDK();
    // A cheat build shows no banner: it returns before the callback is stored or called, so the
    // caller learns of it only from the false result.
    if (sdk && sdk->QUAV_Data() && sdk->QUAV_Data()->CHEAT_BUILD) return false;
    return SimulatedShow(ID, std::move(callback), false, false);
}

void AdUnitModuleBanner_Base::OnFakeLoadFailed(int ID) { isLoadeds[ID] = false; }

void AdUnitModuleBanner_Base::OnFakeLoadSucceeded(int ID) {
    isLoadeds[ID] = true;
    auto it = _isBannerCurrentlyShows.find(UnitIdAt(ID));
    // Shows with no callback, so an automatic show reports to nobody.
    if (it != _isBannerCurrentlyShows.end() && it->second) Show(ID, nullptr, "");
}

BannerPosition SimulatedMrecModule::position() const {
    // The MREC takes the banner's position.
    Init_* sdk = moduleSDK();
    // Without the bridge or its data this gives Custom, for which ApplyBannerAnchors leaves the
    // template's own placement alone.
    return sdk && sdk->QUAV_Data() ? sdk->QUAV_Data()->BannerPosition : BannerPosition::Custom;
}

bool SimulatedMrecModule::showsByDefault() const {
    Init_* sdk = moduleSDK();
    return sdk && sdk->QUAV_Data() && sdk->QUAV_Data()->MrecsDefaultShow;
}

// The collapsible has its own place in the data; the inherited set-up and size button call
// position() and so pick it up.
BannerPosition AdUnitModuleCollapse_Base::position() const {
    Init_* sdk = moduleSDK();
    return sdk && sdk->QUAV_Data() ? sdk->QUAV_Data()->CollapsePosition : BannerPosition::Custom;
}

::AdUnitModule* SimulatedMrecModule::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    LogInit();
    const bool fresh = !unitPrefab_;
    engine::GameObject* t = EnsureTemplate(TemplatePathOf(aD_TYPE));
    // Placement and the listener belong to a new panel only. A second listener would flip the size
    // twice per click and leave it unchanged.
    if (fresh && t) {
        ApplyBannerAnchors(panel(), position(), bannerHeigh);
        if (auto* button = t->GetComponentInChildren<engine::Button>(true)) {
            // Kept so that Show can press the same button from code.
            toggle_ = button;
            engine::Ref<SimulatedMrecModule> self(this);
            engine::Ref<engine::Button> b(button);
            button->onClick.AddListener([self, b] {
                if (auto* me = self.Get()) me->fakeCollapse(b.Get(), me->panel());
            });
        }
    }
    for (const std::string& id : unitIDs) {
        const int index = IndexOf(id);
        if (index < 0) continue;
        _isBannerCurrentlyShows[id] = showsByDefault();
        Load(index);
    }
    return this;
}

void SimulatedMrecModule::Load(int ID) {
    Log::Error("{}---{}", gameObject()->name(), ID);
    SetTemplateActive(false);
    const std::string id = UnitIdAt(ID);
    isLoadeds[id] = false;
    // Back to small, so that the press made by the next show turns it to full size.
    isFullSizes[id] = false;
    StartLoad(ID);
}

bool SimulatedMrecModule::IsLoaded(int ID) {
    auto it = isLoadeds.find(UnitIdAt(ID));
    return it != isLoadeds.end() && it->second;
}

bool SimulatedMrecModule::Show(int ID, AdShowCallback callback, const std::string&) {
    _unitCallback = callback;
    if (Draw(10) != 0) {
        try {
            // Must come before the button is pressed below, because fakeCollapse takes its unit
            // from lastShown_. That press also raises OnClick and reports Click, so both come
            // before Open.
            lastShown_ = ID;
            SetTemplateActive(true);
            SetCaption(ID);
            Log::Info("{}==> {} show! <==", kPrefix, FormatName());
            // Every show passes through the size button, so the first one opens at full size.
            if (engine::Button* b = toggle_.Get()) b->onClick.Invoke();
            if (callback) callback(ID, AdUnitState::Open);
        } catch (...) {
            Log::Error("call back on {} fail: Error: {} ", FormatName(), engine::ExceptionText(std::current_exception()));
        }
        return true;
    }
    Log::Error("{}==> {} show failed! This is fake sitiuation for testing purpose,{}", kPrefix, FormatName(), kShowFailedTail);
    if (callback) {
        try {
            callback(ID, AdUnitState::Interupt);
        } catch (...) {
            Log::Error("call back on {} fail: Error: {}", FormatName(), engine::ExceptionText(std::current_exception()));
        }
    }
    return false;
}

// Flips the size of the unit shown last. After a load the size is small: the press made by Show
// finds old = false, stores true, labels the button "Collapse" and applies bannerHeigh. The user's
// next press finds old = true, stores false, labels it "Full" and applies bannerMin. The label
// names what the next press will do.
void SimulatedMrecModule::fakeCollapse(engine::Button* button, engine::RectTransform* panelRect) {
    const std::string id = UnitIdAt(lastShown_);
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnClick, {id});
    InvokeCallback(lastShown_, AdUnitState::Click);
    const bool old = isFullSizes[id];
    isFullSizes[id] = !old;
    // The button is reached through a Ref and may be gone by now; the size still changes without
    // it.
    if (button)
        if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText(!old ? "Collapse" : "Full");
    ApplyBannerAnchors(panelRect, position(), old ? bannerMin : bannerHeigh);
}

void SimulatedMrecModule::OnFakeLoadFailed(int ID) { isLoadeds[UnitIdAt(ID)] = false; }

// The loaded flag is set before the show, so a listener reached from that show already sees the
// unit as loaded.
void SimulatedMrecModule::OnFakeLoadSucceeded(int ID) {
    const std::string id = UnitIdAt(ID);
    isLoadeds[id] = true;
    auto it = _isBannerCurrentlyShows.find(id);
    if (it != _isBannerCurrentlyShows.end() && it->second) Show(ID, nullptr, "");
}

// ---------------------------------------------------------------- native

::AdUnitModule* AdUnitModuleNative_Base::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    // No simulated native ads: the units are not loaded, so the network's set-up goes on.
    if (!unitIDs.empty())
        Log::Warning("{}==> {} has no simulated ads; {} unit(s) will not load <==", kPrefix, EnumName(aD_TYPE),
                     unitIDs.size());
    return this;
}

}  // namespace QUAV
