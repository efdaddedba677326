#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine {

class ServiceStandIn;

// A JSON file that scripts the outside services' stand-ins for a run (--service-script FILE):
// one object with one section per stand-in, each read by the stand-in that registered it.
//
//   {"admob": {"delivery": "after-ms", "latencyMs": 250,
//              "adapters": [{"name": "A", "ready": false, "description": "timed out"}]},
//    "max":   {"delivery": "never", "initialized": true}}
//
// delivery: "inline", "next-frame", "after-ms" (with latencyMs), "worker" or "never".
class ServiceScript {
public:
    // Reads one section into the engine's stand-in; on a fault returns false and sets `fault`
    // to a text that names the key ("key 'admob.delivery': ...").
    using SectionReader = std::function<bool(const nlohmann::json& section, Engine& engine, std::string& fault)>;

    // Registers a section name; done once by each stand-in, at start-up.
    static bool Register(const std::string& section, SectionReader reader);

    // Applies the file. An unknown section, key or value leaves `error` naming the file and the key.
    static bool ApplyFile(Engine& engine, const std::filesystem::path& file, std::string& error);
    static bool ApplyText(Engine& engine, const std::string& json, const std::string& source, std::string& error);

    // ---- helpers for section readers
    // Fails on any key of `section` not in `known`.
    static bool OnlyKeys(const nlohmann::json& section, const std::string& name, std::initializer_list<const char*> known,
                         std::string& fault);
    // Reads "delivery" and "latencyMs" into the stand-in's delivery mode.
    static bool ReadDelivery(const nlohmann::json& section, const std::string& name, ServiceStandIn& standIn,
                             std::string& fault);
};

}  // namespace engine
