#pragma once
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace CatUtilities {

// The registered instance of every singleton type, per engine, so each fresh engine starts empty.
class SingletonRegistry final : public engine::EngineModule {
public:
    explicit SingletonRegistry(engine::Engine&) {}

    // The live registered component of `type`, or null.
    engine::Component* Get(std::type_index type) const;
    void Set(std::type_index type, engine::Component* instance);

    static SingletonRegistry& Current();

private:
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> instances_;
};

}  // namespace CatUtilities
