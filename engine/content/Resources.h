#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Engine;
class GameObject;

// An asset known by its resource path: sprites, textures, materials, audio clips. Modules
// that give them data (rendering, audio) read it on load; until then they are named handles.
class Asset : public Object {
public:
    const std::string& path() const { return path_; }
    // Reads the asset's data from `file` (which may not exist for name-only assets).
    virtual bool LoadFrom(const std::filesystem::path& file) { return true; }
    // Asset kinds that need a file on disk say so; others resolve by name alone.
    virtual bool RequiresFile() const { return false; }
    // The file found for it (any extension), or empty; pictures are read from it only when drawn.
    const std::filesystem::path& file() const { return file_; }

private:
    friend class Resources;
    std::string path_;
    std::filesystem::path file_;
};

class Texture;
// A picture cut from a texture; here each sprite is the whole of the texture of the same name.
class Sprite : public Asset {
public:
    // The texture it comes from (loaded by its path); null when there is none.
    Texture* texture() const;
};
// A picture. A PNG file gives its size from its header when loaded; the pixels are decoded only
// when drawn. A missing or other kind of file leaves a name with size 0 x 0.
class Texture : public Asset {
public:
    Texture() = default;
    // A picture made in code, of a size and with no file.
    Texture(std::string name, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Reads the PNG header; a broken one is logged with the file's name and leaves 0 x 0.
    bool LoadFrom(const std::filesystem::path& file) override;

private:
    int width_ = 0;
    int height_ = 0;
};
// A surface: content/resources/Materials/<name>.json, {"shader": "...", "color": [r, g, b, a],
// "mainTexture": "@Textures/...", "mainTextureScale": [x, y], "mainTextureOffset": [x, y]}.
// Without a file it is a name only. Properties are also reached by name or id: "_MainTex" is
// the main texture with its scale and offset, "_Color" the main colour; other names hold
// colours and textures of their own.
class Material : public Asset {
public:
    std::string shader;
    Color color = Color::white();
    bool hasColor = false;  // the file gives a colour (or "_Color" was set)
    Ref<Texture> mainTexture;
    Vector2 mainTextureScale{1.f, 1.f};
    Vector2 mainTextureOffset{0.f, 0.f};

    // The same id for the same name for the whole process.
    static int PropertyToID(const std::string& name);
    static int MainTexId();
    static int ColorId();

    bool HasColor(int id) const;
    Color GetColor(int id) const;  // white when unset
    void SetColor(int id, const Color& c);
    bool HasTexture(int id) const;
    Texture* GetTexture(int id) const;
    void SetTexture(int id, Texture* texture);
    Vector2 GetTextureScale(int id) const;  // (1, 1) when unset
    void SetTextureScale(int id, const Vector2& scale);
    Vector2 GetTextureOffset(int id) const;  // (0, 0) when unset
    void SetTextureOffset(int id, const Vector2& offset);
    Color GetColor(const std::string& name) const { return GetColor(PropertyToID(name)); }
    void SetColor(const std::string& name, const Color& c) { SetColor(PropertyToID(name), c); }
    Texture* GetTexture(const std::string& name) const { return GetTexture(PropertyToID(name)); }
    void SetTexture(const std::string& name, Texture* t) { SetTexture(PropertyToID(name), t); }
    Vector2 GetTextureScale(const std::string& name) const { return GetTextureScale(PropertyToID(name)); }
    void SetTextureScale(const std::string& name, const Vector2& s) { SetTextureScale(PropertyToID(name), s); }
    Vector2 GetTextureOffset(const std::string& name) const { return GetTextureOffset(PropertyToID(name)); }
    void SetTextureOffset(const std::string& name, const Vector2& o) { SetTextureOffset(PropertyToID(name), o); }

    // A copy of every property, named "<name> (Instance)", owned by the caller; the asset is untouched.
    std::unique_ptr<Material> Clone() const;

    bool LoadFrom(const std::filesystem::path& file) override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 scale{1.f, 1.f};
        Vector2 offset{0.f, 0.f};
    };
    std::unordered_map<int, Color> colors_;          // other than "_Color"
    std::unordered_map<int, TextureSlot> textures_;  // other than "_MainTex"
};

// A data asset authored as JSON; enabled when loaded or created, disabled when unloaded.
class DataAsset : public Object {
public:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    template <class T>
    static T* CreateInstance() {
        auto a = std::make_unique<T>();
        T* raw = a.get();
        Adopt(std::move(a));
        return raw;
    }

private:
    static void Adopt(std::unique_ptr<DataAsset> a);
};

// Loads resources by path below content/resources: templates ("Pool/Dog"), data assets
// ("UserData"), and named assets. Repeated loads give the same instance.
class Resources {
public:
    explicit Resources(Engine& engine);
    ~Resources();

    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadTyped(path, typeid(T), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
                                          &MakeDefault<T>));
    }
    // Everything of type T in the folder and its subfolders, ordered by path.
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (auto& path : ListFolder(folder))
            if (T* t = dynamic_cast<T*>(LoadTyped(path, typeid(T), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
                                                  &MakeDefault<T>, true)))
                out.push_back(t);
        return out;
    }
    static std::vector<std::string> ListFolder(const std::string& folder);
    // Disables and frees every loaded data asset and template.
    void UnloadAll();

    static Object* LoadTyped(const std::string& path, std::type_index type, bool (*fits)(Object*),
                             Object* (*makeDefault)(), bool quiet = false);

private:
    template <class T>
    static Object* MakeDefault() {
        if constexpr (std::is_base_of_v<Asset, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            return new T();
        else
            return nullptr;
    }
    Object* LoadImpl(const std::string& path, std::type_index type, bool (*fits)(Object*), Object* (*makeDefault)(),
                     bool quiet);

    Engine& engine_;
    std::filesystem::path root_;
    std::unordered_map<std::string, Object*> cache_;  // by path and kind
    std::vector<std::unique_ptr<Object>> owned_;
    std::set<std::string> loading_;
};

}  // namespace engine
