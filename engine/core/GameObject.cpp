/*
 * Builds game objects and keeps their components, active state and scene membership in step. The
 * engine owns the objects, and each object owns its components. activeInHierarchy_ is a cached
 * result of the object's own flag, its scene and its parent's cached flag, so parents must be
 * brought up to date before their children. When it flips, the engine is asked to refresh the
 * affected components. Lookups by name or tag walk the loaded scenes and see active objects only.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace engine {

ENGINE_REGISTER_TYPE(GameObject, Object, "GameObject");

// The transform is stored directly because Attach copies from an existing one. From here on
// transform_ can be used without a null check.
GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

// Unlike Create, this neither names the object nor puts it in a scene; that is left to the caller.
GameObject* GameObject::NewInert() { return Engine::Current().Adopt(std::unique_ptr<GameObject>(new GameObject())); }

GameObject* GameObject::Create(std::string name) {
    Engine& e = Engine::Current();
    GameObject* go = e.Adopt(std::unique_ptr<GameObject>(new GameObject()));
    go->SetName(std::move(name));
    Scene* scene = SceneManager::GetActiveScene();
    go->scene_ = scene;
    scene->AddRoot(go);
    // Has to follow the scene assignment, since an object without a scene counts as inactive.
    go->activeInHierarchy_ = go->ComputeActiveInHierarchy();
    return go;
}

// Looks only one level up: with an inactive parent the result is false even if activeSelf_ is
// true, and a root depends on its own state alone.
bool GameObject::ComputeActiveInHierarchy() const {
    if (!activeSelf_ || !scene_ || scene_->inert_ || destroying_) return false;
    Transform* p = transform_->parent();
    return p ? p->gameObject()->activeInHierarchy_ : true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // A specialised transform (a UI rectangle) replaces the plain one, keeping the hierarchy.
        Transform* old = transform_;
        t->parent_ = old->parent_;
        t->children_ = old->children_;
        t->localPosition_ = old->localPosition_;
        t->localRotation_ = old->localRotation_;
        t->localScale_ = old->localScale_;
        // The children and the parent still point at the old transform, so both are redirected
        // before it dies. Replacing in place keeps the sibling order.
        for (Transform* ch : t->children_) ch->parent_ = t;
        if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t);
        transform_ = t;
        for (auto& slot : components_)
            if (slot.get() == old) {
                // This assignment destroys the old transform, so nothing may be read from it
                // afterwards.
                slot = std::move(c);
                break;
            }
        ++componentsVersion_;
        return;
    }
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // On an inactive object the component waits until RefreshHierarchyActive wakes it.
    if (activeInHierarchy_) Engine::Current().RefreshComponent(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // The IsA test is what makes the static_cast below valid; a type without a factory cannot be
    // created by name.
    if (!info || !info->factory || !info->IsA(TypeRegistry::Of<Component>())) {
        Log::Error("AddComponent: unknown component type '{}' on '{}'", typeName, name());
        return nullptr;
    }
    std::unique_ptr<Component> c(static_cast<Component*>(info->factory()));
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

// Derived types match too, the first in list order wins, and components already marked destroyed
// are passed over although still listed.
Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info) return nullptr;
    for (auto& c : components_)
        if (!c->destroyed_ && c->GetType().IsA(*info)) return c.get();
    return nullptr;
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != components_.end()) {
        // Erasing the owning pointer destroys the component, so c dangles after this. A pointer
        // that is not in the list is ignored.
        components_.erase(it);
        ++componentsVersion_;
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActive();
}

// Works in two passes: all flags are settled first, then components are told, so their hooks see
// the final state of the whole subtree.
void GameObject::RefreshHierarchyActive() {
    std::vector<GameObject*> changed;
    ForEachInHierarchy([&](GameObject* go) {
        bool now = go->ComputeActiveInHierarchy();
        if (now != go->activeInHierarchy_) {
            go->activeInHierarchy_ = now;
            changed.push_back(go);
        }
    });
    if (changed.empty()) return;
    Engine& e = Engine::Current();
    // Held as Ref because a hook may destroy a component later in the list; Get then gives null
    // and the loop skips it.
    std::vector<Ref<Component>> comps;
    for (GameObject* go : changed)
        for (auto& c : go->components_) comps.emplace_back(c.get());
    // A flip at the top can only push its descendants the same way, so the first changed object
    // speaks for all.
    bool activating = changed.front()->activeInHierarchy_;
    if (activating) {
        // Created hooks of everything that wakes up run in execution order, as on a load.
        std::stable_sort(comps.begin(), comps.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            // Equal orders keep their hierarchy order: A with 0, B with -5 and C with 0 run as B,
            // A, C.
            return a.Get()->GetType().executionOrder < b.Get()->GetType().executionOrder;
        });
    }
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c) continue;
        if (!activating) e.onComponentDeactivated.Raise(*c);
        e.RefreshComponent(c);
    }
}

// Writes only scene_; root lists and active flags are left to the caller.
void GameObject::SetSceneRecursive(Scene* scene) {
    ForEachInHierarchy([&](GameObject* go) { go->scene_ = scene; });
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* s : Engine::Current().sceneManager().LoadedScenes()) {
        GameObject* found = nullptr;
        for (GameObject* root : s->GetRootGameObjects()) {
            root->ForEachInHierarchy(
                [&](GameObject* go) {
                    // The walk is not stopped at a match, so the test on found keeps the first
                    // one.
                    if (!found && go->name() == name) found = go;
                },
                false);
            if (found) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::Current().sceneManager().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            root->ForEachInHierarchy(
                [&](GameObject* go) {
                    if (go->CompareTag(tag)) out.push_back(go);
                },
                false);
    return out;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to instantiate is null");
        return nullptr;
    }
    GameObject* copy = ContentLoader::Clone(*original, parent, nullptr, nullptr);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to instantiate is null");
        return nullptr;
    }
    return ContentLoader::Clone(*original, parent, &position, &rotation);
}

// Takes a game object or one of its components; null and other objects are ignored.
void GameObject::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    // Only roots move; a child is kept with its root.
    Transform* root = go->transform()->root();
    GameObject* rootGo = root->gameObject();
    Scene* kept = SceneManager::keptScene();
    // Without this return a second call would remove and add the same root again.
    if (rootGo->scene_ == kept) return;
    // Must come before SetSceneRecursive, which overwrites the scene the root has to be removed
    // from.
    if (rootGo->scene_) rootGo->scene_->RemoveRoot(rootGo);
    kept->AddRoot(rootGo);
    rootGo->SetSceneRecursive(kept);
}

void GameObject::DestroyNow() { Engine::Current().DestroyImmediate(this); }

}  // namespace engine
