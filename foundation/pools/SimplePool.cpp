/*
 * Lends out and takes back world objects through one pool per PoolType, held in the current
 * engine's SimplePoolState. Spawn looks up the pool by the unit's poolType, or preloads one on
 * demand, and the pool reuses its oldest inactive object before it copies the template. Despawn
 * deactivates the object and queues it again. A unit spawned under a foreign parent is noted in
 * memberInParent, so that its return also moves it back under the pool's root. Collecting pools
 * also list what is out, and Collect works from that list.
 */
#include "foundation/pools/SimplePool.h"

#include "engine/content/Resources.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "foundation/pools/PoolControler.h"

// ---- SimplePool::Pool ----

SimplePool::Pool::Pool(GameUnit* prefab, int capacity, engine::Transform* root, bool collect)
    : m_prefab(prefab), m_sRoot(root), m_collect(collect) {
    (void)capacity;  // a deque grows as needed
}

// Only collecting pools fill m_active, so for the others the result is empty even while objects
// are out.
std::vector<GameUnit*> SimplePool::Pool::Active() const {
    std::vector<GameUnit*> out;
    for (auto& r : m_active)
        if (GameUnit* u = r.Get()) out.push_back(u);
    return out;
}

int SimplePool::Pool::Count() const {
    // With 3 objects queued and 2 out, a collecting pool gives 5 and another gives 3. A destroyed
    // object still counts until its reference is dropped from the list.
    return static_cast<int>(m_inactive.size() + (m_collect ? m_active.size() : 0));
}

GameUnit* SimplePool::Pool::Spawn() {
    GameUnit* unit = nullptr;
    while (!unit && !m_inactive.empty()) {
        unit = m_inactive.front().Get();  // objects destroyed while queued are dropped
        m_inactive.pop_front();
    }
    if (!unit) {
        GameUnit* prefab = m_prefab.Get();
        if (!prefab) {
            engine::Log::Error("SimplePool: the template of the pool under '{}' is gone",
                               m_sRoot ? m_sRoot->gameObject()->name() : std::string("(no root)"));
            return nullptr;
        }
        unit = engine::GameObject::Instantiate<GameUnit>(prefab, m_sRoot.Get());
        if (!unit) return nullptr;
    }
    // The unit is listed before activation, so an enable hook that gives it back at once finds the
    // entry to erase; listing it later would show a queued unit as out.
    if (m_collect) m_active.emplace_back(unit);
    engine::Ref<GameUnit> keep(unit);
    unit->gameObject()->SetActive(true);
    return keep.Get();  // an enable hook may have destroyed it
}

void SimplePool::Pool::Despawn(GameUnit* obj) {
    if (!obj) return;
    obj->gameObject()->SetActive(false);
    m_inactive.emplace_back(obj);
    auto& members = SimplePoolState::Current().memberInParent;
    // A unit noted by SpawnUnder goes back under the pool's root and its id is forgotten; any
    // other unit keeps its current parent.
    if (members.erase(obj->gameObject()->GetInstanceID())) obj->transform()->SetParent(m_sRoot.Get());
    // This also clears out entries whose objects were destroyed while out.
    if (m_collect)
        std::erase_if(m_active, [obj](const engine::Ref<GameUnit>& r) { return !r || r.Get() == obj; });
}

void SimplePool::Pool::Release() {
    // The queue is emptied before anything is destroyed, so a destroy hook that spawns or despawns
    // cannot disturb the loop. Objects that are out stay untouched, and the pool can still make
    // new copies.
    auto queued = std::move(m_inactive);
    m_inactive.clear();
    for (auto& r : queued)
        if (GameUnit* u = r.Get()) engine::Object::DestroyImmediate(u->gameObject());
}

void SimplePool::Pool::Collect() {
    if (!m_collect) return;
    auto snapshot = m_active;  // Despawn edits the list
    for (auto& r : snapshot)
        if (GameUnit* u = r.Get()) SimplePool::Despawn(u);
}

// ---- SimplePool ----

SimplePool::Pool* SimplePool::FindPool(PoolType type) {
    auto& pools = SimplePoolState::Current().poolInstance;
    auto it = pools.find(type);
    return it == pools.end() ? nullptr : it->second.get();
}

void SimplePool::Preload(GameUnit* prefab, int qty, engine::Transform* parent, bool collect) {
    if (!prefab) {
        engine::Log::Error("{} : IS EMPTY!!!", parent ? parent->gameObject()->name() : std::string());
        return;
    }
    auto& templates = SimplePoolState::Current().poolTypes;
    auto it = templates.find(prefab->poolType);
    // A live template that is already registered stays; just a missing or destroyed one is
    // replaced.
    if (it == templates.end() || !it->second) templates[prefab->poolType] = prefab;
    InitPool(prefab, qty, parent, collect);
    // A quantity of zero or less still leaves the template registered and an empty pool ready.
    if (qty <= 0) return;
    Pool* pool = FindPool(prefab->poolType);
    if (!pool) return;
    // Spawn them all first, then give them all back, so the queue holds `qty` objects.
    std::vector<engine::Ref<GameUnit>> made;
    // Spawn drains the queue first, so amounts do not add up: with 5 queued, a quantity of 3
    // leaves 5, and a quantity of 8 reuses 5, makes 3 and leaves 8.
    for (int i = 0; i < qty; ++i)
        if (GameUnit* u = pool->Spawn()) made.emplace_back(u);
    for (auto& r : made)
        if (GameUnit* u = r.Get()) pool->Despawn(u);
}

void SimplePool::InitPool(GameUnit* prefab, int qty, engine::Transform* parent, bool collect) {
    // The first call for a type fixes its template, root and collect flag; later calls change
    // nothing.
    if (!prefab || FindPool(prefab->poolType)) return;
    SimplePoolState::Current().poolInstance[prefab->poolType] = std::make_unique<Pool>(prefab, qty, parent, collect);
}

bool SimplePool::IsHasPool(const GameUnit* obj) { return obj && FindPool(obj->poolType); }

SimplePool::Pool* SimplePool::GetPool(const GameUnit* obj) { return obj ? FindPool(obj->poolType) : nullptr; }

GameUnit* SimplePool::GetPrefabByType(PoolType poolType) {
    auto& templates = SimplePoolState::Current().poolTypes;
    auto it = templates.find(poolType);
    if (it == templates.end() || !it->second) {
        // One miss registers the templates of every type found, replacing earlier entries for
        // those types. Existing pools keep the template they were built with. If two resources
        // share a poolType, the later one in the list wins.
        for (GameUnit* t : engine::Resources::LoadAll<GameUnit>("Pool")) templates[t->poolType] = t;
        it = templates.find(poolType);
    }
    if (it == templates.end() || !it->second) {
        engine::Log::Error("SimplePool: no template of PoolType {} under the resources \"Pool\"", engine::EnumName(poolType));
        return nullptr;
    }
    return it->second.Get();
}

GameUnit* SimplePool::Spawn(GameUnit* obj) {
    if (!obj) return nullptr;
    if (!FindPool(obj->poolType)) {
        // Pools made on demand collect.
        engine::GameObject* holder = engine::GameObject::Create(obj->gameObject()->name());
        holder->transform()->SetParent(Root());
        // The single preloaded copy is the one that the Spawn below hands out, so the first
        // request makes one object, not two.
        Preload(obj, 1, holder->transform(), true);
    }
    Pool* pool = FindPool(obj->poolType);
    return pool ? pool->Spawn() : nullptr;
}

GameUnit* SimplePool::Spawn(GameUnit* obj, const engine::Vector3& position, const engine::Quaternion& rotation) {
    GameUnit* unit = Spawn(obj);
    // The pose is set after the pool has activated the unit, so enable hooks still see the earlier
    // pose.
    if (unit) unit->transform()->SetPositionAndRotation(position, rotation);
    return unit;
}

GameUnit* SimplePool::SpawnUnder(GameUnit* obj, const engine::Vector3& localPoint, const engine::Quaternion& localRot,
                                 engine::Transform* parent) {
    GameUnit* unit = Spawn(obj);
    if (!unit) return nullptr;
    engine::Transform* t = unit->transform();
    t->SetParent(parent, false);
    t->SetLocalPosition(localPoint);
    t->SetLocalRotation(localRot);
    t->SetLocalScale(engine::Vector3::one());
    // The note is what makes Pool::Despawn take the unit away from this parent; without it the
    // queued unit would stay there and be lost if the parent were destroyed.
    SimplePoolState::Current().memberInParent.insert(unit->gameObject()->GetInstanceID());
    return unit;
}

void SimplePool::Despawn(GameUnit* obj) {
    // Queued units are inactive, so this test keeps a second call from queueing the same unit
    // twice.
    if (!obj || !obj->gameObject()->activeSelf()) return;
    if (Pool* pool = FindPool(obj->poolType)) pool->Despawn(obj);
    else engine::Object::Destroy(obj->gameObject());
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(const GameUnit* obj) {
    return obj ? GetAllUnitIsActive(obj->poolType) : std::vector<GameUnit*>{};
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(PoolType poolType) {
    Pool* pool = FindPool(poolType);
    return pool ? pool->Active() : std::vector<GameUnit*>{};
}

void SimplePool::Release(const GameUnit* obj) {
    if (obj) Release(obj->poolType);
}

void SimplePool::Release(PoolType poolType) {
    if (Pool* pool = FindPool(poolType)) pool->Release();
}

void SimplePool::ReleaseAll() {
    for (auto& [type, pool] : SimplePoolState::Current().poolInstance) pool->Release();
}

void SimplePool::Collect(const GameUnit* obj) {
    if (obj) Collect(obj->poolType);
}

void SimplePool::Collect(PoolType poolType) {
    if (Pool* pool = FindPool(poolType)) pool->Collect();
}

void SimplePool::CollectAll() {
    // Giving units back can run hooks that spawn and so add pools; the copied list limits the pass
    // to pools that existed at its start.
    std::vector<Pool*> pools;
    for (auto& [type, pool] : SimplePoolState::Current().poolInstance) pools.push_back(pool.get());
    for (Pool* p : pools) p->Collect();
}

engine::Transform* SimplePool::Root() {
    auto& state = SimplePoolState::Current();
    // The cached root reads as empty once its object is destroyed, and the next call then finds or
    // creates another.
    if (!state.root) {
        if (auto* controler = engine::FindObjectOfType<PoolControler>()) state.root = controler->transform();
        else state.root = engine::GameObject::Create("Pool")->transform();
    }
    return state.root.Get();
}
