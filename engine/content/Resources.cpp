/*
 * Finds, builds and caches content by path, giving one shared instance per cache key. A request
 * passes the path check, then the cache, then one of three routes chosen from the requested type:
 * a template built in the template scene, a named asset matched to a file of any extension, or a
 * data asset read from JSON. Named and data assets are owned here, while templates are only
 * pointed to by the cache. Results are cached once they are built, so a failed load is tried again
 * on the next request.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// DataAsset derives from Object and not from Asset, which lets KindFor tell JSON data from named
// assets.
ENGINE_REGISTER_TYPE(Asset, Object, "Asset");
ENGINE_REGISTER_TYPE(Sprite, Asset, "Sprite");
ENGINE_REGISTER_TYPE(Texture, Asset, "Texture");
ENGINE_REGISTER_TYPE(Material, Asset, "Material");
ENGINE_REGISTER_TYPE(DataAsset, Object, "ScriptableObject");

namespace fs = std::filesystem;

void DataAsset::Adopt(std::unique_ptr<DataAsset> a) { Engine::Current().AdoptAsset(std::move(a)); }

// The root is fixed at construction; a later change of the content folder is not followed.
Resources::Resources(Engine& engine) : engine_(engine), root_(engine.contentFolder() / "resources") {}

Resources::~Resources() = default;

// All OnDisable hooks run before anything is freed, so a hook can still reach other data assets.
// The cache holds bare pointers into owned_ and has to be emptied with it.
void Resources::UnloadAll() {
    for (auto& o : owned_)
        if (auto* d = dynamic_cast<DataAsset*>(o.get())) Guarded("OnDisable of a data asset", [d] { d->OnDisable(); });
    owned_.clear();
    cache_.clear();
}

// Paths are relative to the resource root, not to the folder, so they can be passed back to Load:
// "Pool" yields "Pool/Dog". Dropping the extension makes Dog.json and Dog.png one entry in the
// set, which also sorts. A missing folder gives an empty list.
std::vector<std::string> Resources::ListFolder(const std::string& folder) {
    fs::path root = Engine::Current().resources().root_;
    fs::path dir = root / folder;
    std::set<std::string> paths;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        paths.insert(rel.generic_string());
    }
    return {paths.begin(), paths.end()};
}

Object* Resources::LoadTyped(const std::string& path, std::type_index type, bool (*fits)(Object*),
                             Object* (*makeDefault)(), bool quiet) {
    return Engine::Current().resources().LoadImpl(path, type, fits, makeDefault, quiet);
}

namespace {

enum class Kind { Template, Data, Named };

// Component types map to Template because a component is found on a template's root object. A type
// outside these families is tried as data and left to the fits check.
Kind KindFor(std::type_index type) {
    if (type == typeid(GameObject)) return Kind::Template;
    const TypeInfo& info = TypeRegistry::Of(type);
    if (info.IsA(TypeRegistry::Of<DataAsset>())) return Kind::Data;
    if (info.IsA(TypeRegistry::Of<Asset>())) return Kind::Named;
    if (info.IsA(TypeRegistry::Of<Component>())) return Kind::Template;
    return Kind::Data;
}

// A "type" key always means data. Without one, {"name": "x"} counts as a template, so a data file
// that has a "name" field must also state its type.
bool LooksLikeTemplate(const nlohmann::json& j) {
    return j.is_object() && !j.contains("type") && (j.contains("object") || j.contains("components") || j.contains("name"));
}

}  // namespace

// A null result covers refused, missing, broken and unfitting content alike. With quiet set, a
// missing required file or a mismatch is not logged, as LoadAll tries every file of a folder;
// parse errors still are.
Object* Resources::LoadImpl(const std::string& path, std::type_index type, bool (*fits)(Object*),
                            Object* (*makeDefault)(), bool quiet) {
    if (path.empty()) return nullptr;
    std::string pathError;
    if (path.find("..") != std::string::npos || !ContentPath(root_, path, ".json", pathError)) {
        Log::Error("Resources: refusing path '{}' outside the resource folder", path);
        return nullptr;
    }
    Kind kind = KindFor(type);
    // Template and data keys leave out the type, so a GameObject request and a component request
    // share one template. Named keys include it, because a Sprite and a Texture of the same path
    // are separate objects.
    const std::string key = path + (kind == Kind::Template ? "|t" : kind == Kind::Data ? "|d" : "|n:" + TypeRegistry::Of(type).fullName);
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (!Object::IsAlive(it->second->handle())) {
            cache_.erase(it);
        } else {
            Object* o = it->second;
            // The cache holds the root object, so a component request searches that object's own
            // components and takes the first that fits; children are not searched.
            if (kind == Kind::Template && type != typeid(GameObject)) {
                auto* go = static_cast<GameObject*>(o);
                for (auto& c : go->components())
                    if (fits(c.get())) return c.get();
                return nullptr;
            }
            return fits(o) ? o : nullptr;
        }
    }

    fs::path json = root_ / (path + ".json");
    if (kind == Kind::Named) {
        fs::path file;
        std::error_code ec;
        fs::path dir = (root_ / path).parent_path();
        std::string stem = fs::path(path).filename().string();
        // Only the stem is compared, so "Textures/dog" finds dog.png. If several files share the
        // stem, the directory's unspecified order decides.
        if (fs::is_directory(dir, ec))
            for (auto& e : fs::directory_iterator(dir, ec))
                if (e.is_regular_file() && e.path().stem() == stem) {
                    file = e.path();
                    break;
                }
        // Callers without a maker, such as LoadResourceFor, fall back on the registered factory.
        Object* made = makeDefault ? makeDefault() : nullptr;
        if (!made) {
            const TypeInfo* info = TypeRegistry::Find(type);
            if (info && info->factory) made = info->factory();
        }
        auto* asset = dynamic_cast<Asset*>(made);
        if (!asset) {
            delete made;
            return nullptr;
        }
        // From here each early return frees the asset.
        std::unique_ptr<Object> holder(asset);
        if (file.empty() && asset->RequiresFile()) {
            if (!quiet) Log::Warning("Resources: no {} at '{}'", TypeRegistry::Of(type).shortName, path);
            return nullptr;
        }
        // Name, path and file are set before LoadFrom, so an override can already use them.
        asset->SetName(stem);
        asset->path_ = path;
        asset->file_ = file;
        if (!asset->LoadFrom(file)) {
            Log::Error("Resources: '{}' could not be read as {}", file.string(), TypeRegistry::Of(type).shortName);
            return nullptr;
        }
        cache_[key] = asset;
        owned_.push_back(std::move(holder));
        return asset;
    }

    if (!fs::exists(json)) return nullptr;
    nlohmann::json doc;
    try {
        doc = ContentLoader::ParseFile(json);
    } catch (const std::exception& e) {
        Log::Error("Resources: {}", e.what());
        return nullptr;
    }

    if (kind == Kind::Template) {
        if (!LooksLikeTemplate(doc)) {
            if (!quiet) Log::Error("Resources: {}: not a template", json.string());
            return nullptr;
        }
        if (loading_.count(path)) {
            Log::Error("Resources: {}: template refers to itself", json.string());
            return nullptr;
        }
        // Building may load other resources that lead back to this path. The template is not
        // cached until it is complete, so this set is what stops endless recursion. The catch
        // below lets the erase run after a failure too.
        loading_.insert(path);
        GameObject* root = nullptr;
        try {
            root = ContentLoader::BuildTemplate(doc, json.string(), engine_.sceneManager().templateScene());
        } catch (const std::exception& e) {
            Log::Error("Resources: {}", e.what());
        }
        loading_.erase(path);
        if (!root) return nullptr;
        // Cached before the component search: if no component fits, the caller gets null but the
        // template stays for later requests.
        cache_[key] = root;
        if (type == typeid(GameObject)) return root;
        for (auto& c : root->components())
            if (fits(c.get())) return c.get();
        return nullptr;
    }

    // A data asset: {"type": "Name", fields...}; the requested type serves when no type is given.
    if (LooksLikeTemplate(doc) || !doc.is_object()) {
        if (!quiet) Log::Error("Resources: {}: not a data asset", json.string());
        return nullptr;
    }
    // A type named in the file wins over the requested one, so a request for a base type can yield
    // a derived object.
    const TypeInfo* info = nullptr;
    if (doc.contains("type")) {
        if (!doc["type"].is_string() || !(info = TypeRegistry::Find(doc["type"].get<std::string>()))) {
            Log::Error("Resources: {}: type: unknown type {}", json.string(), json_input::Short(doc["type"]));
            return nullptr;
        }
    } else {
        info = TypeRegistry::Find(type);
    }
    if (!info || !info->factory) {
        Log::Error("Resources: {}: no type to create", json.string());
        return nullptr;
    }
    std::unique_ptr<Object> obj(info->factory());
    // Checked before the fields are read, so an unfitting object is dropped without loading what
    // its fields refer to.
    if (!fits(obj.get())) {
        if (!quiet) Log::Error("Resources: {}: a {} is not a {}", json.string(), info->shortName, TypeRegistry::Of(type).shortName);
        return nullptr;
    }
    obj->SetName(fs::path(path).filename().string());
    try {
        ContentLoader::ReadFields(*obj, doc, json.string(), "");
    } catch (const std::exception& e) {
        Log::Error("Resources: {}", e.what());
        return nullptr;
    }
    Object* raw = obj.get();
    // Cached before OnEnable, so a hook that loads this same path gets this instance and not a
    // second one.
    cache_[key] = raw;
    owned_.push_back(std::move(obj));
    if (auto* d = dynamic_cast<DataAsset*>(raw)) Guarded("OnEnable of a data asset", [d] { d->OnEnable(); });
    return raw;
}

namespace detail {

Object* ComponentOfType(GameObject& go, const std::function<bool(Object*)>& fits) {
    for (auto& c : go.components())
        if (fits(c.get())) return c.get();
    return nullptr;
}

// Resolves a reference whose type is known only at run time. Components go through the GameObject
// route, so the whole template is loaded first.
Object* LoadResourceFor(const std::string& path, std::type_index type, bool wantsComponent,
                        const std::function<bool(Object*)>& fits) {
    if (wantsComponent || type == typeid(GameObject)) {
        auto* go = Resources::Load<GameObject>(path);
        if (!go) return nullptr;
        if (type == typeid(GameObject)) return go;
        return ComponentOfType(*go, fits);
    }
    // LoadTyped takes a plain function pointer, which cannot capture, so the callable is reached
    // through this pointer. It is set again on each call, and being per thread keeps parallel
    // loads from mixing their checks.
    static thread_local const std::function<bool(Object*)>* current = nullptr;
    current = &fits;
    return Resources::LoadTyped(path, type, [](Object* o) { return (*current)(o); }, nullptr);
}

}  // namespace detail

// The texture of the same path finds the same picture file.
Texture* Sprite::texture() const { return path().empty() ? nullptr : Resources::Load<Texture>(path()); }

}  // namespace engine
