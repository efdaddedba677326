/*
 * Registers the music table as a data asset and exposes its rows as a field.
 */
#include "foundation/audio/MusicConfig.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(MusicConfig, engine::DataAsset, "MusicConfig");

void MusicConfig::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("sounds", sounds);
}
