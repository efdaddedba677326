#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/pools/ParticleType.h"

// A pool of particle systems per template, reused round robin. Its registries belong to the
// current engine.
class ParticlePool {
public:
    class Pool {
    public:
        Pool(engine::ParticleSystem* prefab, int qty, engine::Transform* parent);
        int Count() const { return static_cast<int>(inactive.size()); }
        // Plays the next copy; a copy still playing (or gone) gets a new copy in its place.
        void Play(const engine::Vector3& position, const engine::Quaternion& rotation);
        // Destroys every copy at once.
        void Release();

    private:
        engine::ParticleSystem* MakeCopy();
        engine::Ref<engine::Transform> m_sRoot;
        engine::Ref<engine::ParticleSystem> prefab;
        std::vector<engine::Ref<engine::ParticleSystem>> inactive;
        int index = 0;
    };

    // Makes a pool of `qty` stopped copies under `parent` when the template has none.
    static void Init(engine::ParticleSystem* prefab, int qty, engine::Transform* parent);
    static void Preload(engine::ParticleSystem* prefab, int qty, engine::Transform* parent);
    // A template without a pool gets one of 10 copies under "VFX_" + its name below Root.
    static void Play(engine::ParticleSystem* prefab, const engine::Vector3& position, const engine::Quaternion& rotation);
    static void Play(ParticleType particleType, const engine::Vector3& position, const engine::Quaternion& rotation);
    // A second registration of the same type logs an error and keeps the first.
    static void Shortcut(ParticleType particleType, engine::ParticleSystem* particleSystem);
    // With a pool: destroys its copies and forgets it; without: destroys the given object.
    static void Release(engine::ParticleSystem* prefab);
    // The scene's PoolControler, else a new object "ParticlePool".
    static engine::Transform* Root();
    // Null when the template has no pool.
    static Pool* GetPool(const engine::ParticleSystem* prefab);
};

class ParticlePoolState final : public engine::EngineModule {
public:
    explicit ParticlePoolState(engine::Engine&) {}
    static ParticlePoolState& Current() { return engine::Engine::Current().Module<ParticlePoolState>(); }

    engine::Ref<engine::Transform> root;
    std::map<ParticleType, engine::Ref<engine::ParticleSystem>> shortcuts;
    std::map<uint64_t, std::unique_ptr<ParticlePool::Pool>> pools;  // by the template's instance id
};
