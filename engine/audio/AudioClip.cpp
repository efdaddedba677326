/*
 * Gives a clip its shared sample data, either read from a WAV file or handed over by code, in
 * which case the current engine takes ownership.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/WavReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(AudioClip, Asset, "AudioClip");

bool AudioClip::LoadFrom(const std::filesystem::path& file) {
    auto d = std::make_shared<ClipData>();
    std::string error;
    if (!WavReader::ReadFile(file, *d, error)) {
        Log::Error("AudioClip: {}: {}", file.string(), error);
        return false;
    }
    // Replaced only after a complete read, so a failed load leaves the earlier samples in place.
    data_ = std::move(d);
    return true;
}

AudioClip* AudioClip::Create(std::string name, ClipData data) {
    auto clip = std::make_unique<AudioClip>();
    AudioClip* raw = clip.get();
    raw->SetName(std::move(name));
    raw->data_ = std::make_shared<const ClipData>(std::move(data));
    Engine::Current().AdoptAsset(std::move(clip));
    return raw;
}

}  // namespace engine
