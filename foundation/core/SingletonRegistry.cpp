/*
 * Maps a type to its registered component through engine references, so lookups go through
 * Ref::Get.
 */
#include "foundation/core/SingletonRegistry.h"

namespace CatUtilities {

engine::Component* SingletonRegistry::Get(std::type_index type) const {
    auto it = instances_.find(type);
    return it == instances_.end() ? nullptr : it->second.Get();
}

void SingletonRegistry::Set(std::type_index type, engine::Component* instance) {
    // A later instance replaces the earlier one; null removes the entry.
    if (instance) instances_[type] = engine::Ref<engine::Component>(instance);
    else instances_.erase(type);
}

SingletonRegistry& SingletonRegistry::Current() { return engine::Engine::Current().Module<SingletonRegistry>(); }

}  // namespace CatUtilities
