#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A shader known by name. The names come from content/shaders.json ({"shaders": [...]}); the
// engine draws every surface the same way, so a shader is its name and its level-of-detail cap.
class Shader {
public:
    const std::string& name() const { return name_; }
    // The highest level of detail it may use; -1 for no limit.
    int maximumLOD = -1;

    // Null when the name is not listed.
    static Shader* Find(std::string_view name);
    // Same as Material::PropertyToID.
    static int PropertyToID(const std::string& name);

    explicit Shader(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

}  // namespace engine
