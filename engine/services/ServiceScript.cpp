#include "engine/services/ServiceScript.h"

#include <map>

#include "engine/core/JsonInput.h"
#include "engine/services/ServiceStandIn.h"

namespace engine {

namespace {

// Lives inside a function so that it exists by the time a static initialiser in another source
// file registers, whatever the order.
std::map<std::string, ServiceScript::SectionReader>& Readers() {
    static std::map<std::string, ServiceScript::SectionReader> readers;
    return readers;
}

}  // namespace

bool ServiceScript::Register(const std::string& section, SectionReader reader) {
    // A second registration of a name replaces the first reader, unlike ServiceJournal::Register,
    // which keeps the first writer.
    Readers()[section] = std::move(reader);
    return true;
}

bool ServiceScript::ApplyFile(Engine& engine, const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (!json_input::ReadFile(file, kSmallJsonLimits, text, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return ApplyText(engine, text, file.string(), error);
}

bool ServiceScript::ApplyText(Engine& engine, const std::string& json, const std::string& source, std::string& error) {
    std::string why;
    std::optional<nlohmann::json> parsed = json_input::Parse(json, kSmallJsonLimits, why);
    if (!parsed) {
        error = source + ": not valid JSON: " + why;
        return false;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        error = source + ": expected an object with one section per service";
        return false;
    }
    // Section names first; a reader's fault stops the run, whatever was applied before it.
    for (auto& [name, section] : doc.items()) {
        if (!Readers().count(name)) {
            error = source + ": unknown section '" + name + "'";
            return false;
        }
        if (!section.is_object()) {
            error = source + ": section '" + name + "': expected an object";
            return false;
        }
    }
    // By now the names are known to have readers, so operator[] finds an entry rather than adding
    // an empty one. Sections run in name order, because nlohmann::json keeps object keys sorted.
    for (auto& [name, section] : doc.items()) {
        std::string fault;
        if (!Readers()[name](section, engine, fault)) {
            error = source + ": " + fault;
            return false;
        }
    }
    return true;
}

bool ServiceScript::OnlyKeys(const nlohmann::json& section, const std::string& name,
                             std::initializer_list<const char*> known, std::string& fault) {
    for (auto& [key, value] : section.items()) {
        bool ok = false;
        // `key` is a std::string, so this compares text, not pointers.
        for (const char* k : known) ok |= key == k;
        if (!ok) {
            fault = "unknown key '" + name + "." + key + "'";
            return false;
        }
    }
    return true;
}

bool ServiceScript::ReadDelivery(const nlohmann::json& section, const std::string& name, ServiceStandIn& standIn,
                                 std::string& fault) {
    if (!section.contains("delivery")) {
        if (section.contains("latencyMs")) {
            fault = "key '" + name + ".latencyMs': needs \"delivery\": \"after-ms\"";
            return false;
        }
        return true;
    }
    static const std::pair<const char*, ServiceDelivery> kModes[] = {{"inline", ServiceDelivery::Inline},
                                                                     {"next-frame", ServiceDelivery::MainNextFrame},
                                                                     {"after-ms", ServiceDelivery::AfterMs},
                                                                     {"worker", ServiceDelivery::Worker},
                                                                     {"never", ServiceDelivery::Never}};
    const nlohmann::json& d = section["delivery"];
    const ServiceDelivery* mode = nullptr;
    if (d.is_string())
        for (auto& [text, m] : kModes)
            if (d.get<std::string>() == text) mode = &m;
    if (!mode) {
        fault = "key '" + name + ".delivery': expected inline, next-frame, after-ms, worker or never, not " + json_input::Short(d);
        return false;
    }
    int latency = 0;
    if (section.contains("latencyMs")) {
        const nlohmann::json& l = section["latencyMs"];
        if (*mode != ServiceDelivery::AfterMs) {
            fault = "key '" + name + ".latencyMs': only with \"delivery\": \"after-ms\"";
            return false;
        }
        // 250.0 is refused because it is stored as a float. An unsigned value past the int64_t
        // range turns negative on conversion and fails the lower bound; the upper bound also keeps
        // the cast to int below in range.
        if (!l.is_number_integer() || l.get<int64_t>() < 0 || l.get<int64_t>() > 3600000) {
            fault = "key '" + name + ".latencyMs': expected whole milliseconds from 0 to 3600000, not " + json_input::Short(l);
            return false;
        }
        latency = static_cast<int>(l.get<int64_t>());
    } else if (*mode == ServiceDelivery::AfterMs) {
        fault = "key '" + name + ".latencyMs': needed with \"delivery\": \"after-ms\"";
        return false;
    }
    // Set last, after both keys have passed, so a fault leaves the old delivery in place.
    standIn.SetDelivery(*mode, latency);
    return true;
}

}  // namespace engine
