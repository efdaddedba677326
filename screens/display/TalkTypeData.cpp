/*
 * Finds a speaker's icon by the numeric value of its TalkType, so the list must keep the
 * enumeration's order: Dog is 2 and takes the third entry, with entry 0 belonging to Null.
 */
#include "screens/display/TalkTypeData.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(TalkTypeData, engine::DataAsset, "TalkTypeData");

engine::Sprite* TalkTypeData::GetIcon(TalkType talkType) const {
    const int index = static_cast<int>(talkType);
    if (index < 0 || index >= static_cast<int>(icons.size())) {
        engine::Log::Warning("Icon not found for TalkType: {0}", engine::EnumName(talkType));
        return nullptr;
    }
    return icons[static_cast<size_t>(index)].Get();
}

void TalkTypeData::VisitFields(engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    v.Field("icons", icons);
}
