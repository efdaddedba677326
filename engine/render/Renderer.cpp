/*
 * Resolves a renderer's colour and its material slots, with slot 0 kept in material_ and later
 * ones cloned into ownSlots_.
 */
#include "engine/render/Renderer.h"

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Renderer, Behaviour, "Renderer");

Color Renderer::DrawColor() const {
    if (const Material* m = drawnMaterial(); m && m->hasColor) return m->color;
    return color;
}

void Renderer::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("primitive", primitive);
    v.Field("size", size);
    v.Field("color", color);
    material_.Visit(v, "material");
    const size_t before = sharedSlots_.size();
    v.Field("materials", sharedSlots_);
    if (sharedSlots_.size() != before) ownSlots_.clear();
    // The first listed material serves as the main one when "material" gave none.
    if (!sharedSlots_.empty() && !material_.shared() && sharedSlots_[0]) material_.SetShared(sharedSlots_[0].Get());
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    if (sharedSlots_.empty()) {
        out.push_back(material());
        return out;
    }
    // ownSlots_[i - 1] holds slot i, so {A, null, C} yields {null, copy of C}; slot 0 comes from
    // material(), so both calls return the same copy.
    if (ownSlots_.empty())
        for (size_t i = 1; i < sharedSlots_.size(); ++i)
            ownSlots_.push_back(sharedSlots_[i] ? sharedSlots_[i]->Clone() : nullptr);
    out.push_back(sharedSlots_[0] ? material() : nullptr);
    for (auto& m : ownSlots_) out.push_back(m.get());
    return out;
}

}  // namespace engine
