#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Enum.h"
#include "engine/core/JsonInput.h"

namespace engine::script_fields {

// Readers of one optional key of a service-script section. Each leaves `out` alone when the key
// is absent and, on a wrong value, returns false with `fault` naming "section.key".

bool ReadBool(const nlohmann::json& section, const std::string& name, const char* key, bool& out, std::string& fault);
// A whole number of milliseconds from 0 to an hour, read as seconds.
bool ReadMilliseconds(const nlohmann::json& section, const std::string& name, const char* key, double& seconds,
                      std::string& fault);
// A number from `min` to `max`.
bool ReadNumber(const nlohmann::json& section, const std::string& name, const char* key, double min, double max,
                double& out, std::string& fault);
// A text; null is taken as none.
bool ReadText(const nlohmann::json& section, const std::string& name, const char* key, std::optional<std::string>& out,
              std::string& fault);
// One of `choices` (lower-case texts), mapped to its index.
bool ReadChoice(const nlohmann::json& section, const std::string& name, const char* key,
                std::initializer_list<const char*> choices, int& index, std::string& fault);

// The member name of an engine enum.
template <RegisteredEnum E>
bool ReadEnum(const nlohmann::json& section, const std::string& name, const char* key, E& out, std::string& fault) {
    if (!section.contains(key)) return true;
    const nlohmann::json& v = section[key];
    if (v.is_string() && EnumParse(v.get<std::string>(), out)) return true;
    std::string names;
    for (E e : EnumValues<E>()) names += (names.empty() ? "" : ", ") + EnumName(e);
    fault = "key '" + name + "." + key + "': expected one of " + names + ", not " + json_input::Short(v);
    return false;
}

}  // namespace engine::script_fields
