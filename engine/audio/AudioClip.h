#pragma once
#include <memory>
#include <string>

#include "engine/audio/ClipData.h"
#include "engine/content/Resources.h"

namespace engine {

// A sound loaded from a WAV file under the resource folder ("@Sounds/btnClick").
class AudioClip : public Asset {
public:
    bool LoadFrom(const std::filesystem::path& file) override;
    bool RequiresFile() const override { return true; }

    // A clip made in code (tests, generated tones); owned by the current engine.
    static AudioClip* Create(std::string name, ClipData data);

    const std::shared_ptr<const ClipData>& data() const { return data_; }
    float length() const { return data_ ? static_cast<float>(data_->length()) : 0.f; }
    int frequency() const { return data_ ? data_->frequency : 0; }
    int channels() const { return data_ ? data_->channels : 0; }
    int samples() const { return data_ ? data_->frames() : 0; }

private:
    std::shared_ptr<const ClipData> data_;
};

}  // namespace engine
