/*
 * Lends out copies of RecycleObject templates and takes them back, with both maps keyed by the
 * template's name. SpawnObject registers an unknown template through Take, gets a free or new copy
 * from GetNewObject, activates and places it, then runs OnSpawn. RecycleObject::Recycle later
 * hands the copy to DestroyObject, which queues it for the next spawn. Two templates with the same
 * name share one entry, so the one registered first supplies the copies.
 */
#include "foundation/pools/PoolObjects.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PoolObjects, engine::Behaviour, "PoolObjects");

namespace {
std::string KeyOf(const RecycleObject* o) { return o->gameObject()->name(); }
}  // namespace

RecycleObject* PoolObjects::Take(RecycleObject* prefab) {
    if (!prefab) return nullptr;
    const std::string name = KeyOf(prefab);
    if (!HasPrefabInPool(name)) AddToPool(prefab);
    return GetNewObject(name);
}

RecycleObject* PoolObjects::SpawnObject(RecycleObject* prefab, engine::Transform* parent) {
    RecycleObject* copy = Take(prefab);
    if (!copy) return nullptr;
    // Activation can run hooks that destroy the copy, so a reference that notices this is checked
    // before the raw pointer is used again, and once more for the result after OnSpawn.
    engine::Ref<RecycleObject> keep(copy);
    // Without a parent, a reused copy stays under this pool's transform, where DestroyObject put
    // it, and the zeroed local position is relative to that.
    if (parent) copy->transform()->SetParent(parent, true);
    copy->gameObject()->SetActive(true);
    if (!keep) return nullptr;
    copy->transform()->SetLocalPosition(engine::Vector3::zero());
    copy->OnSpawn();
    return keep.Get();
}

RecycleObject* PoolObjects::SpawnObject(RecycleObject* prefab, const engine::Vector3& position) {
    RecycleObject* copy = Take(prefab);
    if (!copy) return nullptr;
    engine::Ref<RecycleObject> keep(copy);
    copy->gameObject()->SetActive(true);
    if (!keep) return nullptr;
    copy->transform()->SetPosition(position);
    copy->OnSpawn();
    return keep.Get();
}

RecycleObject* PoolObjects::SpawnObject(RecycleObject* prefab, const engine::Vector3& position,
                                        const engine::Quaternion& rotation) {
    RecycleObject* copy = Take(prefab);
    if (!copy) return nullptr;
    engine::Ref<RecycleObject> keep(copy);
    copy->gameObject()->SetActive(true);
    if (!keep) return nullptr;
    copy->transform()->SetPositionAndRotation(position, rotation);
    copy->OnSpawn();
    return keep.Get();
}

RecycleObject* PoolObjects::GetNewObject(const std::string& prefabName) {
    auto q = instantiatedObjects.find(prefabName);
    if (q != instantiatedObjects.end()) {
        while (!q->second.empty()) {
            RecycleObject* free = q->second.front().Get();  // copies destroyed while queued are dropped
            q->second.pop_front();
            if (free) return free;
        }
    }
    RecycleObject* prefab = GetPrefab(prefabName);
    if (!prefab) return nullptr;
    RecycleObject* copy = engine::GameObject::Instantiate<RecycleObject>(prefab);
    // DestroyObject files a copy by this stamped name, not by the object's own name, so the stamp
    // must equal the template's key.
    if (copy) copy->SetOriginalName(prefabName);
    return copy;
}

bool PoolObjects::HasPrefabInPool(const std::string& name) const {
    auto it = prefabPool.find(name);
    // A registered template that has since been destroyed counts as absent, which lets Take
    // register a live one under the same name.
    return it != prefabPool.end() && it->second;
}

void PoolObjects::AddToPool(RecycleObject* newObject) {
    if (newObject) prefabPool[KeyOf(newObject)] = newObject;
}

RecycleObject* PoolObjects::GetPrefab(const std::string& prefabName) const {
    auto it = prefabPool.find(prefabName);
    return it == prefabPool.end() ? nullptr : it->second.Get();
}

// The copy is queued without a search for duplicates; RecycleObject::Recycle checks isAvailabe
// before it calls this.
void PoolObjects::DestroyObject(RecycleObject* obj) {
    if (!obj) return;
    instantiatedObjects[obj->OriginalName()].emplace_back(obj);
    obj->gameObject()->SetActive(false);
    obj->transform()->SetParent(transform());
}

void PoolObjects::Start() {
    std::vector<engine::Ref<RecycleObject>> made;
    // With prepareNumber 3, recycling each copy at once would hand the same one out again and
    // leave 1 in the queue instead of 3.
    for (const PrepareObj& row : PrepareObjs)
        for (int i = 0; i < row.prepareNumber; ++i)
            if (RecycleObject* copy = SpawnObject(row.obj.Get(), static_cast<engine::Transform*>(nullptr)))
                made.emplace_back(copy);
    // Recycle finds the pool through GM, so the hub must be registered with its pool by now, or
    // the copies are destroyed.
    for (auto& r : made)
        if (RecycleObject* copy = r.Get()) copy->Recycle();
}

void PoolObjects::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("PrepareObjs", PrepareObjs);
}
