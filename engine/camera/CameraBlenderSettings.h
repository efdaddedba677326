#pragma once
#include <string>
#include <vector>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/content/Resources.h"

namespace engine {

// One authored blend between two cameras named by their objects; kAnyCamera matches any.
struct CustomBlend {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;

    void VisitFields(FieldVisitor& v) {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("blend", blend);
    }
};

// A table of blends by camera pair, overriding the brain's default blend.
class CameraBlenderSettings : public DataAsset {
public:
    static constexpr const char* kAnyCamera = "**ANY CAMERA**";

    std::vector<CustomBlend> customBlends;

    void VisitFields(FieldVisitor& v) override {
        DataAsset::VisitFields(v);
        v.Field("customBlends", customBlends);
    }
    // The exact pair first, then any camera to `to`, then `from` to any camera; false when none.
    bool Find(const std::string& from, const std::string& to, CameraBlendDefinition& out) const;
};

}  // namespace engine
