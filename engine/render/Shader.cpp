/*
 * Keeps one Shader object per name listed in shaders.json, read when the engine's ShaderModule is
 * constructed. Shader::Find asks the current engine's module, so callers within one engine share
 * the object and see each other's changes to maximumLOD.
 */
#include "engine/render/Shader.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

class ShaderModule final : public EngineModule {
public:
    explicit ShaderModule(Engine& engine) {
        const auto path = engine.contentFolder() / "shaders.json";
        // No file means an empty list without an error, so lookups answer null.
        if (!std::filesystem::exists(path)) return;
        try {
            nlohmann::json j = ContentLoader::ParseFile(path);
            if (!j.is_object() || !j.contains("shaders") || !j["shaders"].is_array()) {
                Log::Error("{}: shaders: expected a list of shader names", path.string());
                return;
            }
            for (const auto& n : j["shaders"]) {
                if (!n.is_string()) {
                    Log::Error("{}: shaders: expected a name, got {}", path.string(), n.dump());
                    continue;
                }
                // A repeated name is skipped, so a list of "a", "b", "a" gives two shaders.
                if (!Find(n.get<std::string>())) shaders.push_back(std::make_unique<Shader>(n.get<std::string>()));
            }
        } catch (const std::exception& e) {
            Log::Error("{}: the shader list is not read: {}", path.string(), e.what());
        }
    }
    Shader* Find(std::string_view name) const {
        for (const auto& s : shaders)
            if (s->name() == name) return s.get();
        return nullptr;
    }
    // Held by pointer so that a Shader handed out by Find stays at its address if the list grows.
    std::vector<std::unique_ptr<Shader>> shaders;
};

}  // namespace

Shader* Shader::Find(std::string_view name) { return Engine::Current().Module<ShaderModule>().Find(name); }

int Shader::PropertyToID(const std::string& name) { return Material::PropertyToID(name); }

}  // namespace engine
