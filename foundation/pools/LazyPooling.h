#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace PelmarLib {

// The effect pool: copies listed per template; the first copy inactive in itself is reused.
// Its lists only grow, except that copies destroyed meanwhile are dropped.
class LazyPooling : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> holder;      // parent of new component copies (positioned getObj)
    engine::Ref<engine::Transform> VFX_Holder;  // parent of new object copies (GetGameObj)

    // The registered instance, or null: the object must be in a scene before first use.
    static LazyPooling* Instant();

    // A free copy comes back still inactive with its pose set (the caller activates it); a new
    // copy comes back active. A zero scale means a scale of 1.
    engine::GameObject* GetGameObj(engine::GameObject* objKey, const engine::Vector3& position,
                                   const engine::Quaternion& quaternion, engine::Vector3 localScale, bool isKeepParent);

    template <class T>
    T* getObj(T* objKey) {
        return GetComponentCopy<T>(objKey, nullptr, nullptr, nullptr, false);
    }
    template <class T>
    T* getObj(T* objKey, const engine::Vector3& position, const engine::Quaternion& quaternion) {
        return GetComponentCopy<T>(objKey, &position, &quaternion, nullptr, false);
    }
    template <class T>
    T* getObj(T* objKey, const engine::Vector3& position, const engine::Quaternion& quaternion,
              engine::Transform* parent) {
        return GetComponentCopy<T>(objKey, &position, &quaternion, parent, true);
    }
    // Deactivates every copy of that template in the component pool.
    template <class T>
    void resetObj(T* objKey) {
        if (!objKey) return;
        ResetComponentCopies(objKey->GetInstanceID());
    }
    // Deactivates every copy of every template in the component pool.
    void OnDespawnAll();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    template <class T>
    T* GetComponentCopy(T* objKey, const engine::Vector3* position, const engine::Quaternion* rotation,
                        engine::Transform* parent, bool withParent) {
        if (!objKey) return nullptr;
        auto& list = _poolObjt[objKey->GetInstanceID()];
        T* found = nullptr;
        std::erase_if(list, [](const engine::Ref<engine::Component>& r) { return !r; });
        for (auto& r : list) {
            if (!r->gameObject()->activeSelf()) {
                found = dynamic_cast<T*>(r.Get());
                if (found) break;
            }
        }
        if (found) {
            if (position) found->transform()->SetPositionAndRotation(*position, *rotation);
            return found;
        }
        T* copy = nullptr;
        if (withParent) {
            copy = engine::GameObject::Instantiate<T>(objKey, parent);
            if (copy && position) copy->transform()->SetPositionAndRotation(*position, *rotation);
        } else if (position) {
            copy = engine::GameObject::Instantiate<T>(objKey, holder.Get());
            if (copy) {
                copy->transform()->SetPositionAndRotation(*position, *rotation);
                copy->gameObject()->SetActive(true);
            }
        } else {
            copy = engine::GameObject::Instantiate<T>(objKey);
            if (copy) copy->gameObject()->SetActive(true);
        }
        if (copy) list.emplace_back(copy);
        return copy;
    }
    void ResetComponentCopies(uint64_t templateId);

    std::map<uint64_t, std::vector<engine::Ref<engine::GameObject>>> _poolObjects2;  // by template id
    std::map<uint64_t, std::vector<engine::Ref<engine::Component>>> _poolObjt;      // by template id
};

}  // namespace PelmarLib
