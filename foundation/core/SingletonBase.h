#pragma once
#include <string>
#include <typeindex>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/SingletonRegistry.h"

namespace CatUtilities {

// A scene singleton of component type T; Policy::prefix starts its warnings. Both game and
// SDK singleton bases are this template with their own prefix.
template <class T, class Policy>
class SingletonBase : public engine::Behaviour {
public:
    // The registered instance; otherwise one found among the loaded objects; otherwise a new
    // one on an object named "Singleton_" + the type's full name.
    static T* Instant() {
        if (T* t = TryGetInstance()) return t;
        engine::Log::Warning(std::string(Policy::prefix) + "==> Singleton doesnt exist!!! <==");
        auto& reg = SingletonRegistry::Current();
        if (T* found = engine::FindObjectOfType<T>()) {
            reg.Set(typeid(T), found);
            return found;
        }
        const engine::TypeInfo& info = engine::TypeRegistry::Of<T>();
        engine::GameObject* go = engine::GameObject::Create("Singleton_" + info.fullName);
        T* made = go->AddComponent<T>();
        reg.Set(typeid(T), made);
        engine::Log::Warning(std::string(Policy::prefix) + "==> Auto create " + info.shortName + " !!! <==");
        return made;
    }

    // The registered live instance, or null; never looks further and never creates. For
    // destroy paths and optional users.
    static T* TryGetInstance() {
        engine::Engine* eng = engine::Engine::TryCurrent();
        if (!eng) return nullptr;
        auto* reg = eng->FindModule<SingletonRegistry>();
        return reg ? static_cast<T*>(reg->Get(typeid(T))) : nullptr;
    }
    static bool HasInstance() { return TryGetInstance() != nullptr; }

    // Runs when the engine creates the component: registers it, or destroys the object of a
    // second instance (at the end of the frame). Overrides call this first
    // (`Singleton::OnCreated()`).
    virtual void OnCreated() {
        auto& reg = SingletonRegistry::Current();
        T* current = static_cast<T*>(reg.Get(typeid(T)));
        if (current && current->gameObject() != gameObject()) {
            engine::Object::Destroy(gameObject());
            return;
        }
        reg.Set(typeid(T), gameObject()->template GetComponent<T>());
    }

    void Awake() final { OnCreated(); }
};

}  // namespace CatUtilities
