/*
 * Adds the active voices into one interleaved block, stepping through each clip at its own rate
 * and blending neighbouring frames. Voices without usable data are marked finished and skipped.
 * Positions live in the voices, so the next call continues where this one stopped.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The clip's value of channel `ch` at a fractional frame; 0 past the end of a non-looping clip.
float At(const ClipData& d, double pos, int ch, bool loop) {
    int frames = d.frames();
    auto index = static_cast<int64_t>(std::floor(pos));
    double frac = pos - static_cast<double>(index);
    auto read = [&](int64_t i) -> float {
        // Wrapping blends the end of a loop into its start: with 4 frames, position 3.5 averages
        // frames 3 and 0.
        if (loop) i %= frames;
        if (i < 0 || i >= frames) return 0.f;
        return d.samples[static_cast<size_t>(i) * d.channels + ch];
    };
    float a = read(index), b = read(index + 1);
    return static_cast<float>(a + (b - a) * frac);
}

}  // namespace

void AudioMixer::Mix(std::vector<MixVoice>& voices, float* out, int frames, int outChannels, int outRate) {
    if (frames <= 0 || outChannels <= 0 || outRate <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * outChannels, 0.f);
    for (auto& v : voices) {
        if (v.paused || v.finished) continue;
        if (!v.data || v.data->frames() == 0 || v.data->channels <= 0) {
            v.finished = true;  // nothing to play, looping or not
            continue;
        }
        const ClipData& d = *v.data;
        const int clipFrames = d.frames();
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves by 0.5.
        const double step = static_cast<double>(d.frequency) / outRate;
        for (int f = 0; f < frames; ++f) {
            if (!v.loop && v.position >= clipFrames) {
                v.finished = true;
                break;
            }
            float* o = out + static_cast<size_t>(f) * outChannels;
            if (d.channels == outChannels) {
                for (int c = 0; c < outChannels; ++c) o[c] += v.volume * At(d, v.position, c, v.loop);
            } else if (d.channels == 1) {
                float s = v.volume * At(d, v.position, 0, v.loop);
                for (int c = 0; c < outChannels; ++c) o[c] += s;
            } else if (outChannels == 1) {
                float sum = 0.f;
                for (int c = 0; c < d.channels; ++c) sum += At(d, v.position, c, v.loop);
                o[0] += v.volume * sum / static_cast<float>(d.channels);
            } else {
                // Neither side is mono here, so channels wrap by index: stereo on four outputs
                // gives 0, 1, 0, 1, while surplus clip channels are left out.
                for (int c = 0; c < outChannels; ++c) o[c] += v.volume * At(d, v.position, c % d.channels, v.loop);
            }
            v.position += step;
            // Keeps the overshoot so the loop stays in time: position 100.25 in a 100-frame clip
            // becomes 0.25.
            if (v.loop && v.position >= clipFrames) v.position = std::fmod(v.position, clipFrames);
        }
        if (!v.loop && v.position >= clipFrames) v.finished = true;
    }
    // Clamped after all voices are added, so 0.8 + 0.7 - 0.9 still gives 0.6.
    for (size_t i = 0; i < static_cast<size_t>(frames) * outChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
