/*
 * Sets up the simulated network within InitSDK itself, with no callback to wait for. It runs the
 * base class's loop over the formats, but its own checkUnitInit builds each module directly
 * instead of queuing a job.
 */
#include "sdk/networks/Init_Base.h"

#include "engine/core/Log.h"
#include "sdk/QUAV_Data.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(Init_Base, Init_, "QUAV.Init_Base");

using engine::EnumName;
using engine::Log;

Init_* Init_Base::InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks) {
    _adNetWork = AD_NETWORK::Base;
    Init_::InitSDK(data, callbacks);
    onSDKInitDone();
    return this;
}

bool Init_Base::Serves(AD_TYPE format, AD_NETWORK network) {
    // HasModuleClass also answers false for an ambiguous name, so those units are served here too.
    return network == AD_NETWORK::Base || !HasModuleClass(format, network);
}

void Init_Base::checkUnitInit(AD_TYPE format) {
    // onSDKInitDone sets the flag again after the last format, so it stays false during the loop.
    _isInitDone.store(false);
    // A format that already has its module keeps it when set-up runs again.
    if (ModuleOf(format)) return;
    const ListAdUnitData* list = _QUAV_Data->adUnits.Find(format);
    if (!list) return;
    std::vector<std::string> ids;
    for (const AdUnitData& unit : list->AdUnitDatas)
        if (Serves(format, unit.network)) ids.push_back(unit.UnitId);
    if (ids.empty()) return;
    const std::string className = ModuleClassName(format, AD_NETWORK::Base);
    const engine::TypeInfo* cls = nullptr;
    try {
        cls = FindModuleClass(format, AD_NETWORK::Base);
    } catch (const engine::AmbiguousTypeName& e) {
        Log::Error(e.what());
        return;
    }
    if (!cls || !cls->factory) {
        Log::Error("Unit {} not implement yet! Consider create class {}", EnumName(format), className);
        return;
    }
    CreateModule(*cls, format, ids);
}

}  // namespace QUAV
