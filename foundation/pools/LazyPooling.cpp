/*
 * Keeps two separate tables of copies, one for game objects and one for components, both keyed by
 * the template's instance id. There is no explicit return call: deactivating a copy is what makes
 * it free for the next request. Awake registers the first instance in a module of the engine,
 * where Instant finds it. The reset methods walk only the component table, so copies from
 * GetGameObj are not touched by them.
 */
#include "foundation/pools/LazyPooling.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PelmarLib::LazyPooling, engine::Behaviour, "PelmarLib.LazyPooling");

namespace PelmarLib {

namespace {
struct LazyPoolingState final : engine::EngineModule {
    explicit LazyPoolingState(engine::Engine&) {}
    engine::Ref<LazyPooling> _instant;
};
}  // namespace

LazyPooling* LazyPooling::Instant() {
    // Uses the lookups that can come back empty, so asking without an engine or before any Awake
    // gives null.
    engine::Engine* eng = engine::Engine::TryCurrent();
    auto* state = eng ? eng->FindModule<LazyPoolingState>() : nullptr;
    return state ? state->_instant.Get() : nullptr;
}

void LazyPooling::Awake() {
    auto& state = engine::Engine::Current().Module<LazyPoolingState>();
    LazyPooling* current = state._instant.Get();
    if (!current) state._instant = this;
    else if (current->gameObject() != gameObject()) engine::Object::Destroy(gameObject());
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

engine::GameObject* LazyPooling::GetGameObj(engine::GameObject* objKey, const engine::Vector3& position,
                                            const engine::Quaternion& quaternion, engine::Vector3 localScale,
                                            bool isKeepParent) {
    (void)isKeepParent;
    if (!objKey) return nullptr;
    // The limit is on the squared length, so scales shorter than about 0.00001 count as zero. A
    // scale of (0, 0, 0) becomes (1, 1, 1).
    if (localScale.sqrMagnitude() < 1e-10f) localScale = engine::Vector3::one();
    // References to std::map values survive later insertions, so this one stays valid if code run
    // during Instantiate or SetActive adds lists for other templates.
    auto& list = _poolObjects2[objKey->GetInstanceID()];
    // Copies destroyed meanwhile (their holder went with a scene) are dropped.
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    for (auto& r : list) {
        engine::GameObject* copy = r.Get();
        if (!copy->activeSelf()) {
            copy->transform()->SetPositionAndRotation(position, quaternion);
            copy->transform()->SetLocalScale(localScale);
            return copy;
        }
    }
    engine::GameObject* copy = engine::GameObject::Instantiate(objKey, position, quaternion, VFX_Holder.Get());
    if (!copy) return nullptr;
    // Activation can run code that destroys the new copy. The Ref notices this, and the dead copy
    // is neither listed nor returned.
    engine::Ref<engine::GameObject> keep(copy);
    copy->SetActive(true);
    if (!keep) return nullptr;
    copy->transform()->SetLocalScale(localScale);
    list.emplace_back(copy);
    return copy;
}

void LazyPooling::ResetComponentCopies(uint64_t templateId) {
    // Uses find instead of the index operator, so resetting an unknown template adds no empty
    // list.
    auto it = _poolObjt.find(templateId);
    if (it == _poolObjt.end()) return;
    for (auto& r : it->second)
        if (r) r->gameObject()->SetActive(false);
}

void LazyPooling::OnDespawnAll() {
    for (auto& [id, list] : _poolObjt)
        for (auto& r : list)
            if (r) r->gameObject()->SetActive(false);
}

void LazyPooling::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("holder", holder);
    v.Field("VFX_Holder", VFX_Holder);
}

}  // namespace PelmarLib
