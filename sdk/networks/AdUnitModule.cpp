/*
 * Holds what ad-unit modules share: finding units by index in the configuration, checking a show
 * request and passing states to the caller's callback. Init must come first, since each lookup
 * goes through the stored initialiser and format; before it the lists are empty and shows are
 * refused. An accepted Show stores the callback and placement, which subclasses use later through
 * InvokeCallback. LoadRetryBackoff supplies the waiting times between failed loads.
 */
#include "sdk/networks/AdUnitModule.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/QUAV_Data.h"
#include "sdk/WelmEventCallback.h"
#include "sdk/networks/Init_.h"

ENGINE_REGISTER_TYPE(AdUnitModule, engine::Behaviour, "AdUnitModule");

using engine::Log;
using QUAV::CONSTANT;

namespace QUAV {

float LoadRetryBackoff::DelaySeconds(int failures) {
    // The clamp bounds the shift: 3 failures give 8 seconds, and 6 or more give 64. Zero or a
    // negative count gives 1.
    const int n = std::clamp(failures, 0, 6);
    return static_cast<float>(1 << n);
}

// A unit not seen before starts at 0, so its first failure counts as 1 and waits 2 seconds.
float LoadRetryBackoff::Failed(const std::string& unitId) { return DelaySeconds(++failures_[unitId]); }

int LoadRetryBackoff::Failures(const std::string& unitId) const {
    // Uses find so that asking about an unknown unit does not add an entry.
    auto it = failures_.find(unitId);
    return it == failures_.end() ? 0 : it->second;
}

}  // namespace QUAV

std::vector<std::string> AdUnitModule::_unitIDs() const {
    QUAV::Init_* sdk = _moduleSDK.Get();
    if (!sdk || !sdk->QUAV_Data()) return {};
    return sdk->QUAV_Data()->getAdUnitIds(_adFomart);
}

std::string AdUnitModule::UnitIdAt(int ID) const {
    const std::vector<std::string> ids = _unitIDs();
    return ID >= 0 && ID < static_cast<int>(ids.size()) ? ids[ID] : std::string();
}

// When an id is listed twice, the first position wins.
int AdUnitModule::IndexOf(const std::string& unitId) const {
    const std::vector<std::string> ids = _unitIDs();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == unitId) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the configuration's own list, so use it at once and do not keep it while
// that list may change.
const QUAV::AdUnitData* AdUnitModule::UnitData(int ID) const {
    QUAV::Init_* sdk = _moduleSDK.Get();
    QUAV::QUAV_Data* data = sdk ? sdk->QUAV_Data() : nullptr;
    const QUAV::ListAdUnitData* list = data ? data->adUnits.Find(_adFomart) : nullptr;
    if (!list || ID < 0 || ID >= static_cast<int>(list->AdUnitDatas.size())) return nullptr;
    return &list->AdUnitDatas[ID];
}

QUAV::AD_NETWORK AdUnitModule::network() const {
    QUAV::Init_* sdk = _moduleSDK.Get();
    return sdk ? sdk->adNetWork() : QUAV::AD_NETWORK::Base;
}

AdUnitModule* AdUnitModule::Init(QUAV::Init_* ModuleSDK, QUAV::AD_TYPE aD_TYPE, const std::vector<std::string>&) {
    _moduleSDK = ModuleSDK;
    _adFomart = aD_TYPE;
    Log::Info("{}Module {}->{} start init!", CONSTANT::Prefix, engine::EnumName(network()), engine::EnumName(aD_TYPE));
    return this;
}

bool AdUnitModule::CheckID(int ID) {
    const std::vector<std::string> ids = _unitIDs();
    if (ID < 0 || ID >= static_cast<int>(ids.size())) return false;
    // An id in the list proves that _unitIDs found both the initialiser and its data, so neither
    // is checked again.
    const QUAV::AD_NETWORK unitNet = _moduleSDK->QUAV_Data()->getAdNetOfID(_adFomart, ids[ID]);
    const QUAV::AD_NETWORK mine = network();
    if (mine == QUAV::AD_NETWORK::Base || unitNet == mine) return true;
    Log::Error("{}==>wrong ad net {} - but current is {}", CONSTANT::Prefix, engine::EnumName(unitNet),
               engine::EnumName(mine));
    return false;
}

// The answer comes from a queued job with its own copy of the callback, so the caller is not
// called back from inside its own Show.
void AdUnitModule::QueueNone(int ID, const QUAV::AdShowCallback& callback) {
    if (!callback) return;
    QUAV::MainThreadJobQueue::wkr()->AddJob([callback, ID] { callback(ID, QUAV::AdUnitState::None); });
}

bool AdUnitModule::Show(int ID, QUAV::AdShowCallback callback, const std::string& placement) {
    if (!CheckID(ID)) {
        QueueNone(ID, callback);
        return false;
    }
    Log::Info("{} ==> {}_{} call show! object {}", CONSTANT::Prefix, engine::EnumName(_adFomart),
              engine::EnumName(network()), engine::TypeRegistry::Of(typeid(*this)).fullName);
    // Banners skip the load check; other formats are refused until IsLoaded, which the subclass
    // answers, says yes.
    if (_adFomart != QUAV::AD_TYPE::Banner && !IsLoaded(ID)) {
        Log::Info("{} ==> {} not loaded yet!", CONSTANT::Prefix, engine::EnumName(_adFomart));
        QueueNone(ID, callback);
        return false;
    }
    // Stored only after both checks, so a refused show leaves the callback and placement of the
    // earlier one in place.
    _unitCallback = std::move(callback);
    _placement = QUAV::GivenPlacement(placement);
    return true;
}

// Exceptions stop here, so the caller's next steps, such as reloading after a closed ad, still
// run.
void AdUnitModule::InvokeCallback(int id, QUAV::AdUnitState adUnitState) {
    if (!_unitCallback) return;
    auto callback = _unitCallback;  // the callback may replace the stored one
    try {
        callback(id, adUnitState);
    } catch (const std::exception& e) {
        Log::Error("{}==> Callback {} - {} error: {}", CONSTANT::Prefix, engine::EnumName(adUnitState),
                   engine::EnumName(_adFomart), e.what());
    } catch (...) {
        Log::Error("{}==> Callback {} - {} error: unknown exception", CONSTANT::Prefix, engine::EnumName(adUnitState),
                   engine::EnumName(_adFomart));
    }
}
