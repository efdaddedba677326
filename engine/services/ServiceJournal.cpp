#include "engine/services/ServiceJournal.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/services/ServiceStandIn.h"
#include "engine/storage/SafeFile.h"

namespace engine {

namespace {

std::map<std::string, ServiceJournal::SectionWriter>& Writers() {
    // Made on first use, since static initialisers of other source files call Register in no fixed
    // order.
    static std::map<std::string, ServiceJournal::SectionWriter> writers;
    return writers;
}

}  // namespace

bool ServiceJournal::Register(const std::string& section, SectionWriter writer) {
    // emplace leaves an existing entry alone, so `second` is false for a taken name.
    return Writers().emplace(section, std::move(writer)).second;
}

nlohmann::json ServiceJournal::Collect(Engine& engine) {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [name, writer] : Writers()) {
        // One broken section must not cost the others.
        try {
            doc[name] = writer(engine);
        } catch (...) {
            Log::Error("Service journal: the section '{}' could not be written: {}", name,
                       ExceptionText(std::current_exception()));
            // A failed section stays visible as null instead of missing.
            doc[name] = nullptr;
        }
    }
    return doc;
}

bool ServiceJournal::WriteFile(Engine& engine, const std::filesystem::path& file, std::string& error) {
    // Texts from outside (event names, parameters) may hold broken UTF-8: replace, never throw.
    const std::string text = Collect(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!SafeFile::WriteAtomic(file, text)) {
        error = file.string() + ": could not be written";
        return false;
    }
    return true;
}

nlohmann::json ServiceJournal::CallsOf(const ServiceStandIn& standIn) {
    nlohmann::json calls = nlohmann::json::array();
    for (const ServiceCall& c : standIn.Calls())
        calls.push_back({{"call", c.api}, {"arguments", c.arguments}, {"frame", c.frame}, {"mainThread", c.mainThread}});
    return calls;
}

}  // namespace engine
