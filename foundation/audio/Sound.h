#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "foundation/audio/SFXType.h"

// One row of the sound table.
struct Sound {
    std::string description;
    SFXType type = SFXType::btnClick;
    engine::Ref<engine::AudioClip> clip;
    float volume = 1.f;
    // 2 plays on the second effect source, any other value on the first.
    int preferedAudioSource = 1;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("description", description);
        v.Field("type", type);
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("preferedAudioSource", preferedAudioSource);
    }
};
