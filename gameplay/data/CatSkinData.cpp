/*
 * Finds a cat skin's material by using the enum's number directly as the table index, with no
 * offset.
 */
#include "gameplay/data/CatSkinData.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CatSkinData, engine::DataAsset, "CatSkinData");

engine::Material* CatSkinData::GetCatSkin(CatUtilities::CatSkinType catSkinType) const {
    const int index = static_cast<int>(catSkinType);
    // A table that is too short and an empty entry give the same null. Skin_Default needs index
    // 40, so at least 41 entries.
    engine::Material* m = index >= 0 && index < static_cast<int>(materials.size()) ? materials[index].Get() : nullptr;
    if (!m)
        engine::Log::Error("CatSkinData '{}': materials[{}]: no material for {}", name(), index,
                           engine::EnumName(catSkinType));
    return m;
}

void CatSkinData::VisitFields(engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    v.Field("materials", materials);
}
