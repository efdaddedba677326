#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

void Material::VisitFields(FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Field("shader", shader);
    v.Field("color", color);
    v.Field("mainTexture", mainTexture);
    v.Field("mainTextureScale", mainTextureScale);
    v.Field("mainTextureOffset", mainTextureOffset);
}

bool Material::LoadFrom(const std::filesystem::path& file) {
    if (file.empty() || file.extension() != ".json") return true;  // a name only
    try {
        nlohmann::json doc = ContentLoader::ParseFile(file);
        ContentLoader::ReadFields(*this, doc, file.string(), "");
        hasColor = doc.contains("color");
    } catch (const std::exception& e) {
        // A broken file leaves a plain material; the line names the file and the field.
        Log::Error("Material: {}", e.what());
        shader.clear();
        color = Color::white();
        hasColor = false;
        mainTexture = nullptr;
        mainTextureScale = {1.f, 1.f};
        mainTextureOffset = {0.f, 0.f};
    }
    return true;
}

}  // namespace engine
