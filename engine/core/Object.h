#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

struct TypeInfo;
class FieldVisitor;

// Slot index plus generation: a stale handle fails the liveness check instead of dangling.
struct Handle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Base of everything the engine tracks: objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique for the whole process; never reused.
    uint64_t GetInstanceID() const { return id_; }
    Handle handle() const { return handle_; }
    // The registered type of the most derived class.
    const TypeInfo& GetType() const;
    // Authored fields; overrides call their base first.
    virtual void VisitFields(FieldVisitor&) {}

    // Deferred to the end of the frame (or after `delay` scaled seconds).
    static void Destroy(Object* obj, float delay = 0.f);
    static void DestroyImmediate(Object* obj);
    // True once a deferred destroy is scheduled, until the object goes away.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Liveness of a handle; the table is process-wide so handles of one engine never alias another's.
    static Object* Resolve(Handle h);
    static bool IsAlive(Handle h) { return Resolve(h) != nullptr; }

protected:
    // Called by DestroyImmediate before the object is freed.
    virtual void DestroyNow();

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    uint64_t id_ = 0;
    Handle handle_;
    bool pendingDestroy_ = false;
    mutable const TypeInfo* type_ = nullptr;
};

namespace detail {
template <class T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    else return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
}
}  // namespace detail

// Empty once its target is destroyed. Compare by target identity.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (Object* o = p ? detail::AsObject(p) : nullptr) handle_ = o->handle();
        else ptr_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return handle_ && Object::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw std::logic_error("access through an empty reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    Handle handle() const { return handle_; }
    void Reset() { ptr_ = nullptr; handle_ = {}; }

private:
    T* ptr_ = nullptr;
    Handle handle_;
};

}  // namespace engine
