#pragma once
#include <optional>
#include <string>

#include "engine/core/Object.h"

#include "sdk/ListAdUnitData.h"
#include "sdk/OrderedMap.h"
#include "sdk/SdkEnums.h"
#include "sdk/WelmEventCallback.h"

class AdUnitModule;

namespace QUAV::Ad::Native {
class AdNativeObject_UI;
}

namespace QUAV {

class Init_;

// A moment of the device's local wall clock, in seconds (sub-second precision), as the capping
// clocks keep it.
struct LocalDateTime {
    double seconds = 0.0;
    // Now, by the engine's wall clock (Engine::clock(), local time).
    static LocalDateTime Now();
    double SecondsSince(const LocalDateTime& earlier) const { return seconds - earlier.seconds; }
    bool operator==(const LocalDateTime&) const = default;
};

// The SDK's named ordered maps.
class DictionAdUnit : public OrderedMap<AD_TYPE, ListAdUnitData> {};
class DictFirebaseRemote : public OrderedMap<std::string, std::string> {};
class DictRemoteData : public OrderedMap<std::string, std::string> {};
class DictUnitCallback : public OrderedMap<AD_TYPE, WelmEventCallback> {};
// One network's module of each format.
class DictUnitModule : public OrderedMap<AD_TYPE, engine::Ref<::AdUnitModule>> {};
// The registered initialiser of each network.
class DictAdInitModule : public OrderedMap<AD_NETWORK, engine::Ref<Init_>> {};
// The native views: unit index -> view.
class DictNativeObject : public OrderedMap<int, engine::Ref<Ad::Native::AdNativeObject_UI>> {};
// The capping clocks: per format, per unit index; unset means free.
class DictCappingTime : public OrderedMap<AD_TYPE, OrderedMap<int, std::optional<LocalDateTime>>> {};

}  // namespace QUAV
