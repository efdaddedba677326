/*
 * Keeps a clip with its type and volume, so the music player can find a row by type and apply the
 * rest to its source.
 */
#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "foundation/audio/MusicType.h"

// One row of the music table.
struct Music {
    std::string description;
    MusicType type = MusicType::BG;
    engine::Ref<engine::AudioClip> clip;
    float volume = 1.f;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("description", description);
        v.Field("type", type);
        v.Field("clip", clip);
        v.Field("volume", volume);
    }
};
