#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Member names and values of an enum declared with ENGINE_ENUM.
class EnumMeta {
public:
    struct Member {
        std::string name;
        int64_t value;
    };
    EnumMeta(const char* typeName, const char* memberList);
    const std::string& typeName() const { return typeName_; }
    const std::vector<Member>& members() const { return members_; }
    // Empty when the value is no member.
    std::string_view NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;
    bool IsDefined(int64_t value) const { return !NameOf(value).empty(); }

private:
    std::string typeName_;
    std::vector<Member> members_;
};

template <class E>
const EnumMeta& MetaOf() { return EngineEnumMeta(static_cast<E*>(nullptr)); }

template <class E>
concept RegisteredEnum = std::is_enum_v<E> && requires { EngineEnumMeta(static_cast<E*>(nullptr)); };

// The member name ("Skin_3"); the number as text for a value outside the set.
template <RegisteredEnum E>
std::string EnumName(E v) {
    auto n = MetaOf<E>().NameOf(static_cast<int64_t>(v));
    return n.empty() ? std::to_string(static_cast<int64_t>(v)) : std::string(n);
}

template <RegisteredEnum E>
std::vector<E> EnumValues() {
    std::vector<E> out;
    for (auto& m : MetaOf<E>().members()) out.push_back(static_cast<E>(m.value));
    return out;
}

template <RegisteredEnum E>
bool EnumParse(std::string_view name, E& out) {
    auto v = MetaOf<E>().ValueOf(name);
    if (!v) return false;
    out = static_cast<E>(*v);
    return true;
}

template <RegisteredEnum E>
bool EnumIsDefined(E v) { return MetaOf<E>().IsDefined(static_cast<int64_t>(v)); }

}  // namespace engine

// Declares `enum class Name : Underlying { members }` with its member names and values.
// Members are "Name" or "Name = integer".
#define ENGINE_ENUM(Name, Underlying, ...)                                           \
    enum class Name : Underlying { __VA_ARGS__ };                                     \
    inline const ::engine::EnumMeta& EngineEnumMeta(Name*) {                          \
        static const ::engine::EnumMeta meta(#Name, #__VA_ARGS__);                    \
        return meta;                                                                  \
    }

// The same for an enum nested in a class.
#define ENGINE_NESTED_ENUM(Name, Underlying, ...)                                    \
    enum class Name : Underlying { __VA_ARGS__ };                                     \
    friend const ::engine::EnumMeta& EngineEnumMeta(Name*) {                          \
        static const ::engine::EnumMeta meta(#Name, #__VA_ARGS__);                    \
        return meta;                                                                  \
    }
