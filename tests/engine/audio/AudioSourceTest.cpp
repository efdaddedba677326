/*
 * An audio source is played, paused, muted and stopped while a recording backend notes each start,
 * stop, volume change, pause and resume. The tests compare those events with what the source
 * reports about itself, and stepping the engine moves playback time on. The second fixture writes
 * WAV files into a content folder first, to check that clips load by resource path and from
 * authored objects.
 */
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/WavReader.h"
#include "engine/content/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;
using Kind = RecordingAudioBackend::Kind;

namespace {

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go_ = GameObject::Create("Speaker");
        src_ = go_->AddComponent<AudioSource>();
        // 0.25 s at 8 frames a second: two frames of the 1/60 s clock are well inside it.
        ClipData d;
        d.frequency = 8;
        d.samples = {0.1f, 0.2f};
        shortClip_ = AudioClip::Create("Short", d);
        // The same ClipData is used again at 8 frames a second, so 80 samples last 10 s. This clip
        // is for tests that need a voice still running after a second or more.
        d.samples.assign(80, 0.5f);  // 10 s
        longClip_ = AudioClip::Create("Long", d);
    }
    // Asks for the recorder on each call because SetBackend can replace it; a reference kept from
    // before would then be stale.
    RecordingAudioBackend& rec() { return *AudioSystem::Current().recorder(); }

    GameObject* go_ = nullptr;
    AudioSource* src_ = nullptr;
    AudioClip* shortClip_ = nullptr;
    AudioClip* longClip_ = nullptr;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAndItEndsAfterItsLength) {
    src_->SetClip(shortClip_);
    src_->SetVolume(0.4f);
    src_->Play();
    ASSERT_EQ(rec().Starts("Speaker").size(), 1u);
    auto start = rec().Starts("Speaker")[0];
    EXPECT_EQ(start.clip, "Short");
    EXPECT_FLOAT_EQ(start.volume, 0.4f);
    EXPECT_FALSE(start.oneShot);
    EXPECT_TRUE(src_->isPlaying());
    StepSeconds(0.2f);
    EXPECT_TRUE(src_->isPlaying());
    // 0.3 s in all passes the clip's 0.25 s. The source ends by itself, and the backend is still
    // sent a Stop.
    StepSeconds(0.1f);
    EXPECT_FALSE(src_->isPlaying());
    EXPECT_EQ(rec().events().back().kind, Kind::Stop);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
    src_->SetClip(shortClip_);
    src_->SetLoop(true);
    src_->Play();
    StepSeconds(1.f);
    EXPECT_TRUE(src_->isPlaying());
    // One second is four passes of the clip, and time() stays within a single pass.
    EXPECT_LT(src_->time(), 0.25f);
}

TEST_F(AudioSourceTest, PlayAfterPauseResumesWhereItWasAndPlayOtherwiseRestarts) {
    src_->SetClip(longClip_);
    src_->Play();
    StepSeconds(1.f);
    src_->Pause();
    EXPECT_FALSE(src_->isPlaying());
    float at = src_->time();
    EXPECT_NEAR(at, 1.f, 0.05f);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(src_->time(), at);
    // Play on a paused source continues the same voice: the backend gets a Resume, the number of
    // starts stays at one and the time is unchanged.
    src_->Play();
    EXPECT_TRUE(src_->isPlaying());
    EXPECT_FLOAT_EQ(src_->time(), at);
    EXPECT_EQ(rec().Starts().size(), 1u);
    EXPECT_EQ(rec().events().back().kind, Kind::Resume);

    src_->Play();  // playing, not paused: from the beginning
    EXPECT_EQ(rec().Starts().size(), 2u);
    EXPECT_FLOAT_EQ(src_->time(), 0.f);
}

TEST_F(AudioSourceTest, SettingTheClipEndsThePausedVoiceSoPlayStartsTheNewClip) {
    src_->SetClip(longClip_);
    src_->Play();
    StepSeconds(0.5f);
    src_->Pause();
    // Changing the clip drops the paused voice. Otherwise the Play below would resume the long
    // clip, where a second start from time 0 is expected.
    src_->SetClip(shortClip_);
    src_->Play();
    auto starts = rec().Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].clip, "Short");
    EXPECT_FLOAT_EQ(src_->time(), 0.f);
    EXPECT_TRUE(src_->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheMainVoiceAndEachOther) {
    src_->SetClip(longClip_);
    src_->SetVolume(0.5f);
    src_->Play();
    src_->PlayOneShot(shortClip_, 0.5f);
    src_->PlayOneShot(shortClip_);
    EXPECT_EQ(src_->oneShotCount(), 2u);
    auto starts = rec().Starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_TRUE(starts[1].oneShot);
    // A one-shot's volume is the source's times its own scale: 0.5 * 0.5 = 0.25. The next one uses
    // the default scale and stays at 0.5.
    EXPECT_FLOAT_EQ(starts[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(starts[2].volume, 0.5f);
    StepSeconds(0.5f);
    EXPECT_EQ(src_->oneShotCount(), 0u);
    EXPECT_TRUE(src_->isPlaying());  // the main voice goes on
}

TEST_F(AudioSourceTest, StopEndsEveryVoiceAndMuteSilencesThem) {
    src_->SetClip(longClip_);
    src_->Play();
    src_->PlayOneShot(shortClip_);
    src_->SetMute(true);
    int volumes = 0;
    for (auto& e : rec().events())
        if (e.kind == Kind::Volume) {
            ++volumes;
            EXPECT_FLOAT_EQ(e.volume, 0.f);
        }
    // Nothing else sets a volume in this test, so the two events come from the mute: one for the
    // main voice, one for the one-shot.
    EXPECT_EQ(volumes, 2);
    src_->Stop();
    EXPECT_FALSE(src_->isPlaying());
    EXPECT_EQ(src_->oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, SourceWithoutClipPlaysSilence) {
    src_->Play();
    EXPECT_FALSE(src_->isPlaying());
    // An explicit Play without a clip still reaches the backend as a start with an empty clip
    // name, though the source does not count as playing. A null one-shot adds no start.
    ASSERT_EQ(rec().Starts().size(), 1u);
    EXPECT_EQ(rec().Starts()[0].clip, "");
    src_->PlayOneShot(nullptr);
    EXPECT_EQ(rec().Starts().size(), 1u);
    Step();
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
    src_->SetClip(longClip_);
    src_->Play();
    go_->SetActive(false);
    EXPECT_FALSE(src_->isPlaying());
    EXPECT_EQ(rec().events().back().kind, Kind::Stop);
}

TEST_F(AudioSourceTest, AuthoredSourceTakesItsFieldsAndStaysQuietWithoutAClip) {
    auto* go = LoadOne(R"({"objects": [{"name": "Jukebox", "components": [
        {"type": "AudioSource", "volume": 1.5, "loop": true, "playOnAwake": true}]}]})");
    auto* src = go->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(src->volume(), 1.f);  // clamped
    EXPECT_TRUE(src->loop());
    EXPECT_TRUE(src->playOnAwake());
    // Play on awake without a clip records no start at all, unlike an explicit Play.
    EXPECT_TRUE(rec().Starts("Jukebox").empty());
}

TEST_F(AudioSourceTest, NewBackendTakesOverWhatPlaysWhereItStands) {
    src_->SetClip(longClip_);
    src_->SetLoop(true);
    src_->Play();
    // The long clip is used for the one-shot as well, so that both voices are still alive when the
    // backend changes.
    src_->PlayOneShot(longClip_, 0.5f);
    StepSeconds(1.f);
    src_->Pause();
    AudioSystem::Current().SetBackend(std::make_unique<RecordingAudioBackend>());
    auto& fresh = *AudioSystem::Current().recorder();
    // The new recorder begins empty, so these two starts are the handover itself: main voice
    // first, then the one-shot, each with its settings. The main voice begins about 1 s in.
    auto starts = fresh.Starts("Speaker");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].clip, "Long");
    EXPECT_TRUE(starts[0].loop);
    EXPECT_NEAR(starts[0].offset, 1.0, 0.05);
    EXPECT_TRUE(starts[1].oneShot);
    EXPECT_FLOAT_EQ(starts[1].volume, 0.5f);
    int pauses = 0;
    for (auto& e : fresh.events()) pauses += e.kind == Kind::Pause;
    EXPECT_EQ(pauses, 2);  // still paused on the new backend
    // Play still resumes after the handover, so the paused state survived in the source too.
    src_->Play();
    EXPECT_EQ(fresh.events().back().kind, Kind::Resume);
}

class AudioClipLoadTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        auto sounds = content_.path() / "resources" / "Sounds";
        std::filesystem::create_directories(sounds);
        ClipData d;
        d.channels = 1;
        d.frequency = 16000;
        d.samples.assign(1600, 0.25f);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(sounds / "Beep.wav", std::ios::binary) << WavReader::Encode16(d);
        std::ofstream(sounds / "Broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
        // The content folder has to be set before the base SetUp, which is where the engine is
        // started with these settings.
        settings_.contentFolder = content_.path();
        EngineTest::SetUp();
    }
    testing_support::TempFolder content_;
};

TEST_F(AudioClipLoadTest, LoadsWavByResourcePathAndReportsMissingOrBrokenFiles) {
    auto* beep = Resources::Load<AudioClip>("Sounds/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_EQ(beep->frequency(), 16000);
    EXPECT_FLOAT_EQ(beep->length(), 0.1f);
    // A second load of the same path returns the same object, not another copy.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Beep"), beep);

    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Nothing"), nullptr);
    EXPECT_TRUE(log().ContainsSubstring("no AudioClip at 'Sounds/Nothing'"));
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
    // The broken file has a valid RIFF/WAVE header, so it gets past that check and fails for want
    // of a fmt chunk. The reader's reason ends up in the log.
    EXPECT_TRUE(log().ContainsSubstring("Broken.wav: no fmt chunk"));
}

TEST_F(AudioClipLoadTest, AuthoredClipReferenceLoadsTheFile) {
    auto* go = LoadOne(R"({"objects": [{"name": "S", "components": [
        {"type": "AudioSource", "clip": "@Sounds/Beep"}]}]})");
    auto* src = go->GetComponent<AudioSource>();
    ASSERT_NE(src->clip(), nullptr);
    EXPECT_EQ(src->clip()->samples(), 1600);
}

TEST_F(AudioClipLoadTest, PlayOnAwakeStartsTheAuthoredClip) {
    LoadOne(R"({"objects": [{"name": "Radio", "components": [
        {"type": "AudioSource", "clip": "@Sounds/Beep", "playOnAwake": true}]}]})");
    auto starts = AudioSystem::Current().recorder()->Starts("Radio");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "Beep");
}

}  // namespace
