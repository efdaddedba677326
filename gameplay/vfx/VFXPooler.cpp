/*
 * Builds queues of inactive effect copies, one per tag, and hands them out in rotation. Init fills
 * poolDictionary over several frames and sets prepared_ last; the public spawn calls all end in
 * Spawn, which refuses until then. A copy goes back to the end of its queue as it is handed out,
 * so callers return nothing and may see it moved and replayed later.
 */
#include "gameplay/vfx/VFXPooler.h"

#include "engine/async/Waits.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_TYPE(VFXPooler, engine::Behaviour, "VFXPooler");

void VFXPool::VisitFields(engine::FieldVisitor& v) {
    v.Field("itemDescription", itemDescription);
    v.Field("tag", tag);
    v.Field("prefab", prefab);
    v.Field("size", size);
}

engine::Task<void> VFXPooler::Init() {
    poolDictionary.emplace();
    for (size_t i = 0; i < pools.size(); ++i) {
        const VFXPool& pool = pools[i];
        engine::GameObject* prefab = pool.prefab.Get();
        if (!prefab) {
            // The tag gets no entry, so spawning it later warns and returns null.
            engine::Log::Error("No prefab for VFX: " + engine::EnumName(pool.tag));
            continue;
        }
        std::deque<engine::Ref<engine::GameObject>> queue;
        for (int n = 0; n < pool.size; ++n) {
            engine::GameObject* copy = engine::GameObject::Instantiate(prefab, transform());
            copy->SetActive(false);
            queue.emplace_back(copy);
        }
        if (poolDictionary->count(pool.tag)) {
            // A repeated tag ends the preparation; what was built so far stays.
            engine::Log::Error("VFXPooler: tag " + engine::EnumName(pool.tag) + " appears twice in the pools");
            break;
        }
        poolDictionary->emplace(pool.tag, std::move(queue));
        // Waiting after each pool spreads the copying: three valid pools are built over three
        // frames.
        co_await engine::NextFrame();
    }
    // Reached after a repeated tag too, so the pools built before it can be used.
    prepared_ = true;
}

engine::GameObject* VFXPooler::spawnFromPool(VFXType tag, const engine::Vector3& position) {
    return Spawn(tag, position, nullptr);
}

engine::GameObject* VFXPooler::spawnFromPool(VFXType tag, const engine::Vector3& position,
                                             const engine::Quaternion& rotation) {
    return Spawn(tag, position, &rotation);
}

engine::GameObject* VFXPooler::spawnFromPoolWithRotation(VFXType tag, const engine::Vector3& position,
                                                         const engine::Quaternion& rotation) {
    return Spawn(tag, position, &rotation);
}

engine::GameObject* VFXPooler::Spawn(VFXType tag, const engine::Vector3& position, const engine::Quaternion* rotation) {
    if (!prepared_ || !poolDictionary) {
        engine::Log::Error("VFXPooler not init yet");
        return nullptr;
    }
    auto it = poolDictionary->find(tag);
    if (it == poolDictionary->end()) {
        engine::Log::Warning("Tag " + engine::EnumName(tag) + " not exist in dictionary");
        return nullptr;
    }
    auto& queue = it->second;
    // Copies destroyed by someone else drop out of the turn.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    // Happens for a size of 0 or when every copy was destroyed; unlike the cases above, nothing is
    // logged.
    if (queue.empty()) return nullptr;
    engine::Ref<engine::GameObject> ref = queue.front();
    queue.pop_front();
    engine::GameObject* go = ref.Get();
    go->SetActive(true);
    go->transform()->SetPosition(position);
    // Without a rotation the copy keeps the one it had, which may come from an earlier caller.
    if (rotation) go->transform()->SetRotation(*rotation);
    for (engine::ParticleSystem* ps : engine::ParticleSystem::OnObjectAndActiveChildren(go)) ps->Play();
    // With two copies A and B, three spawns give A, B, A, even if A is still playing.
    queue.push_back(ref);
    return go;
}

void VFXPooler::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("pools", pools);
}
