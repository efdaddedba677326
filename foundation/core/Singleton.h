#pragma once
#include "foundation/core/SingletonBase.h"

namespace CatUtilities {

struct GameSingletonPolicy {
    static constexpr const char* prefix = "";
};

// Base of the game's managers. A class (not an alias), so subclasses can name it both as
// `Singleton::OnCreated()` and `Singleton<T>::OnCreated()`.
template <class T>
class Singleton : public SingletonBase<T, GameSingletonPolicy> {};

}  // namespace CatUtilities
