#pragma once
#include <string>

#include "sdk/ListAdUnitData.h"
#include "sdk/OrderedMap.h"
#include "sdk/SdkEnums.h"
#include "sdk/WelmEventCallback.h"

namespace QUAV {

// The SDK's named ordered maps.
class DictionAdUnit : public OrderedMap<AD_TYPE, ListAdUnitData> {};
class DictFirebaseRemote : public OrderedMap<std::string, std::string> {};
class DictRemoteData : public OrderedMap<std::string, std::string> {};
class DictUnitCallback : public OrderedMap<AD_TYPE, WelmEventCallback> {};

}  // namespace QUAV
