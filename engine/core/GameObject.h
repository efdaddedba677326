/*
 * Holds a tree of scene objects, each owning its components, and answers typed lookups on one
 * object, down its descendants or up its ancestors. AddComponent hands ownership to Attach and
 * returns a borrowed pointer. Lookups over several objects rest on the single-object ones: the
 * downward ones run through ForEachInHierarchy, the upward one follows parent links from the
 * transform. They consult the cached activeInHierarchy_ flag unless the caller asks for inactive
 * objects too. Component's own lookup templates are defined at the end and forward to the object
 * that holds the component.
 */
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// These are used here only through pointers and references, so forward declarations are enough.
class Scene;
struct Vector3;
struct Quaternion;

class GameObject final : public Object {
public:
    // A new active object in the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True while its destruction runs (its hooks are being called); it cannot be moved then.
    bool destroying() const { return destroying_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Marks scenery that never moves (content key "isStatic"); kept as data for the tools.
    bool isStatic() const { return isStatic_; }
    void SetIsStatic(bool isStatic) { isStatic_ = isStatic; }

    // The created hook of the new component runs at once when the object is active.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        // The raw pointer is taken before the move, because c is empty once Attach has received
        // it.
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        // The first match in list order wins, and dynamic_cast also accepts classes derived from
        // T. A component already flagged destroyed_ is passed over even while it is still in the
        // list.
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponent(std::string_view typeName) const;
    // This is the raw list: unlike the GetComponent family it does not filter out entries flagged
    // destroyed_.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed.
    uint64_t componentsVersion() const { return componentsVersion_; }

    // Pre-order walk of this object and its descendants.
    template <class F>
    void ForEachInHierarchy(F&& f, bool includeInactive = true) const;

    // Active objects only, in load order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // The copy is named after the original followed by "(Clone)".
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T* component, Transform* parent = nullptr);

    static void DontDestroyOnLoad(Object* obj);

    // Engine-internal: used by content loading and scenes.
    static GameObject* NewInert();
    void Attach(std::unique_ptr<Component> c);
    void SetSceneRecursive(Scene* scene);
    // Writes this object's pointer alone; its children keep the scene they had.
    void SetSceneInternal(Scene* scene) { scene_ = scene; }
    // Writes the flag alone: activeInHierarchy_ is not recomputed here, so it keeps its previous
    // value.
    void SetActiveSelfInternal(bool active) { activeSelf_ = active; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend class Component;
    GameObject();
    void RemoveComponent(Component* c);
    void RefreshHierarchyActive();
    bool ComputeActiveInHierarchy() const;
    void DestroyNow() override;

    // Sole owner of the components. The order matters: GetComponent returns the first match, and
    // the component form of Instantiate finds the copy's twin by position.
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t componentsVersion_ = 1;
    // Null at construction. The hierarchy walk dereferences it without a check, so it has to be
    // set before any walk reaches this object.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool isStatic_ = false;
    // The object's own switch, kept apart from the cached state below that the lookups test. A
    // fresh object starts with true here and false there, so a walk that leaves out inactive
    // objects skips it until the cached flag is set.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

// The templates from here on call members of Transform, so they need its full definition, which
// the include above supplies after GameObject itself is complete.
template <class F>
void GameObject::ForEachInHierarchy(F&& f, bool includeInactive) const {
    // Returning here drops the whole subtree, not just this object: no descendant is visited once
    // an inactive object is met.
    if (!includeInactive && !activeInHierarchy_) return;
    // The walk is const, yet the callback receives a mutable object.
    f(const_cast<GameObject*>(this));
    // The child count is asked for again before each child, so the bound follows changes f makes.
    // f is passed on as an lvalue, so one callable with its state serves the entire walk.
    for (size_t i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i)->gameObject()->ForEachInHierarchy(f, includeInactive);
}

// This object is visited first, so its own match beats any in a child. The walk has no early exit:
// after a match the remaining objects are still visited, but the null test keeps the first result.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInHierarchy(
        [&](GameObject* go) {
            if (!found)
                if (T* t = go->GetComponent<T>()) found = t;
        },
        includeInactive);
    return found;
}

// Results come parent before child, and within one object in component order. The list is empty
// when this object is inactive and includeInactive is false.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInHierarchy(
        [&](GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

// The search begins at this object itself. An inactive object is skipped rather than ending the
// search, so an inactive child with an active parent still finds the parent's component.
template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

// Copies the whole object that holds the component and returns the matching component of the copy.
// A component at index 2 of the source gives components_[2] of the copy, which relies on the copy
// keeping the source's component order.
template <class T>
T* GameObject::Instantiate(const T* component, Transform* parent) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    // Index of the component within its object, so the copy's twin is found.
    size_t index = 0;
    for (; index < src->components_.size(); ++index)
        if (src->components_[index].get() == component) break;
    GameObject* copy = Instantiate(src, parent);
    // The bounds test keeps the read below inside the copy's list; without a twin the result is
    // null.
    if (!copy || index >= copy->components_.size()) return nullptr;
    return dynamic_cast<T*>(copy->components_[index].get());
}

// These bodies stand here because they need GameObject complete. They dereference gameObject_
// unchecked, so the component must already belong to an object.
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return gameObject_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const { return gameObject_->GetComponentInParent<T>(includeInactive); }
template <class T>
std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
