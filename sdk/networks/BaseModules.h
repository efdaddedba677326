#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/networks/AdUnitModule.h"

namespace QUAV {

// The anchors of a banner-like panel for a configured position and a size s (a fraction of
// the screen); false for Custom, which keeps the panel's own anchors.
bool BannerAnchors(BannerPosition position, float s, engine::Vector2& anchorMin, engine::Vector2& anchorMax);
// Applies BannerAnchors to `panel` (nothing for Custom or without a panel).
void ApplyBannerAnchors(engine::RectTransform* panel, BannerPosition position, float s);

// What the simulated network's modules share: the format's template (one instance under the
// module's object, shared by its units), the caption, the draws and the timed simulated load.
class SimulatedAdUnitModule : public ::AdUnitModule {
public:
    engine::GameObject* unitPrefab() const { return unitPrefab_.Get(); }
    // The index last shown (openedID of the app-open unit, ID of the others).
    int lastShownID() const { return lastShown_; }

protected:
    // The template instance, made (hidden) the first time; null when the resource is missing.
    engine::GameObject* EnsureTemplate(const char* resourcePath);
    void SetTemplateActive(bool active);
    // The caption naming the format, the unit id and the unit's network.
    void SetCaption(int ID);
    static int Draw(int maxExclusive);
    std::string FormatName() const;
    // The log line's subject: the format, or "format - unit id" for units that name theirs.
    std::string Subject(int ID, bool withId) const;

    // One simulated load: 1 s of scaled time, then one in two fails and starts again.
    engine::Routine fakeLoadDone(int ID);
    void StartLoad(int ID);
    // Hides the template and starts a load: the reload of the interstitial, rewarded and banner units.
    void HideAndLoad(int ID);
    // The loaded flag of a unit kept by index; false for a unit with none.
    static bool LoadedFlag(const std::map<int, bool>& flags, int ID);
    virtual bool logsUnitId() const { return false; }
    virtual void OnFakeLoadFailed(int ID) = 0;
    virtual void OnFakeLoadSucceeded(int ID) = 0;

    // The full-screen show of the app-open, interstitial and rewarded units (no checks: the
    // bridge made them). `raiseEvents`: the app-open unit's events; `setsShowing`: the
    // showing flag. Returns whether the draw showed the ad.
    bool SimulatedShow(int ID, AdShowCallback callback, bool raiseEvents, bool setsShowing);

    engine::Ref<engine::GameObject> unitPrefab_;
    int lastShown_ = 0;
};

// Shared by the three full-screen units: the close button.
class SimulatedFullScreenModule : public SimulatedAdUnitModule {
public:
    // The close button's handler.
    void fakeCloseAd();

protected:
    void MakeFullScreenTemplate(const char* resourcePath);
    // The app-open, interstitial and rewarded set-up: the template, then each unit not loaded and loading.
    void SetUpUnits(AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs, std::map<int, bool>& flags);
    virtual bool raisesEvents() const { return false; }
};

class AdUnitModuleAoa_Base : public SimulatedFullScreenModule {
public:
    std::map<int, bool> isLoadeds;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Load(int ID) override;
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    // Only raises OnClosed; the template keeps its state.
    void Hide(int ID) override;

protected:
    bool raisesEvents() const override { return true; }
    void OnFakeLoadFailed(int ID) override;
    void OnFakeLoadSucceeded(int ID) override;
};

// The interstitial and rewarded units: the flag keeps its value while a unit reloads.
class SimulatedInterstitialModule : public SimulatedFullScreenModule {
public:
    std::map<int, bool> isLoadeds;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Load(int ID) override;
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override { throw NotImplementedException(); }

protected:
    bool logsUnitId() const override { return true; }
    void OnFakeLoadFailed(int ID) override;
    void OnFakeLoadSucceeded(int ID) override;
};

class AdUnitModuleInter_Base : public SimulatedInterstitialModule {};

class AdUnitmoduleReward_Base : public SimulatedInterstitialModule {
public:
    std::vector<engine::Ref<engine::Button>> buttons;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    // The reward button's handler: Watched and OnRewarded at each press; the panel stays.
    void fakeRewarded();
};

// Shared by the banner, MREC and collapsible units.
class SimulatedBannerModule : public SimulatedAdUnitModule {
public:
    // Show as soon as loaded, by unit id.
    std::map<std::string, bool> _isBannerCurrentlyShows;
    engine::RectTransform* panel() const;
    void Hide(int) override { SetTemplateActive(false); }

protected:
    void LogInit();
};

class AdUnitModuleBanner_Base : public SimulatedBannerModule {
public:
    static constexpr float bannerHeigh = 0.12f;
    std::map<int, bool> isLoadeds;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Load(int ID) override;
    bool IsLoaded(int ID) override;
    // Nothing at all in the cheat build.
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;

protected:
    void OnFakeLoadFailed(int ID) override;
    void OnFakeLoadSucceeded(int ID) override;
};

// The MREC and collapsible units: a panel with a size button.
class SimulatedMrecModule : public SimulatedBannerModule {
public:
    static constexpr float bannerHeigh = 0.3f;
    static constexpr float bannerMin = 0.12f;
    std::map<std::string, bool> isLoadeds;
    std::map<std::string, bool> isFullSizes;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Load(int ID) override;
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    // The size button's handler: OnClick and Click, then full size and collapsed in turn.
    void fakeCollapse(engine::Button* button, engine::RectTransform* panel);
    engine::Button* toggleButton() const { return toggle_.Get(); }

protected:
    virtual BannerPosition position() const;
    virtual bool showsByDefault() const;
    void OnFakeLoadFailed(int ID) override;
    void OnFakeLoadSucceeded(int ID) override;
    engine::Ref<engine::Button> toggle_;
};

class AdUnitModuleMrecs_Base : public SimulatedMrecModule {};

class AdUnitModuleCollapse_Base : public SimulatedMrecModule {
protected:
    BannerPosition position() const override;
    bool showsByDefault() const override { return false; }
};

// The simulated network has no native ads: set-up only warns; every other operation is
// not supported.
class AdUnitModuleNative_Base : public ::AdUnitModule {
public:
    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Load(int) override { throw NotImplementedException(); }
    bool IsLoaded(int) override { throw NotImplementedException(); }
    void Hide(int) override { throw NotImplementedException(); }
};

}  // namespace QUAV
