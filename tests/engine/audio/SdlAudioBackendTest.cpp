/*
 * Two voices play through a real SDL audio device on its dummy driver, one to its end and one
 * looping until stopped. Mixing goes on in the device's thread, so the test polls the voice count
 * while it waits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/SdlAudioBackend.h"

using namespace engine;

namespace {

// SDL's dummy driver runs the device thread without sound hardware.
TEST(SdlAudioBackend, OpensOnTheDummyDriverAndMixesVoicesToTheirEnd) {
    // The variable has to be set before Open, since SDL picks its driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.Open());
    EXPECT_EQ(backend.driver(), "dummy");
    EXPECT_GT(backend.outputRate(), 0);

    auto d = std::make_shared<ClipData>();
    d->frequency = backend.outputRate();
    d->samples.assign(static_cast<size_t>(backend.outputRate() / 20), 0.5f);  // 50 ms
    VoiceStart v;
    v.voice = 1;
    v.data = d;
    backend.Start(v);
    // Both voices share one clip; they differ in their number and in the loop flag.
    v.voice = 2;
    v.loop = true;
    backend.Start(v);
    EXPECT_EQ(backend.voiceCount(), 2u);

    // Waits for a condition with a deadline, as thread timing varies: a stalled device fails the
    // count check below after five seconds instead of hanging.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend.voiceCount() > 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(backend.voiceCount(), 1u);  // the one-off ran out, the loop goes on
    EXPECT_GT(backend.mixedFrames(), backend.outputRate() / 20);
    backend.Stop(2);
    EXPECT_EQ(backend.voiceCount(), 0u);
    backend.Close();
    EXPECT_FALSE(backend.isOpen());
}

}  // namespace
