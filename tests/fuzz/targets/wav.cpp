// A WAV file: decode, then encode what was decoded and decode that again.
#include <span>

#include "FuzzSupport.h"
#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ClipData clip;
    std::string error;
    if (engine::WavReader::Decode(std::span<const uint8_t>(data, size), clip, error) && clip.frames() < 100000) {
        std::string again = engine::WavReader::Encode16(clip);
        engine::ClipData back;
        engine::WavReader::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(again.data()), again.size()), back,
                                  error);
    }
    return 0;
}
