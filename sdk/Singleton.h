#pragma once
#include "foundation/SingletonBase.h"

namespace QUAV {

struct SdkSingletonPolicy {
    static constexpr const char* prefix = "[Pelmar3rdLib]";
};

// Base of the SDK's managers and of a few game hubs; its warnings carry the SDK prefix.
template <class T>
using Singleton = CatUtilities::SingletonBase<T, SdkSingletonPolicy>;

}  // namespace QUAV
