#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A small list pool with a cursor, owned by its user: Spawn hands out the copies in order,
// Collect takes them all back and starts again from the first.
template <class T>
class MiniPool {
public:
    engine::Ref<T> prefab;
    engine::Ref<engine::Transform> parent;
    std::vector<engine::Ref<T>> listActives;  // every copy, in creation order
    int index = 0;  // copies handed out since the last Collect

    void OnInit(T* prefab_, int amount, engine::Transform* parent_) {
        prefab = prefab_;
        parent = parent_;
        index = 0;
        for (int i = 0; i < amount; ++i)
            if (T* copy = MakeCopy()) {
                copy->gameObject()->SetActive(false);
                listActives.emplace_back(copy);
            }
    }

    // Null when the template is gone.
    T* Spawn() {
        T* copy = nullptr;
        auto at = static_cast<size_t>(index);
        if (at < listActives.size()) {
            copy = listActives[at].Get();
            if (!copy && (copy = MakeCopy())) listActives[at] = copy;  // a destroyed copy is replaced in place
        } else if ((copy = MakeCopy())) {
            listActives.emplace_back(copy);
        }
        if (!copy) return nullptr;
        ++index;
        copy->gameObject()->SetActive(true);
        return copy;
    }
    T* Spawn(const engine::Vector3& position, const engine::Quaternion& rotation) {
        T* copy = Spawn();
        if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
        return copy;
    }
    void Despawn(T* obj) {
        if (obj && obj->gameObject()->activeSelf()) obj->gameObject()->SetActive(false);
    }
    void Collect() {
        for (size_t i = 0; i < static_cast<size_t>(index) && i < listActives.size(); ++i)
            if (T* copy = listActives[i].Get()) copy->gameObject()->SetActive(false);
        index = 0;
    }
    void Release() {
        Collect();
        for (auto& r : listActives)
            if (T* copy = r.Get()) engine::Object::Destroy(copy->gameObject());
        listActives.clear();
        index = 0;
    }
    // Every copy (null where one was destroyed).
    std::vector<T*> Ts() const {
        std::vector<T*> out;
        for (auto& r : listActives) out.push_back(r.Get());
        return out;
    }

private:
    T* MakeCopy() {
        T* src = prefab.Get();
        return src ? engine::GameObject::Instantiate<T>(src, parent.Get()) : nullptr;
    }
};
