#pragma once
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Singleton.h"

// An interstitial arming that came while the town had no AdsManager: its delay and the game
// time it came at, kept for the run until the town's manager takes it.
class InterArmingRecord final : public engine::EngineModule {
public:
    explicit InterArmingRecord(engine::Engine&) {}
    struct Arming {
        float delay = 0.f;
        double arrivedAt = 0.0;
    };
    void Record(float delay, double arrivedAt) { pending_ = Arming{delay, arrivedAt}; }
    // The recorded arming, once; empty when there is none.
    std::optional<Arming> Take() { return std::exchange(pending_, std::nullopt); }
    bool HasPending() const { return pending_.has_value(); }

private:
    std::optional<Arming> pending_;
};

// The game's side of ad gating: interstitials stay disarmed until the remote delay after
// start-up has passed, the creative build shows none, the MREC shows and hides (moving a
// popup's panel aside once it is on screen), and an app-open ad is asked for on every return
// from the background.
class AdsManager : public CatUtilities::Singleton<AdsManager> {
public:
    static constexpr const char* Key_FirstShowInter = "FirstShowInter";
    static constexpr float kMrecPanelLeft = 960.f;

    bool isCreative = false;
    bool canShowInterAds = false;
    bool bMrecShowing = false;
    bool bMrecLoaded = false;

    void SetCappingTimeMrec();
    // Arms interstitials `second` seconds of game time from now (a timed call on this object).
    void LoadFirebaseCappingTimeInterAfter(float second);
    // Arms interstitials with a free first show and stores "FirstShowInter".
    void LoadFirebaseCappingTimeInter();
    void ShowInterAds();
    // Resets the panel's horizontal offsets; with `state` asks for the MREC and moves the
    // panel aside once it is open.
    void ShowMrecsAds(bool state, engine::RectTransform* panel);
    void CloseMrecAds();
    void ShowMrecAds();
    void ShowAOA();

    // The app-open unit that "open_ad_Admob_On_Off" chooses: 0 when true, else 1.
    static int AppOpenUnit();
    // Arms the town's manager when it exists; otherwise keeps the arming for the run, for the
    // town's manager to take at its scene start. Never makes a manager.
    static void ArmInterstitialsAfter(float second);

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void VisitFields(engine::FieldVisitor& v) override;
};
