/*
 * Stores a material's properties behind integer ids and fills them from a JSON file. Names become
 * ids through one table shared by the process, and each accessor then picks its storage: the main
 * colour and main texture live in public fields, other ids in per-material maps. Setting a field
 * directly or through its id therefore changes the same value. Loading goes through ContentLoader,
 * which calls back into VisitFields.
 */
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Shared by all materials; the mutex guards the map, so hold it for any access to ids.
struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

}  // namespace

// The candidate id is computed before the insert and dropped if the name is known. The first name
// gets 1, the next new one 2, so 0 is never handed out; ids follow the order of first use and
// should not be saved.
int Material::PropertyToID(const std::string& name) {
    PropertyNames& names = Names();
    std::lock_guard lock(names.mutex);
    auto [it, added] = names.ids.try_emplace(name, static_cast<int>(names.ids.size()) + 1);
    return it->second;
}

int Material::MainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

int Material::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}

// The main colour can be unset and still readable: GetColor then returns the field, which starts
// white.
bool Material::HasColor(int id) const { return id == ColorId() ? hasColor : colors_.contains(id); }

Color Material::GetColor(int id) const {
    if (id == ColorId()) return color;
    auto it = colors_.find(id);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(int id, const Color& c) {
    if (id == ColorId()) {
        color = c;
        hasColor = true;
    } else {
        colors_[id] = c;
    }
}

bool Material::HasTexture(int id) const { return id == MainTexId() || textures_.contains(id); }

Texture* Material::GetTexture(int id) const {
    if (id == MainTexId()) return mainTexture.Get();
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.texture.Get();
}

// For other ids the first setter called creates the slot and the rest keeps its defaults: setting
// only a scale of (2, 2) leaves a null texture and offset (0, 0).
void Material::SetTexture(int id, Texture* texture) {
    if (id == MainTexId()) mainTexture = texture;
    else textures_[id].texture = texture;
}

Vector2 Material::GetTextureScale(int id) const {
    if (id == MainTexId()) return mainTextureScale;
    auto it = textures_.find(id);
    return it == textures_.end() ? Vector2::one() : it->second.scale;
}

void Material::SetTextureScale(int id, const Vector2& scale) {
    if (id == MainTexId()) mainTextureScale = scale;
    else textures_[id].scale = scale;
}

Vector2 Material::GetTextureOffset(int id) const {
    if (id == MainTexId()) return mainTextureOffset;
    auto it = textures_.find(id);
    return it == textures_.end() ? Vector2::zero() : it->second.offset;
}

void Material::SetTextureOffset(int id, const Vector2& offset) {
    if (id == MainTexId()) mainTextureOffset = offset;
    else textures_[id].offset = offset;
}

// The resource path and file are not carried over, and textures are shared with the original, not
// duplicated. A new property must be added here by hand.
std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(name() + " (Instance)");
    copy->shader = shader;
    copy->color = color;
    copy->hasColor = hasColor;
    copy->mainTexture = mainTexture;
    copy->mainTextureScale = mainTextureScale;
    copy->mainTextureOffset = mainTextureOffset;
    copy->colors_ = colors_;
    copy->textures_ = textures_;
    return copy;
}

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
        // The value alone cannot tell an authored white from the default, so the key's presence
        // decides.
        hasColor = doc.contains("color");
    } catch (const std::exception& e) {
        // A broken file leaves a plain material; the line names the file and the field.
        Log::Error("Material: {}", e.what());
        // Reading may have set some fields before it threw, so each one is put back to its
        // default. The result is still true, which makes Resources keep and cache the plain
        // material.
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
