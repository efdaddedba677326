#pragma once
#include "foundation/core/SingletonBase.h"

namespace QUAV {

struct SdkSingletonPolicy {
    static constexpr const char* prefix = "[Pelmar3rdLib]";
};

// Base of the SDK's managers and of a few game hubs; its warnings carry the SDK prefix. A class
// (not an alias), so subclasses can name it both as `Singleton::X` and `Singleton<T>::X`.
template <class T>
class Singleton : public CatUtilities::SingletonBase<T, SdkSingletonPolicy> {};

}  // namespace QUAV
