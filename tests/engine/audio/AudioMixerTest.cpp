/*
 * Voices built from tiny hand-written clips are mixed into a float buffer, and the output is
 * compared sample by sample. The mixer is called directly, with no engine or device, and it writes
 * each voice's position and finished flag back into the vector, which the tests read afterwards.
 * Most sample values are exact in binary, so whole buffers can be compared with ==.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

std::shared_ptr<const ClipData> Clip(int channels, int rate, std::vector<float> samples) {
    auto d = std::make_shared<ClipData>();
    d->channels = channels;
    d->frequency = rate;
    d->samples = std::move(samples);
    return d;
}

MixVoice Voice(std::shared_ptr<const ClipData> data, float volume = 1.f, bool loop = false) {
    MixVoice v;
    v.data = std::move(data);
    v.volume = volume;
    v.loop = loop;
    return v;
}

std::vector<float> Mix(std::vector<MixVoice>& voices, int frames, int channels = 2, int rate = 4) {
    // Prefilled with 99 so that a sample the mixer fails to overwrite shows up; silence has to be
    // written as zero.
    std::vector<float> out(static_cast<size_t>(frames) * channels, 99.f);
    AudioMixer::Mix(voices, out.data(), frames, channels, rate);
    return out;
}

TEST(AudioMixer, MonoSpreadsToBothChannelsAtItsVolume) {
    std::vector<MixVoice> v{Voice(Clip(1, 4, {0.5f, -0.5f}), 0.5f)};
    // Two clip frames fill three output frames: the last is silent and the voice is finished.
    auto out = Mix(v, 3);
    EXPECT_EQ(out, (std::vector<float>{0.25f, 0.25f, -0.25f, -0.25f, 0.f, 0.f}));
    EXPECT_TRUE(v[0].finished);
}

TEST(AudioMixer, VoicesSumAndTheSumIsClamped) {
    std::vector<MixVoice> v{Voice(Clip(1, 4, {0.75f, 0.25f})), Voice(Clip(1, 4, {0.75f, -0.5f}))};
    // 0.75 + 0.75 = 1.5 is clamped to 1, while 0.25 - 0.5 = -0.25 passes unchanged. The limit
    // applies to the sum, not to each voice.
    auto out = Mix(v, 2, 1);
    EXPECT_EQ(out, (std::vector<float>{1.f, -0.25f}));
}

TEST(AudioMixer, StereoFoldsToMonoAndPlaysStraightToStereo) {
    std::vector<MixVoice> a{Voice(Clip(2, 4, {1.f, 0.f}))};
    // Folding averages the two channels: (1 + 0) / 2 = 0.5.
    EXPECT_EQ(Mix(a, 1, 1), (std::vector<float>{0.5f}));
    std::vector<MixVoice> b{Voice(Clip(2, 4, {0.25f, -0.25f}))};
    EXPECT_EQ(Mix(b, 1, 2), (std::vector<float>{0.25f, -0.25f}));
}

TEST(AudioMixer, HalfRateClipIsInterpolated) {
    std::vector<MixVoice> v{Voice(Clip(1, 2, {0.f, 1.f}))};
    // Rate 2 played at rate 4 advances half a clip frame per output frame, reading positions 0,
    // 0.5, 1 and 1.5.
    auto out = Mix(v, 4, 1, 4);
    EXPECT_EQ(out, (std::vector<float>{0.f, 0.5f, 1.f, 0.5f}));  // the last half step fades to silence
    EXPECT_TRUE(v[0].finished);
}

TEST(AudioMixer, LoopWrapsAndNeverFinishes) {
    std::vector<MixVoice> v{Voice(Clip(1, 4, {0.25f, 0.5f, 0.75f}), 1.f, true)};
    auto out = Mix(v, 7, 1);
    EXPECT_EQ(out, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f, 0.25f}));
    EXPECT_FALSE(v[0].finished);
    // Seven frames over a clip of three leave the position at 7 - 2 * 3 = 1, wrapped and not still
    // counting up.
    EXPECT_DOUBLE_EQ(v[0].position, 1.0);
}

TEST(AudioMixer, PausedVoiceHoldsItsPlaceAndEmptyVoiceFinishes) {
    std::vector<MixVoice> v{Voice(Clip(1, 4, {0.5f})), Voice(nullptr, 1.f, true)};
    v[0].paused = true;
    auto out = Mix(v, 2, 1);
    EXPECT_EQ(out, (std::vector<float>{0.f, 0.f}));
    EXPECT_DOUBLE_EQ(v[0].position, 0.0);
    EXPECT_FALSE(v[0].finished);
    // This voice has no data, so it finishes even though it was told to loop.
    EXPECT_TRUE(v[1].finished);
}

TEST(AudioMixer, VoiceStartsFromItsPosition) {
    std::vector<MixVoice> v{Voice(Clip(1, 4, {0.1f, 0.2f, 0.3f}))};
    v[0].position = 2.0;
    auto out = Mix(v, 2, 1);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], 0.f);
}

}  // namespace
