#pragma once
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "foundation/pools/GameUnit.h"
#include "foundation/pools/PoolType.h"

// The world pool: one pool per PoolType, with templates registered by Preload or found among
// the resources under "Pool". Its registries belong to the current engine.
class SimplePool {
public:
    // One pool: a first-in first-out queue of inactive objects and, when collecting, the list
    // of objects handed out.
    class Pool {
    public:
        Pool(GameUnit* prefab, int capacity, engine::Transform* root, bool collect);

        bool IsCollect() const { return m_collect; }
        // The live objects handed out, in spawn order.
        std::vector<GameUnit*> Active() const;
        // Inactive plus active (active ones are counted by collecting pools only).
        int Count() const;
        engine::Transform* Root() const { return m_sRoot.Get(); }

        // An inactive object that still exists, else a new copy of the template; activated.
        GameUnit* Spawn();
        void Despawn(GameUnit* obj);
        // Destroys every inactive object at once.
        void Release();
        // Gives back every active object.
        void Collect();

    private:
        engine::Ref<GameUnit> m_prefab;
        engine::Ref<engine::Transform> m_sRoot;
        bool m_collect = false;
        std::deque<engine::Ref<GameUnit>> m_inactive;
        std::vector<engine::Ref<GameUnit>> m_active;
    };

    static void Preload(GameUnit* prefab, int qty, engine::Transform* parent, bool collect);
    static void InitPool(GameUnit* prefab, int qty, engine::Transform* parent, bool collect);
    static bool IsHasPool(const GameUnit* obj);
    // Null when there is none.
    static Pool* GetPool(const GameUnit* obj);
    // The template of the type, loading the "Pool" resources when none is registered. A type
    // without a template logs an error and gives null.
    static GameUnit* GetPrefabByType(PoolType poolType);

    // Null when `obj` is null or its template is gone.
    static GameUnit* Spawn(GameUnit* obj);
    static GameUnit* Spawn(GameUnit* obj, const engine::Vector3& position, const engine::Quaternion& rotation);

    // A copy that is no T goes back to its pool with a logged error, and the caller gets null.
    template <class T>
    static T* Spawn(GameUnit* obj) { return As<T>(Spawn(obj)); }
    template <class T>
    static T* Spawn(PoolType poolType) { return Spawn<T>(GetPrefabByType(poolType)); }
    template <class T>
    static T* Spawn(GameUnit* obj, const engine::Vector3& position, const engine::Quaternion& rotation) {
        return As<T>(Spawn(obj, position, rotation));
    }
    template <class T>
    static T* Spawn(PoolType poolType, const engine::Vector3& position, const engine::Quaternion& rotation) {
        return Spawn<T>(GetPrefabByType(poolType), position, rotation);
    }
    // Under `parent` with that local pose and a local scale of 1; it goes back under its pool's
    // root when given back.
    template <class T>
    static T* Spawn(GameUnit* obj, const engine::Vector3& localPoint, const engine::Quaternion& localRot,
                    engine::Transform* parent) {
        return As<T>(SpawnUnder(obj, localPoint, localRot, parent));
    }
    template <class T>
    static T* Spawn(PoolType poolType, const engine::Vector3& localPoint, const engine::Quaternion& localRot,
                    engine::Transform* parent) {
        return Spawn<T>(GetPrefabByType(poolType), localPoint, localRot, parent);
    }
    // As above, with the template's own local position and rotation.
    template <class T>
    static T* Spawn(GameUnit* obj, engine::Transform* parent) {
        if (!obj) return nullptr;
        return Spawn<T>(obj, obj->transform()->localPosition(), obj->transform()->localRotation(), parent);
    }
    template <class T>
    static T* Spawn(PoolType poolType, engine::Transform* parent) {
        return Spawn<T>(GetPrefabByType(poolType), parent);
    }

    // An inactive object: nothing. With a pool for its type the pool takes it back; without
    // one the object is destroyed.
    static void Despawn(GameUnit* obj);

    template <class T>
    static T* As(GameUnit* unit) {
        if (!unit) return nullptr;
        if (T* t = dynamic_cast<T*>(unit)) return t;
        engine::Log::Error("SimplePool: the spawned '{}' is no {}; it goes back to its pool", unit->gameObject()->name(),
                           engine::TypeRegistry::Of<T>().shortName);
        Despawn(unit);
        return nullptr;
    }

    static std::vector<GameUnit*> GetAllUnitIsActive(const GameUnit* obj);
    static std::vector<GameUnit*> GetAllUnitIsActive(PoolType poolType);
    static void Release(const GameUnit* obj);
    static void Release(PoolType poolType);
    static void ReleaseAll();
    static void Collect(const GameUnit* obj);
    static void Collect(PoolType poolType);
    static void CollectAll();

    // Parent of pools made on demand: the scene's PoolControler, else a new object "Pool".
    static engine::Transform* Root();

private:
    static GameUnit* SpawnUnder(GameUnit* obj, const engine::Vector3& localPoint, const engine::Quaternion& localRot,
                                engine::Transform* parent);
    static Pool* FindPool(PoolType type);
};

// The registries of one engine.
class SimplePoolState final : public engine::EngineModule {
public:
    explicit SimplePoolState(engine::Engine&) {}
    static SimplePoolState& Current() { return engine::Engine::Current().Module<SimplePoolState>(); }

    std::map<PoolType, engine::Ref<GameUnit>> poolTypes;
    std::map<PoolType, std::unique_ptr<SimplePool::Pool>> poolInstance;
    std::set<uint64_t> memberInParent;  // instance ids of objects spawned under a foreign parent
    engine::Ref<engine::Transform> root;
};
