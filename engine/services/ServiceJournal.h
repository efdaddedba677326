#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine {

class ServiceStandIn;

// What the outside services' stand-ins were asked during a run (--service-journal FILE): one
// JSON object with one section per stand-in, each written by the stand-in that registered it.
//
//   {"analytics":   [{"name": "ads_Aoa_loaded", "frame": 12, "parameters": [{"name": "value", "type": "string", "value": "1"}]}],
//    "attribution": [{"call": "AdRevenueStart", "frame": 3}, ...]}
//
// A stand-in registers its section once, from a static initialiser of its own file:
//
//   const bool kJournal = ServiceJournal::Register("consent", [](Engine& e) { return ServiceJournal::CallsOf(...); });
class ServiceJournal {
public:
    // Writes one section from the run's engine. A stand-in the run never made should write its
    // empty journal (look it up with Engine::FindModule rather than make it).
    using SectionWriter = std::function<nlohmann::json(Engine& engine)>;

    // Registers a section name; false (and the first writer kept) for a name already taken.
    static bool Register(const std::string& section, SectionWriter writer);

    // Every registered section, by name.
    static nlohmann::json Collect(Engine& engine);
    // Collects and replaces `file` atomically; false with `error` naming the file on failure.
    static bool WriteFile(Engine& engine, const std::filesystem::path& file, std::string& error);

    // A stand-in's call journal: [{"call", "arguments", "frame", "mainThread"}], for sections
    // that need no more than that.
    static nlohmann::json CallsOf(const ServiceStandIn& standIn);
};

}  // namespace engine
