#pragma once
#include <memory>
#include <vector>

#include "engine/audio/ClipData.h"

namespace engine {

// One playing clip as the mixer sees it.
struct MixVoice {
    int id = 0;
    std::shared_ptr<const ClipData> data;
    double position = 0.0;  // in frames of the clip
    float volume = 1.f;
    bool loop = false;
    bool paused = false;
    bool finished = false;  // set when a non-looping voice ran out
};

// Sums voices into an interleaved float buffer: linear resampling to the output rate, mono
// spread to every channel, more channels folded down, the sum clamped to [-1, 1]. A pure
// function of its inputs; it advances each voice's position.
class AudioMixer {
public:
    static void Mix(std::vector<MixVoice>& voices, float* out, int frames, int outChannels, int outRate);
};

}  // namespace engine
