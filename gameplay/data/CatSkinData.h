#pragma once
#include <vector>

#include "engine/content/Resources.h"
#include "foundation/core/CatSkinType.h"

// The cat's skin materials, indexed by the raw CatSkinType value (Skin_Default 40 to
// Skin_15 55); the entries below 40 are never read.
class CatSkinData : public engine::DataAsset {
public:
    std::vector<engine::Ref<engine::Material>> materials;

    // Null, with an error naming the asset, when the table has no material at that index.
    engine::Material* GetCatSkin(CatUtilities::CatSkinType catSkinType) const;

    void VisitFields(engine::FieldVisitor& v) override;
};
