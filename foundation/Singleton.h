#pragma once
#include "foundation/SingletonBase.h"

namespace CatUtilities {

struct GameSingletonPolicy {
    static constexpr const char* prefix = "";
};

// Base of the game's managers.
template <class T>
using Singleton = SingletonBase<T, GameSingletonPolicy>;

}  // namespace CatUtilities
