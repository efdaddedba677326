/*
 * Finds the blend authored for a pair of camera names by scanning the table for one pattern at a
 * time.
 */
#include "engine/camera/CameraBlenderSettings.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(CameraBlenderSettings, DataAsset, "CameraBlenderSettings");

bool CameraBlenderSettings::Find(const std::string& from, const std::string& to, CameraBlendDefinition& out) const {
    auto look = [&](const std::string& f, const std::string& t) {
        for (auto& b : customBlends)
            if (b.from == f && b.to == t) {
                out = b.blend;
                return true;
            }
        return false;
    };
    // The first match ends the search. Without one, out keeps the caller's value, which
    // CameraBrain::BlendFor uses for its default.
    return look(from, to) || look(kAnyCamera, to) || look(from, kAnyCamera);
}

}  // namespace engine
