#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineHandle;

// Something attached to a GameObject. Engine-driven moments are the virtual hooks below.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Enabled flag of its own (always true for plain components).
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledState_; }
    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }

    // Hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

protected:
    // Behaviours take part in the per-frame lists; plain components do not.
    bool receivesUpdates_ = false;
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    int updateIndex_ = -1;
    uint64_t order_ = 0;
};

// A component with an enabled flag; game behaviours derive from it.
class Behaviour : public Component {
public:
    Behaviour() { receivesUpdates_ = true; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return enabled_; }

    // Routines (engine/async/Routine.h): run at once to their first wait; stopped when the object
    // is deactivated or destroyed, not when only this behaviour is disabled.
    RoutineHandle StartCoroutine(Routine routine);
    // A routine registered with ENGINE_REGISTER_ROUTINE; only StopCoroutine(name) stops it by name.
    RoutineHandle StartCoroutine(const std::string& name);
    void StopCoroutine(const RoutineHandle& handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    // Calls of a registered method by name after `delay` scaled seconds (0: next frame), dispatched
    // to the most derived override; they survive deactivation and end when this is destroyed.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

private:
    bool enabled_ = true;
};

}  // namespace engine
