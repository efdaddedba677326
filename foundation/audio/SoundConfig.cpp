/*
 * Registers the sound table as a data asset and exposes its rows and clip directory as fields.
 */
#include "foundation/audio/SoundConfig.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SoundConfig, engine::DataAsset, "SoundConfig");

void SoundConfig::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("sounds", sounds);
    v.Field("soundDirectory", soundDirectory);
}
