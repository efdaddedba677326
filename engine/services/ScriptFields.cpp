/*
 * Reads optional, typed fields from a JSON section, with one contract for all readers. An absent
 * key returns true and leaves the output untouched, so callers set their defaults beforehand. A
 * wrong value returns false, fills `fault` with the key's path and what was expected, and also
 * leaves the output as it was.
 */
#include "engine/services/ScriptFields.h"

#include "engine/core/JsonInput.h"

namespace engine::script_fields {

namespace {
// For name "unit" and key "delay" this gives "key 'unit.delay': ".
std::string Where(const std::string& name, const char* key) { return "key '" + name + "." + key + "': "; }
}  // namespace

bool ReadBool(const nlohmann::json& section, const std::string& name, const char* key, bool& out, std::string& fault) {
    // The check must come before the lookup, since operator[] on a const JSON object is undefined
    // for a missing key.
    if (!section.contains(key)) return true;
    const nlohmann::json& v = section[key];
    if (!v.is_boolean()) {
        fault = Where(name, key) + "expected true or false, not " + json_input::Short(v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool ReadMilliseconds(const nlohmann::json& section, const std::string& name, const char* key, double& seconds,
                      std::string& fault) {
    if (!section.contains(key)) return true;
    const nlohmann::json& v = section[key];
    int64_t ms = 0;
    if (!json_input::WholeNumber(v, ms) || ms < 0 || ms > 3600000) {
        fault = Where(name, key) + "expected whole milliseconds from 0 to 3600000, not " + json_input::Short(v);
        return false;
    }
    // The script gives milliseconds and the caller receives seconds: 250 becomes 0.25. Both
    // limits, 0 and 3600000, are accepted.
    seconds = static_cast<double>(ms) / 1000.0;
    return true;
}

bool ReadNumber(const nlohmann::json& section, const std::string& name, const char* key, double min, double max,
                double& out, std::string& fault) {
    if (!section.contains(key)) return true;
    const nlohmann::json& v = section[key];
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The bounds are inclusive.
    if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) {
        fault = Where(name, key) + "expected a number from " + json_input::Short(min) + " to " + json_input::Short(max) +
                ", not " + json_input::Short(v);
        return false;
    }
    out = v.get<double>();
    return true;
}

bool ReadText(const nlohmann::json& section, const std::string& name, const char* key, std::optional<std::string>& out,
              std::string& fault) {
    if (!section.contains(key)) return true;
    const nlohmann::json& v = section[key];
    // An explicit null clears a default the caller had set, unlike an absent key, which keeps it.
    // An empty text is stored as a present value.
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (!v.is_string()) {
        fault = Where(name, key) + "expected a text or null, not " + json_input::Short(v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool ReadChoice(const nlohmann::json& section, const std::string& name, const char* key,
                std::initializer_list<const char*> choices, int& index, std::string& fault) {
    if (!section.contains(key)) return true;
    const nlohmann::json& v = section[key];
    std::string list;
    int i = 0;
    for (const char* c : choices) {
        // The result is the position in `choices`, so callers depend on the order they list them
        // in. With "a", "b", "c", the text "b" gives 1. The match is exact, including case.
        if (v.is_string() && v.get<std::string>() == c) {
            index = i;
            return true;
        }
        // Builds the list for the fault text as the search goes on; after three misses it reads "a
        // or b or c".
        list += (list.empty() ? "" : " or ") + std::string(c);
        ++i;
    }
    fault = Where(name, key) + "expected " + list + ", not " + json_input::Short(v);
    return false;
}

}  // namespace engine::script_fields
