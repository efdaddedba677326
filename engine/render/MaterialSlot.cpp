/*
 * Clones the shared material on demand and drops the clone when the asset is replaced.
 */
#include "engine/render/MaterialSlot.h"

#include "engine/core/Fields.h"

namespace engine {

void MaterialSlot::SetShared(Material* m) {
    shared_ = m;
    instance_.reset();
}

Material* MaterialSlot::Instance() {
    if (!instance_) {
        if (Material* s = shared_.Get()) {
            instance_ = s->Clone();
        } else {
            instance_ = std::make_unique<Material>();
            instance_->SetName("(Instance)");
        }
    }
    return instance_.get();
}

void MaterialSlot::Visit(FieldVisitor& v, std::string_view key) {
    Material* before = shared_.Get();
    v.Field(key, shared_);
    // Comparing before and after keeps the copy, and what was written to it, when the visit leaves
    // the reference alone.
    if (shared_.Get() != before) instance_.reset();
}

}  // namespace engine
