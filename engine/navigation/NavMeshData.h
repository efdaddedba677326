#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

// A baked navigation mesh, the asset "NavMesh/<name>" read from
// content/resources/NavMesh/<name>.navmesh: format version, build settings, the hash of the
// geometry it was built from, the pose of the surface when baked, and the Detour tiles in
// world space. The file may be missing; the asset then has no tiles and the surface bakes.
class NavMeshData : public Asset {
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr const char* kExtension = ".navmesh";

    uint32_t version = kVersion;
    NavMeshBuildSettings settings;
    uint64_t inputHash = 0;
    Vector3 bakedPosition;
    Quaternion bakedRotation = Quaternion::identity();
    Vector3 boundsMin, boundsMax;
    std::vector<std::vector<uint8_t>> tiles;

    bool HasTiles() const { return !tiles.empty(); }
    // Why the file could not be used ("" when it was read, or when there was none).
    const std::string& loadError() const { return loadError_; }
    bool fileFound() const { return fileFound_; }
    // Where the asset's file lies (or would lie) in the current content folder.
    std::filesystem::path ExpectedFile() const;

    std::vector<uint8_t> Serialize() const;
    // False (with the reason in `error`) for a truncated, foreign or wrong-version file.
    bool Parse(const std::vector<uint8_t>& bytes, std::string& error);

    bool LoadFrom(const std::filesystem::path& file) override;

    // Engine-internal: the result of a bake replaces what was read.
    void Assign(const NavMeshData& other);

private:
    std::string loadError_;
    bool fileFound_ = false;
};

}  // namespace engine
