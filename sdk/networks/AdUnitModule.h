#pragma once
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/SdkEnums.h"

namespace QUAV {

class Init_;
struct AdUnitData;

// What a show callback receives: (unit index, state).
using AdShowCallback = std::function<void(int, AdUnitState)>;

// An operation a class does not support.
class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
};

// The retry wait after failed loads of one unit: 2^min(6, n) seconds for n failures in a row;
// a successful load starts the series again.
class LoadRetryBackoff {
public:
    static float DelaySeconds(int failures);
    // Counts one more failure in `attempts` (a module's count of the unit); the wait before its retry.
    static float Next(float& attempts) { return DelaySeconds(static_cast<int>(attempts += 1.f)); }
    // Counts one more failure of `unitId`; the wait before its retry.
    float Failed(const std::string& unitId);
    void Loaded(const std::string& unitId) { failures_.erase(unitId); }
    int Failures(const std::string& unitId) const;

private:
    std::map<std::string, int> failures_;
};

}  // namespace QUAV

// The base of every ad-unit module: one network's units of one format, on an object of its
// own under its initialiser's object. A unit index is the unit's position in the format's
// whole list of the configuration (every network).
class AdUnitModule : public engine::Behaviour {
public:
    QUAV::AD_TYPE adFomart() const { return _adFomart; }
    // Every unit id of the format in configuration order, read afresh from the asset.
    std::vector<std::string> _unitIDs() const;
    bool IsUnitShowed() const { return _isUnitShowed; }
    QUAV::Init_* moduleSDK() const { return _moduleSDK.Get(); }
    // "none" until the first accepted show, then that show's placement (null when it had none).
    const std::optional<std::string>& placement() const { return _placement; }

    // Base part: stores the initialiser and the format, logs; subclasses set up `unitIDs` (the
    // ids of the units this module serves).
    virtual AdUnitModule* Init(QUAV::Init_* ModuleSDK, QUAV::AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs);
    virtual void Load(int ID) = 0;
    virtual bool IsLoaded(int ID) = 0;
    // Base part: the show check. False when refused (the None answer is queued); subclasses
    // show the ad only when it accepted.
    virtual bool Show(int ID, QUAV::AdShowCallback callback, const std::string& placement);
    virtual void Hide(int ID) = 0;

protected:
    // The unit id at `ID` of the format's whole list; empty when there is none.
    std::string UnitIdAt(int ID) const;
    // The unit's index in the format's whole list, -1 when it is not there.
    int IndexOf(const std::string& unitId) const;
    // The configuration entry of the unit at `ID`, or null.
    const QUAV::AdUnitData* UnitData(int ID) const;
    // The unit exists and belongs to this module's network (the simulated network takes any).
    bool CheckID(int ID);
    // The stored show callback with (id, state); a throwing callback is logged.
    void InvokeCallback(int id, QUAV::AdUnitState adUnitState);
    // Hands callback(ID, None) to the job queue, when a callback is given.
    static void QueueNone(int ID, const QUAV::AdShowCallback& callback);
    // The network of the module's initialiser.
    QUAV::AD_NETWORK network() const;

    QUAV::AD_TYPE _adFomart = QUAV::AD_TYPE::Aoa;
    engine::Ref<QUAV::Init_> _moduleSDK;
    bool _isUnitShowed = false;
    QUAV::AdShowCallback _unitCallback;
    std::optional<std::string> _placement = std::string("none");
};
