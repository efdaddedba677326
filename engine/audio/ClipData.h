#pragma once
#include <vector>

namespace engine {

// Decoded samples of a clip: interleaved floats in [-1, 1]. Shared read-only with the mixer thread.
struct ClipData {
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double length() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
};

}  // namespace engine
