#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/pools/PrepareObj.h"
#include "foundation/pools/RecycleObject.h"

// The recycle pool, keyed by the template's name: free copies are reused first in, first out.
class PoolObjects : public engine::Behaviour {
public:
    std::vector<PrepareObj> PrepareObjs;
    std::map<std::string, engine::Ref<RecycleObject>> prefabPool;
    std::map<std::string, std::deque<engine::Ref<RecycleObject>>> instantiatedObjects;

    // Registers a new template, takes a copy, puts it under `parent` (keeping its world
    // position), activates it, zeroes its local position and runs OnSpawn. Null when no copy
    // can be had.
    RecycleObject* SpawnObject(RecycleObject* prefab, engine::Transform* parent);
    RecycleObject* SpawnObject(RecycleObject* prefab, const engine::Vector3& position);
    RecycleObject* SpawnObject(RecycleObject* prefab, const engine::Vector3& position,
                               const engine::Quaternion& rotation);
    template <class T>
    T* SpawnObject(RecycleObject* prefab, engine::Transform* parent) {
        RecycleObject* o = SpawnObject(prefab, parent);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // `parent` is not used.
    template <class T>
    T* SpawnObject(RecycleObject* prefab, const engine::Vector3& position, engine::Transform* parent) {
        (void)parent;
        RecycleObject* o = SpawnObject(prefab, position);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The oldest free copy of that name, else a new copy of the registered template; null
    // when no template of that name is registered.
    RecycleObject* GetNewObject(const std::string& prefabName);
    bool HasPrefabInPool(const std::string& name) const;
    void AddToPool(RecycleObject* newObject);
    RecycleObject* GetPrefab(const std::string& prefabName) const;
    // Puts a copy back: queued under its original name, deactivated, moved under this object.
    void DestroyObject(RecycleObject* obj);

    // Prewarm: makes every listed copy first, then recycles them all, so each waits in the queue.
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    RecycleObject* Take(RecycleObject* prefab);
};
