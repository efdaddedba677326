#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/ClipData.h"

namespace engine {

// Decodes RIFF/WAVE files: PCM of 8, 16, 24 or 32 bits and 32-bit float, 1 to 8 channels.
// Every chunk size is checked against the bytes present; a short data chunk keeps its whole frames.
class WavReader {
public:
    // False with `error` set when the bytes are no usable WAV file.
    static bool Decode(std::span<const uint8_t> bytes, ClipData& out, std::string& error);
    static bool ReadFile(const std::filesystem::path& file, ClipData& out, std::string& error);
    // A 16-bit PCM file of the samples (interleaved, clamped to [-1, 1]).
    static std::string Encode16(const ClipData& data);
};

}  // namespace engine
