/*
 * Holds one record per C++ type and finds it by type, full name or short name. Registration fills
 * a record through Entry and then publishes its names through Index; inheritance questions follow
 * baseType from record to record. A record with an empty full name counts as unregistered and is
 * hidden from look-ups and subclass lists until Register or Of names it.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

struct RegistryData {
    // Records sit behind unique_ptr so that their addresses survive a rehash; the two name maps
    // and callers hold plain pointers to them.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, const TypeInfo*> byFullName;
    std::unordered_map<std::string, const TypeInfo*> byShortName;
};

RegistryData& Data() {
    // Built on first use, because registrations run during static initialization of other source
    // files, in no fixed order between them.
    static RegistryData d;
    return d;
}

}  // namespace

const TypeInfo* TypeInfo::Base() const {
    if (baseType == typeid(void)) return nullptr;
    // The result is also null when the base was never registered, so walks up the chain end there.
    return TypeRegistry::Find(baseType);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other || t->type == other.type) return true;
    return false;
}

const MethodEntry* TypeInfo::FindMethod(std::string_view name) const {
    std::string key(name);
    // The nearest type that has the name wins, so a derived registration hides one of the same
    // name in a base.
    for (const TypeInfo* t = this; t; t = t->Base()) {
        auto it = t->methods.find(key);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Entry(std::type_index type) {
    // May create a nameless record: AddMethod can run before Register for the same type, and
    // Register then fills in the rest while keeping the methods.
    auto& slot = Data().byType[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type = type;
    }
    return *slot;
}

void TypeRegistry::Index(const TypeInfo& info) {
    // A repeated full name points to the latest record, while emplace leaves a short name with its
    // first owner. With "A.Button" registered before "B.Button", "Button" finds the former.
    Data().byFullName[info.fullName] = &info;
    Data().byShortName.emplace(info.shortName, &info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& d = Data();
    std::string key(name);
    if (auto it = d.byFullName.find(key); it != d.byFullName.end()) return it->second;
    if (auto it = d.byShortName.find(key); it != d.byShortName.end()) return it->second;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& d = Data();
    auto it = d.byType.find(type);
    if (it == d.byType.end() || it->second->fullName.empty()) return nullptr;
    return it->second.get();
}

const TypeInfo& TypeRegistry::Of(std::type_index type) {
    // A record made here gets names but is not passed to Index, so it can be found by type
    // afterwards but not by name.
    TypeInfo& info = Entry(type);
    if (info.fullName.empty()) {
        info.fullName = Demangle(type.name());
        for (auto& c : info.fullName)
            if (c == ':') c = '.';
        // "a..b" from "a::b"
        std::string cleaned;
        for (size_t i = 0; i < info.fullName.size(); ++i) {
            // Skips the first dot of each pair: "engine::Camera" has become "engine..Camera" and
            // ends as "engine.Camera", with the short name "Camera".
            if (info.fullName[i] == '.' && i + 1 < info.fullName.size() && info.fullName[i + 1] == '.') continue;
            cleaned += info.fullName[i];
        }
        info.fullName = cleaned;
        auto dot = info.fullName.rfind('.');
        info.shortName = dot == std::string::npos ? info.fullName : info.fullName.substr(dot + 1);
    }
    return info;
}

std::unique_ptr<Object> TypeRegistry::Create(std::string_view name) {
    const TypeInfo* info = Find(name);
    // Gives null for an unknown name and for a type without a factory, such as an abstract one.
    if (!info || !info->factory) return nullptr;
    return std::unique_ptr<Object>(info->factory());
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so the result does not depend on the locale and other bytes must
        // match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool StrictlyDerives(const TypeInfo& t, const TypeInfo& base) { return t.type != base.type && t.IsA(base); }

}  // namespace

void TypeRegistry::Unregister(std::type_index type) {
    auto& d = Data();
    auto it = d.byType.find(type);
    if (it == d.byType.end()) return;
    const TypeInfo* info = it->second.get();
    // A name is erased only if it still points to this record, since another type may hold it. The
    // record itself goes last because its names are needed for these look-ups; pointers to it are
    // invalid afterwards.
    if (auto f = d.byFullName.find(info->fullName); f != d.byFullName.end() && f->second == info) d.byFullName.erase(f);
    if (auto s = d.byShortName.find(info->shortName); s != d.byShortName.end() && s->second == info) d.byShortName.erase(s);
    d.byType.erase(it);
}

const TypeInfo* TypeRegistry::FindSubclassIgnoreCase(const TypeInfo& base, std::string_view fullName) {
    std::vector<const TypeInfo*> fits;
    // The scan does not stop at the first fit, so that a second one is noticed.
    for (auto& [type, info] : Data().byType)
        if (!info->fullName.empty() && EqualsIgnoreCase(info->fullName, fullName) && StrictlyDerives(*info, base))
            fits.push_back(info.get());
    if (fits.empty()) return nullptr;
    if (fits.size() > 1) {
        // Hash map order is unspecified; sorting keeps the error text the same from run to run.
        std::sort(fits.begin(), fits.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
        std::string names;
        for (auto* f : fits) names += (names.empty() ? "" : ", ") + f->fullName;
        throw AmbiguousTypeName("the class name '" + std::string(fullName) + "' is ambiguous: " + names);
    }
    return fits.front();
}

std::vector<const TypeInfo*> TypeRegistry::ConcreteSubclasses(const TypeInfo& base) {
    std::vector<const TypeInfo*> out;
    // Having a factory is the test for concrete, so a class that cannot be default constructed is
    // left out too.
    for (auto& [type, info] : Data().byType)
        if (!info->fullName.empty() && info->factory && StrictlyDerives(*info, base)) out.push_back(info.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
    return out;
}

std::string TypeRegistry::Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that cannot be demangled is returned unchanged. The text is copied before the free
    // because the demangler allocates its buffer with malloc; freeing null does nothing.
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}

}  // namespace engine
