/*
 * Parses the text of an enum's member list into name and value pairs at construction, which
 * lookups then scan in declared order.
 */
#include "engine/core/Enum.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// Numbers members as C++ does: "A, B = 5, C" gives 0, 5 and 6.
EnumMeta::EnumMeta(const char* typeName, const char* memberList) : typeName_(typeName) {
    std::string_view list(memberList);
    int64_t next = 0;
    size_t pos = 0;
    // After the last item pos is size + 1, which ends the loop; a trailing comma leaves one empty
    // item, skipped below.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos) comma = list.size();
        std::string item = Trim(list.substr(pos, comma - pos));
        pos = comma + 1;
        if (item.empty()) continue;
        auto eq = item.find('=');
        Member m;
        if (eq == std::string::npos) {
            m.name = item;
            m.value = next;
        } else {
            m.name = Trim(std::string_view(item).substr(0, eq));
            // Base 0 also reads hex, so 0x10 gives 16.
            m.value = std::strtoll(Trim(std::string_view(item).substr(eq + 1)).c_str(), nullptr, 0);
        }
        next = m.value + 1;
        members_.push_back(std::move(m));
    }
}

// When two names share a value, the first declared wins.
std::string_view EnumMeta::NameOf(int64_t value) const {
    for (auto& m : members_)
        if (m.value == value) return m.name;
    return {};
}

std::optional<int64_t> EnumMeta::ValueOf(std::string_view name) const {
    for (auto& m : members_)
        if (m.name == name) return m.value;
    return std::nullopt;
}

}  // namespace engine
