#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A look-up by name that cannot tell which class is meant (several fit).
class AmbiguousTypeName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An argument of a call by name: none, or one constant from authored content.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Object*>;

struct MethodEntry {
    enum class Param { None, Int, Float, Bool, String, Object };
    Param param = Param::None;
    std::function<void(Object&, const MethodArg&)> invoke;
    // For Param::Object: whether an object fits the parameter's pointer type.
    std::function<bool(Object*)> accepts;
};

struct TypeInfo {
    std::string fullName;   // "QUAV.AdBridge"
    std::string shortName;  // "AdBridge"
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<Object*()> factory;  // empty for abstract types
    int executionOrder = 0;
    // The contact hooks (ContactHook bits) the type overrides; all of them when not known.
    uint8_t contactHooks = 0x3f;
    std::unordered_map<std::string, MethodEntry> methods;

    const TypeInfo* Base() const;
    // "is T or derives from T".
    bool IsA(const TypeInfo& other) const;
    // Walks from this type to its bases, so the most derived registration wins.
    const MethodEntry* FindMethod(std::string_view name) const;
};

class Component;
class Collider;
struct Collision;

// Bits of TypeInfo::contactHooks.
enum ContactHook : uint8_t {
    kTriggerEnterHook = 1, kTriggerStayHook = 2, kTriggerExitHook = 4,
    kCollisionEnterHook = 8, kCollisionStayHook = 16, kCollisionExitHook = 32,
};

namespace detail {
// A hook T does not override is found in Component itself. A hook that cannot be named from here
// (overloaded, or overridden out of reach) counts as overridden.
#define ENGINE_CONTACT_HOOK_BIT(T, Hook, Param, Bit)                                          \
    if constexpr (requires { &T::Hook; }) {                                                  \
        if constexpr (!std::is_same_v<decltype(&T::Hook), void (Component::*)(Param)>) m |= Bit; \
    } else {                                                                                 \
        m |= Bit;                                                                            \
    }
template <class T>
constexpr uint8_t ContactHooksOf() {
    uint8_t m = 0;
    ENGINE_CONTACT_HOOK_BIT(T, OnTriggerEnter, Collider*, kTriggerEnterHook)
    ENGINE_CONTACT_HOOK_BIT(T, OnTriggerStay, Collider*, kTriggerStayHook)
    ENGINE_CONTACT_HOOK_BIT(T, OnTriggerExit, Collider*, kTriggerExitHook)
    ENGINE_CONTACT_HOOK_BIT(T, OnCollisionEnter, const Collision&, kCollisionEnterHook)
    ENGINE_CONTACT_HOOK_BIT(T, OnCollisionStay, const Collision&, kCollisionStayHook)
    ENGINE_CONTACT_HOOK_BIT(T, OnCollisionExit, const Collision&, kCollisionExitHook)
    return m;
}
#undef ENGINE_CONTACT_HOOK_BIT
}  // namespace detail

class TypeRegistry {
public:
    template <class T, class Base = void>
    static TypeInfo& Register(std::string fullName, int executionOrder = 0) {
        TypeInfo& info = Entry(typeid(T));
        info.contactHooks = detail::ContactHooksOf<T>();
        info.fullName = std::move(fullName);
        auto dot = info.fullName.rfind('.');
        info.shortName = dot == std::string::npos ? info.fullName : info.fullName.substr(dot + 1);
        info.baseType = typeid(Base);
        info.executionOrder = executionOrder;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.factory = [] { return static_cast<Object*>(new T()); };
        Index(info);
        return info;
    }

    // Full or short name.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The registered info, or a bare one named after the C++ type for unregistered classes.
    static const TypeInfo& Of(std::type_index type);
    template <class T>
    static const TypeInfo& Of() { return Of(typeid(T)); }
    static std::unique_ptr<Object> Create(std::string_view name);

    // Forgets a registration made at run time (tests that register a class for one case).
    static void Unregister(std::type_index type);

    // The class strictly derived from `base` whose full name equals `fullName` ignoring ASCII
    // letter case; null when there is none. Throws AmbiguousTypeName when several fit.
    static const TypeInfo* FindSubclassIgnoreCase(const TypeInfo& base, std::string_view fullName);
    // The concrete classes strictly derived from `base`, ordered by full name (so the order
    // does not depend on the order of static registration).
    static std::vector<const TypeInfo*> ConcreteSubclasses(const TypeInfo& base);

    template <class T, class R, class... P>
    static void AddMethod(const char* name, R (T::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "calls by name take at most one argument");
        MethodEntry e;
        if constexpr (sizeof...(P) == 0) {
            e.invoke = [fn](Object& o, const MethodArg&) { (static_cast<T&>(o).*fn)(); };
        } else {
            using A = std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>;
            e.param = ParamOf<A>();
            if constexpr (std::is_pointer_v<A>)
                e.accepts = [](Object* o) { return dynamic_cast<A>(o) != nullptr; };
            e.invoke = [fn](Object& o, const MethodArg& arg) { (static_cast<T&>(o).*fn)(Convert<A>(arg)); };
        }
        Entry(typeid(T)).methods[name] = std::move(e);
    }

    static std::string Demangle(const char* name);

private:
    static TypeInfo& Entry(std::type_index type);
    static void Index(const TypeInfo& info);

    template <class A>
    static MethodEntry::Param ParamOf() {
        if constexpr (std::is_same_v<A, bool>) return MethodEntry::Param::Bool;
        else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return MethodEntry::Param::Int;
        else if constexpr (std::is_floating_point_v<A>) return MethodEntry::Param::Float;
        else if constexpr (std::is_same_v<A, std::string>) return MethodEntry::Param::String;
        else return MethodEntry::Param::Object;
    }
    template <class A>
    static A Convert(const MethodArg& arg) {
        if constexpr (std::is_same_v<A, bool>) {
            if (auto* b = std::get_if<bool>(&arg)) return *b;
            if (auto* i = std::get_if<int>(&arg)) return *i != 0;
            return false;
        } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
            if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
            if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(static_cast<int>(*f));
            return A{};
        } else if constexpr (std::is_floating_point_v<A>) {
            if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
            if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
            return A{};
        } else if constexpr (std::is_same_v<A, std::string>) {
            if (auto* s = std::get_if<std::string>(&arg)) return *s;
            return {};
        } else if constexpr (std::is_pointer_v<A>) {
            if (auto* o = std::get_if<Object*>(&arg)) return dynamic_cast<A>(*o);
            return nullptr;
        } else {
            static_assert(sizeof(A) == 0, "unsupported argument type for a call by name");
        }
    }
};

#define ENGINE_CAT_INNER(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT_INNER(a, b)

// In a .cpp: registers T (derived from Base) under its full dotted name.
#define ENGINE_REGISTER_TYPE(T, Base, FullName) \
    static const ::engine::TypeInfo& ENGINE_CAT(engineTypeReg_, __LINE__) = ::engine::TypeRegistry::Register<T, Base>(FullName)
// Same, with an execution order: lower runs first within a load and in the update lists.
#define ENGINE_REGISTER_TYPE_ORDER(T, Base, FullName, Order) \
    static const ::engine::TypeInfo& ENGINE_CAT(engineTypeReg_, __LINE__) = ::engine::TypeRegistry::Register<T, Base>(FullName, Order)
// Makes a method callable by name (delayed calls, authored event lists).
#define ENGINE_REGISTER_METHOD(T, Method) \
    static const bool ENGINE_CAT(engineMethodReg_, __LINE__) = (::engine::TypeRegistry::AddMethod(#Method, &T::Method), true)

}  // namespace engine
