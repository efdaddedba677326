#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Object;
class Scene;
class Transform;
struct Vector3;
struct Quaternion;

// A content file that cannot be used; the message names the file and the field.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& where, const std::string& what)
        : std::runtime_error(file + ": " + (where.empty() ? "" : where + ": ") + what), file_(file) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// Builds objects from JSON content and copies objects. Nothing is half-built: on an error
// every object of the file is freed again and a ContentError is thrown.
class ContentLoader {
public:
    // Objects of a document's "objects" array, created inert in `staging` (no hooks run).
    static std::vector<GameObject*> BuildDocument(const nlohmann::json& doc, const std::string& file, Scene* staging);
    // One object (a template's root), created inert in `staging`.
    static GameObject* BuildTemplate(const nlohmann::json& doc, const std::string& file, Scene* staging);
    // Reads an object's authored fields from a JSON object (data assets, overrides).
    static void ReadFields(Object& target, const nlohmann::json& fields, const std::string& file,
                           const std::string& where);
    // Instantiation: copies the hierarchy, maps references inside it to the copies, places
    // the copy under `parent` (or in the active scene) and runs its hooks.
    static GameObject* Clone(const GameObject& original, Transform* parent, const Vector3* position,
                             const Quaternion* rotation);
    // Moves inert roots into `scene` and runs their created and enabled hooks together.
    static void Activate(const std::vector<GameObject*>& roots, Scene* scene);
    static nlohmann::json ParseFile(const std::filesystem::path& path);
};

// Layers by name, from content/layers.json (an array of up to 32 names).
class LayerMask {
public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
