/*
 * Plays particle effects from per-template pools that grow on demand. A call by type is resolved
 * through the shortcut table to a template, and a call by template finds its pool or builds one
 * under Root. The pool then steps its cursor to the next copy, places it and plays it. Nothing is
 * handed back: a copy is free again as soon as it stops playing. The pools, shortcuts and root are
 * all held in the engine's ParticlePoolState module.
 */
#include "foundation/pools/ParticlePool.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/pools/PoolControler.h"

ParticlePool::Pool::Pool(engine::ParticleSystem* prefab_, int qty, engine::Transform* parent)
    : m_sRoot(parent), prefab(prefab_) {
    // A quantity of zero or less, or a template that is gone, leaves the pool empty; Play then
    // tries to make the first copy.
    for (int i = 0; i < qty; ++i)
        if (engine::ParticleSystem* c = MakeCopy()) inactive.emplace_back(c);
}

engine::ParticleSystem* ParticlePool::Pool::MakeCopy() {
    engine::ParticleSystem* src = prefab.Get();
    if (!src) return nullptr;
    engine::ParticleSystem* copy = engine::GameObject::Instantiate<engine::ParticleSystem>(src, m_sRoot.Get());
    // Play judges a copy by isPlaying, so a fresh one must be stopped to count as free.
    if (copy) copy->Stop();
    return copy;
}

void ParticlePool::Pool::Play(const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::ParticleSystem* chosen = nullptr;
    if (inactive.empty()) {
        // An empty pool grows instead of dividing by zero.
        chosen = MakeCopy();
        if (!chosen) return;
        inactive.emplace_back(chosen);
        index = 0;
    } else {
        // The cursor moves before it is used: a new pool of three plays copies 1, 2, 0 and then 1
        // again.
        index = (index + 1) % static_cast<int>(inactive.size());
        chosen = inactive[static_cast<size_t>(index)].Get();
        // The list holds playing copies as well as stopped ones, despite its name, so the state
        // has to be asked of the copy itself.
        if (!chosen || chosen->isPlaying()) {
            engine::ParticleSystem* fresh = MakeCopy();
            if (!fresh) return;
            if (!chosen) inactive[static_cast<size_t>(index)] = fresh;  // a destroyed copy is replaced
            else inactive.insert(inactive.begin() + index, engine::Ref<engine::ParticleSystem>(fresh));
            chosen = fresh;
        }
    }
    // Placed before playing, so that the effect starts at the requested position.
    chosen->transform()->SetPositionAndRotation(position, rotation);
    chosen->Play();
}

void ParticlePool::Pool::Release() {
    // The list is emptied before anything is destroyed, so code run by the destruction finds an
    // empty pool and no half-destroyed entries.
    auto copies = std::move(inactive);
    inactive.clear();
    index = 0;
    for (auto& r : copies)
        if (engine::ParticleSystem* c = r.Get()) engine::Object::DestroyImmediate(c->gameObject());
}

void ParticlePool::Init(engine::ParticleSystem* prefab, int qty, engine::Transform* parent) {
    if (!prefab) return;
    auto& pools = ParticlePoolState::Current().pools;
    // The first pool of a template wins; a later call with another quantity or parent changes
    // nothing.
    if (pools.count(prefab->GetInstanceID())) return;
    pools[prefab->GetInstanceID()] = std::make_unique<Pool>(prefab, qty, parent);
}

void ParticlePool::Preload(engine::ParticleSystem* prefab, int qty, engine::Transform* parent) {
    Init(prefab, qty, parent);
}

ParticlePool::Pool* ParticlePool::GetPool(const engine::ParticleSystem* prefab) {
    if (!prefab) return nullptr;
    auto& pools = ParticlePoolState::Current().pools;
    auto it = pools.find(prefab->GetInstanceID());
    return it == pools.end() ? nullptr : it->second.get();
}

void ParticlePool::Play(engine::ParticleSystem* prefab, const engine::Vector3& position,
                        const engine::Quaternion& rotation) {
    if (!prefab) return;
    if (!GetPool(prefab)) {
        // The holder is made only for a template without a pool, so its copies are grouped under
        // one object and later calls reuse them.
        engine::GameObject* holder = engine::GameObject::Create("VFX_" + prefab->gameObject()->name());
        holder->transform()->SetParent(Root());
        Init(prefab, 10, holder->transform());
    }
    if (Pool* pool = GetPool(prefab)) pool->Play(position, rotation);
}

void ParticlePool::Play(ParticleType particleType, const engine::Vector3& position, const engine::Quaternion& rotation) {
    auto& shortcuts = ParticlePoolState::Current().shortcuts;
    auto it = shortcuts.find(particleType);
    // An unregistered type and a registered system that has since been destroyed are treated
    // alike.
    if (it == shortcuts.end() || !it->second) {
        engine::Log::Error("ParticlePool: no particle system registered for shortcut {}", static_cast<int>(particleType));
        return;
    }
    Play(it->second.Get(), position, rotation);
}

void ParticlePool::Shortcut(ParticleType particleType, engine::ParticleSystem* particleSystem) {
    auto& shortcuts = ParticlePoolState::Current().shortcuts;
    if (shortcuts.count(particleType)) {
        engine::Log::Error("ParticlePool: shortcut {} is already registered", static_cast<int>(particleType));
        return;
    }
    shortcuts[particleType] = particleSystem;
}

void ParticlePool::Release(engine::ParticleSystem* prefab) {
    if (!prefab) return;
    auto& pools = ParticlePoolState::Current().pools;
    auto it = pools.find(prefab->GetInstanceID());
    if (it == pools.end()) {
        engine::Object::DestroyImmediate(prefab->gameObject());
        return;
    }
    // Taken out of the map before its copies are destroyed, so a lookup during the destruction no
    // longer finds this pool. The explicit Release is needed because dropping the Pool object
    // alone would leave its copies in the scene.
    auto pool = std::move(it->second);
    pools.erase(it);
    pool->Release();
}

engine::Transform* ParticlePool::Root() {
    auto& state = ParticlePoolState::Current();
    // The root is cached, but the Ref turns null once its object is destroyed, and the next call
    // then searches or creates again.
    if (!state.root) {
        if (auto* controler = engine::FindObjectOfType<PoolControler>()) state.root = controler->transform();
        else state.root = engine::GameObject::Create("ParticlePool")->transform();
    }
    return state.root.Get();
}
