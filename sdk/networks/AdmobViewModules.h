#pragma once
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/services/MobileAdsBanner.h"
#include "sdk/networks/AdUnitModule.h"

namespace QUAV {

class QUAV_Data;

// What the first network's banner, collapsible banner and MREC modules share: one banner view
// per unit, made at the unit's first load and reused, with its first size and place, by every
// later one; a failed load is retried after 2^min(6, n) seconds, without end. The view's
// callbacks may come from another thread: each is brought to the main thread first and dropped
// when the module is gone, so the maps, flags and the stored callback are only touched there.
class AdmobViewModule : public ::AdUnitModule {
public:
    using View = std::shared_ptr<engine::BannerView>;

    // The banner view of each unit id; none until the unit's first load.
    std::map<std::string, View> _unitObjs;
    // Consecutive failed loads of each unit id.
    std::map<std::string, float> _unitRetryAttemps;

    // Sets up every unit of `unitIDs` (and loads it, but for the collapsible banner); a unit id
    // listed twice throws at its second entry.
    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    // Makes the unit's view when it has none, then loads a request into it.
    void Load(int ID) override;
    // The unit has its view.
    bool IsLoaded(int ID) override;

    // Waits `delay` seconds of scaled time on the module's object (0 or less: the next frame),
    // then loads the unit.
    engine::Routine waitLoadAd(float delay, int ID);

    // ---- the view's callbacks, on the main thread
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    void OnAdLoadFailedEvent(const engine::AdError& error, const std::string& adUnitId);
    void OnAdClickedEvent(const std::string& adUnitId);
    void OnAdPaid(const engine::AdValue& adValue, const std::string& adUnitId);

protected:
    virtual bool LoadsAtInit() const { return true; }
    virtual void SetUpUnit(const std::string&) {}
    // The view a unit gets at its first load.
    virtual View MakeView(int ID, const std::string& unitId) = 0;
    // What each load asks for.
    virtual engine::AdRequest Request(const engine::BannerView&) { return {}; }
    // The view's impression and full-screen callbacks: logged.
    virtual void OnImpression(const std::string& adUnitId);
    virtual void OnFullScreenOpened(const std::string& adUnitId);
    virtual void OnFullScreenClosed(const std::string& adUnitId);
    // Starts the wait before a failed unit's retry.
    virtual void StartRetry(float delay, int ID);

    View ViewOf(const std::string& unitId) const;
    std::string FormatName() const;
    QUAV::QUAV_Data* Data() const;
    bool CheatBuild() const;
    // The bridge holds a capping interval for this format at the unit's index.
    bool HasInterval(int ID) const;
    // That interval in seconds, read through the bridge's guard: none when there is none or
    // when reading it fails (logged there), so the step that needed it is skipped.
    std::optional<float> Interval(int ID) const;
    // Event data [unit id, what, stored placement].
    void Raise(AdUnitEvent event, const std::string& unitId, std::any what = {});

private:
    void Subscribe(const View& view, const std::string& unitId);
    // The paid callback: OnAdPaid, then the revenue check.
    void OnViewPaid(const engine::AdValue& adValue, const std::string& adUnitId);
};

// The banner: stays loaded and, with a capping interval for its index, reloads that many
// seconds after every load, on screen or not; the shown flag decides what a load does with
// the view.
class AdUnitModuleBanner_Admob : public AdmobViewModule {
public:
    // The unit should be on screen; starts at BannerDefaultShow.
    std::map<std::string, bool> _isBannerCurrentlyShows;

    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override;
    void OnAdLoaded(const std::string& adUnitId) override;

protected:
    void SetUpUnit(const std::string& unitId) override;
    View MakeView(int ID, const std::string& unitId) override;
};

// The collapsible banner: loads at every show, with a new request id each time, and shows
// whatever ad arrives. It holds at most one pending retry, for the unit that failed last.
class AdUnitModuleCollapse_Admob : public AdmobViewModule {
public:
    // The pending retry wait; the next failure stops it.
    engine::RoutineHandle waitReload;

    bool IsLoaded(int) override { return true; }
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override;
    void OnAdLoaded(const std::string& adUnitId) override;

protected:
    bool LoadsAtInit() const override { return false; }
    View MakeView(int ID, const std::string& unitId) override;
    // "collapsible" = the view's place, "collapsible_request_id" = a new UUID.
    engine::AdRequest Request(const engine::BannerView& view) override;
    void OnImpression(const std::string& adUnitId) override;
    void OnFullScreenOpened(const std::string& adUnitId) override;
    void OnFullScreenClosed(const std::string& adUnitId) override;
    void StartRetry(float delay, int ID) override;
};

// The MREC (300 x 250): at a point of the screen (Custom) or at the banner's place; while shown
// it reloads on its capping interval, and each load that finds it shown opens it again.
class AdUnitModuleMrecs_Admob : public AdmobViewModule {
public:
    // The unit should be on screen; starts false.
    std::map<std::string, bool> _isBannerCurrentlyShows;

    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override;
    void OnAdLoaded(const std::string& adUnitId) override;
    // Loads a default request into the unit's view.
    void Reload(const std::string& adID);
    // Waits `delay` seconds of scaled time, then reloads the unit.
    engine::Routine waitReloadAd(float delay, std::string ID);

protected:
    void SetUpUnit(const std::string& unitId) override { _isBannerCurrentlyShows[unitId] = false; }
    View MakeView(int ID, const std::string& unitId) override;
    void OnFullScreenOpened(const std::string& adUnitId) override;
    void OnFullScreenClosed(const std::string& adUnitId) override;

private:
    // Hands a job to the queue that starts waitReloadAd for the unit after `seconds`.
    void QueueReload(const std::string& unitId, float seconds);
};

}  // namespace QUAV
