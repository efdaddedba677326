/*
 * Lets one visitor read or write the authored fields of an object without knowing their C++ types.
 * A type's VisitFields passes its members to Field, which picks at compile time the virtual call
 * that fits: enums, integers and floats are widened to int64_t or double, and written back only if
 * they still fit. References are reached through the closures of a RefSlot and vectors through a
 * ListAccess. Both are temporaries bound to the live field, so a visitor has to finish with them
 * before its call returns.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"

namespace engine {

struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
class GameObject;
class Component;
class DataAsset;

// Access to one reference field without knowing its type at the visitor.
struct RefSlot {
    std::function<Object*()> get;
    std::function<bool(Object*)> set;             // false when the object does not fit the field
    std::function<Object*(GameObject&)> fromObject;  // "#id": the object itself or its component of the field's type
    std::function<Object*(const std::string&)> load; // "@path": the resource of the field's type
    std::string typeName;
};

// Access to one list field.
struct ListAccess {
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void Element(size_t i, FieldVisitor& v) = 0;
};

// Visits the authored fields of an object: content reading, cloning and overrides use it.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual bool IsReading() const = 0;

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int64_t& v) = 0;
    virtual void Value(std::string_view name, double& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vector2& v) = 0;
    virtual void Value(std::string_view name, Vector3& v) = 0;
    virtual void Value(std::string_view name, Vector4& v) = 0;
    virtual void Value(std::string_view name, Quaternion& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    // meta is null for an enum that was not declared with its member names; only the number is
    // known then.
    virtual void EnumValue(std::string_view name, int64_t& v, const EnumMeta* meta) = 0;
    // A whole number of a field whose type holds [lo, hi]; readers of outside data refuse values
    // beyond it. Anything still out of range leaves the field as it was.
    virtual void Integer(std::string_view name, int64_t& v, int64_t lo, int64_t hi) { Value(name, v); }
    // A number of a field whose type holds magnitudes up to maxMagnitude (floats).
    virtual void Real(std::string_view name, double& v, double maxMagnitude) { Value(name, v); }
    virtual void Reference(std::string_view name, RefSlot& slot) = 0;
    virtual void Struct(std::string_view name, const std::function<void(FieldVisitor&)>& visit) = 0;
    virtual void List(std::string_view name, ListAccess& list) = 0;

    template <class T>
    void Field(std::string_view name, T& value);
};

namespace detail {
Object* ComponentOfType(GameObject& go, const std::function<bool(Object*)>& fits);
Object* LoadResourceFor(const std::string& path, std::type_index type, bool wantsComponent,
                        const std::function<bool(Object*)>& fits);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using type = T;
};
template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };

// Comparing types with is_same_v needs no complete type, so the forward declarations above are
// enough here.
template <class T>
inline constexpr bool IsMathValue = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                                    std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> ||
                                    std::is_same_v<T, Color>;

// The get and set closures hold the field by reference, so the slot must not outlive it.
template <class U>
RefSlot MakeRefSlot(Ref<U>& ref) {
    RefSlot slot;
    // dynamic_cast can cross from Object to an interface that does not itself derive from Object,
    // which static_cast could not do.
    auto fits = [](Object* o) { return o && dynamic_cast<U*>(o) != nullptr; };
    slot.get = [&ref] { return ref ? AsObject(ref.Get()) : nullptr; };
    slot.set = [&ref, fits](Object* o) {
        // Null clears the field and counts as success; a non-null object of the wrong type returns
        // false and leaves the old reference in place.
        if (!o) { ref.Reset(); return true; }
        if (!fits(o)) return false;
        ref = Ref<U>(dynamic_cast<U*>(o));
        return true;
    };
    // An abstract type is an interface that components implement, unless it is a data asset base.
    constexpr bool wantsComponent =
        std::is_base_of_v<Component, U> || (std::is_abstract_v<U> && !std::is_base_of_v<DataAsset, U>);
    // A GameObject field takes the object itself, as it is not among its own components; other
    // types are searched for on it with fits.
    slot.fromObject = [fits](GameObject& go) -> Object* {
        if constexpr (std::is_same_v<U, GameObject>) return AsObject(&go);
        else return ComponentOfType(go, fits);
    };
    slot.load = [fits](const std::string& path) {
        return LoadResourceFor(path, typeid(U), wantsComponent, fits);
    };
    // The text of type_info::name differs between compilers, so nothing stored may depend on it.
    slot.typeName = typeid(U).name();
    return slot;
}

template <class T>
struct VectorAccess final : ListAccess {
    explicit VectorAccess(std::vector<T>& v) : vec(v) {}
    std::vector<T>& vec;
    size_t Size() const override { return vec.size(); }
    // Growing may move the elements, so a reference or RefSlot taken from an element before a
    // resize must not be used after it.
    void Resize(size_t n) override { vec.resize(n); }
    void Element(size_t i, FieldVisitor& v) override {
        // std::vector<bool> yields a proxy that cannot bind to bool&, so the element is copied
        // out, visited and stored back.
        if constexpr (std::is_same_v<T, bool>) {
            bool b = vec[i];
            v.Field("", b);
            vec[i] = b;
        } else {
            v.Field("", vec[i]);
        }
    }
};
}  // namespace detail

template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
    // bool has to be caught here because it also counts as an integral type and would otherwise be
    // visited as a number.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, double> || detail::IsMathValue<T>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t v = static_cast<int64_t>(value);
        if constexpr (RegisteredEnum<T>) EnumValue(name, v, &MetaOf<T>());
        else EnumValue(name, v, nullptr);
        using U = std::underlying_type_t<T>;
        // A value outside the underlying type is dropped: 300 for a uint8_t enum leaves the field
        // as it was. Eight-byte types skip the upper test, since the uint64_t maximum cast to
        // int64_t is -1 and would refuse every valid value.
        if (v >= static_cast<int64_t>(std::numeric_limits<U>::min()) &&
            (sizeof(U) >= sizeof(int64_t) || v <= static_cast<int64_t>(std::numeric_limits<U>::max())))
            value = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        constexpr int64_t lo = static_cast<int64_t>(std::numeric_limits<T>::min());
        // For uint8_t the range is 0 to 255; for uint64_t it stops at the int64_t maximum, the
        // most that the visitor's int64_t can carry.
        constexpr int64_t hi = sizeof(T) >= sizeof(int64_t) ? std::numeric_limits<int64_t>::max()
                                                            : static_cast<int64_t>(std::numeric_limits<T>::max());
        int64_t v = static_cast<int64_t>(value);
        Integer(name, v, lo, hi);
        if (v >= lo && v <= hi) value = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        constexpr double maxMagnitude = static_cast<double>(std::numeric_limits<T>::max());
        double v = value;
        Real(name, v, maxMagnitude);
        // Guards the narrowing cast, which is undefined for a finite double beyond the range: 1e39
        // leaves a float unchanged. Infinity is let through by isinf, and NaN because its
        // comparison is false.
        if (!(std::fabs(v) > maxMagnitude) || std::isinf(v)) value = static_cast<T>(v);
    } else if constexpr (detail::IsRef<T>::value) {
        RefSlot slot = detail::MakeRefSlot(value);
        Reference(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorAccess<typename detail::IsVector<T>::type> access(value);
        // Elements come back through Field with an empty name, so vectors of structs, references
        // or further vectors nest without extra code.
        List(name, access);
    } else if constexpr (detail::HasVisitFields<T> && !std::is_base_of_v<Object, T>) {
        // Types derived from Object are shut out here: a field refers to them through Ref and does
        // not embed them by value.
        Struct(name, [&value](FieldVisitor& v) { value.VisitFields(v); });
    } else {
        // The condition depends on T, so it fails only when Field is instantiated with an
        // unsupported type, not whenever the header is included.
        static_assert(sizeof(T) == 0, "this field type cannot be authored");
    }
}

}  // namespace engine
