/*
 * Drives the static calls of the sound manager and judges them by what the recording audio backend
 * noted. The set-up loads a manager with four audio sources, gives it small sound and music tables
 * built in memory, and clears the recording; each test then adds rows, flips the user's switches
 * or removes parts. Time moves only through Step, so the throttle and the playback positions can
 * be tested to the frame. Tests that run several cases on one manager clear the throttle times and
 * the recording in between.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/UserData.h"
#include "support/EngineFixture.h"

using namespace engine;
using Kind = RecordingAudioBackend::Kind;

namespace {

// The manager finds its sources through the "#" ids. Only the music source is authored as looping,
// which the music test later relies on, and the child names are what the recording reports as the
// source of an event.
constexpr const char* kManagerScene = R"({"objects": [{"id": "sfx", "name": "GameSFXManager",
    "components": [{"type": "GameSFXManager", "musicSource": "#sfx.music", "alarmSource": "#sfx.alarm",
                    "soundSource1": "#sfx.s1", "soundSource2": "#sfx.s2"}],
    "children": [
      {"id": "sfx.music", "name": "MusicSource", "components": [{"type": "AudioSource", "loop": true}]},
      {"id": "sfx.alarm", "name": "AlarmSource", "components": [{"type": "AudioSource"}]},
      {"id": "sfx.s1", "name": "SoundSource1", "components": [{"type": "AudioSource"}]},
      {"id": "sfx.s2", "name": "SoundSource2", "components": [{"type": "AudioSource"}]}]}]})";

class GameSFXManagerTest : public testing_support::EngineTest {
protected:
    // Both switches are turned on first, because a stored or default value of off would silence
    // every test. The tables are attached after loading, since the scene text names none. The step
    // then lets the manager start up, and the final Clear drops whatever that recorded, so tests
    // count only their own events.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(UserData::Ins(), nullptr);
        UserData::Ins()->soundIsOn = true;
        UserData::Ins()->musicIson = true;
        mgr_ = LoadOne(kManagerScene)->GetComponent<GameSFXManager>();
        ASSERT_EQ(GameSFXManager::TryGetInstance(), mgr_);
        sounds_ = DataAsset::CreateInstance<SoundConfig>();
        music_ = DataAsset::CreateInstance<MusicConfig>();
        mgr_->soundConfig = sounds_;
        mgr_->musicConfig = music_;
        Row(SFXType::SFX_GlassBreak1, "Glass", 1.f, 1);
        Row(SFXType::SFX_WoodBreak1, "Wood", 1.f, 1);
        Step();
        rec().Clear();
    }
    AudioClip* Clip(const std::string& name) {
        ClipData d;
        // At 100 samples a second, 20 samples last 0.2 s, or 12 frames of 1/60 s. A clip is
        // therefore still sounding after the three-frame steps used below.
        d.frequency = 100;
        d.samples.assign(20, 0.1f);  // 0.2 s
        return AudioClip::Create(name, d);
    }
    // Appends without looking for an existing row of the type, so a test can add a second one and
    // check which of them wins.
    void Row(SFXType type, const std::string& clip, float volume, int source) {
        Sound s;
        s.type = type;
        s.clip = Clip(clip);
        s.volume = volume;
        s.preferedAudioSource = source;
        sounds_->sounds.push_back(s);
    }
    RecordingAudioBackend& rec() { return *AudioSystem::Current().recorder(); }
    // Lists looped starts and one-shots alike, in the order they began.
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> out;
        for (auto& e : rec().Starts()) out.push_back(e.clip);
        return out;
    }

    GameSFXManager* mgr_ = nullptr;
    SoundConfig* sounds_ = nullptr;
    MusicConfig* music_ = nullptr;
};

// The wait counts from the last call that played, not from the last attempt. In the third case the
// calls fall at frames 0, 2 and 4: the second is blocked at 0.033 s, and the third plays because
// 0.067 s have passed since the first.
TEST_F(GameSFXManagerTest, ThrottleAllowsEachTypeOncePerFiftyMilliseconds) {
    struct Call {
        int framesBefore;  // 1/60 s frames stepped before the call
        SFXType type;
        float multiplier;
    };
    struct Case {
        const char* name;
        bool soundOn;
        std::vector<Call> calls;
        std::vector<std::string> played;
        // The number of types that hold a play time afterwards. A call refused for its volume, its
        // type or the sound switch must add none, or it would block the next real one.
        size_t recordedTypes;
    };
    const SFXType glass = SFXType::SFX_GlassBreak1, wood = SFXType::SFX_WoodBreak1;
    const Case cases[] = {
        {"same type 0.033 s apart plays once", true, {{0, glass, 1}, {2, glass, 1}}, {"Glass"}, 1},
        {"same type 0.067 s apart plays twice", true, {{0, glass, 1}, {4, glass, 1}}, {"Glass", "Glass"}, 1},
        {"a blocked call does not restart the wait", true, {{0, glass, 1}, {2, glass, 1}, {2, glass, 1}},
         {"Glass", "Glass"}, 1},
        {"two types in one frame both play", true, {{0, glass, 1}, {0, wood, 1}}, {"Glass", "Wood"}, 2},
        {"a multiplier of 0.01 plays nothing and leaves no time", true, {{0, glass, 0.01f}, {0, glass, 1}}, {"Glass"}, 1},
        {"none is never played", true, {{0, SFXType::none, 1}}, {}, 0},
        {"sound off plays nothing and leaves no time", false, {{0, glass, 1}, {0, wood, 1}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one manager, so a time left by the case before could block the first
        // call of the next.
        mgr_->lastTimePlayASound.clear();
        rec().Clear();
        Step(10);
        UserData::Ins()->soundIsOn = c.soundOn;
        for (auto& call : c.calls) {
            // A count of 0 keeps the call in the same frame as the one before it.
            Step(call.framesBefore);
            GameSFXManager::PlaySFXByType(call.type, call.multiplier, false);
        }
        EXPECT_EQ(PlayedClips(), c.played);
        EXPECT_EQ(mgr_->lastTimePlayASound.size(), c.recordedTypes);
    }
}

TEST_F(GameSFXManagerTest, LastMatchingRowChoosesClipVolumeAndSource) {
    // The set-up already added a Glass row with volume 1 on source 1. This later row differs in
    // clip, volume and source, so each check below tells which row was used.
    Row(SFXType::SFX_GlassBreak1, "Glass Late", 0.8f, 2);
    GameSFXManager::PlaySFXByType(SFXType::SFX_GlassBreak1, 0.5f, false);
    auto starts = rec().Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "Glass Late");
    EXPECT_EQ(starts[0].source, "SoundSource2");
    // Row volume times multiplier: 0.8 * 0.5 = 0.4. The source's own volume is set to the product
    // as well, as the last check shows.
    EXPECT_FLOAT_EQ(starts[0].volume, 0.4f);
    EXPECT_TRUE(starts[0].oneShot);
    EXPECT_FLOAT_EQ(mgr_->soundSource2->volume(), 0.4f);
}

TEST_F(GameSFXManagerTest, PreferredSourceOtherThanTwoMeansTheFirst) {
    const int prefs[] = {0, 1, 3, -2};
    for (int p : prefs) {
        SCOPED_TRACE(p);
        // The Wood row is the last one the set-up added, so back() edits the row that is played
        // below.
        sounds_->sounds.back().preferedAudioSource = p;
        // No frame passes between the rounds, so without this the throttle would block every round
        // after the first.
        mgr_->lastTimePlayASound.clear();
        rec().Clear();
        GameSFXManager::PlaySFXByType(SFXType::SFX_WoodBreak1, 1.f, false);
        ASSERT_EQ(rec().Starts().size(), 1u);
        EXPECT_EQ(rec().Starts()[0].source, "SoundSource1");
    }
}

TEST_F(GameSFXManagerTest, LoopReplacesTheSourcesClipAndOneShotOverlapsIt) {
    // A looped sound becomes the source's own clip, while a one-shot plays over it. That is why
    // the clip is still Glass after Wood has played.
    GameSFXManager::PlaySFXByType(SFXType::SFX_GlassBreak1, 1.f, true);
    AudioSource* s1 = mgr_->soundSource1.Get();
    EXPECT_TRUE(s1->loop());
    ASSERT_NE(s1->clip(), nullptr);
    EXPECT_EQ(s1->clip()->name(), "Glass");
    ASSERT_EQ(rec().Starts().size(), 1u);
    EXPECT_FALSE(rec().Starts()[0].oneShot);
    EXPECT_TRUE(rec().Starts()[0].loop);

    // A different type is needed here: a second Glass in the same frame would be stopped by the
    // throttle.
    GameSFXManager::PlaySFXByType(SFXType::SFX_WoodBreak1, 1.f, false);
    EXPECT_FALSE(s1->loop());  // looping is switched off for the one-shot
    EXPECT_EQ(s1->clip()->name(), "Glass");
    EXPECT_EQ(s1->oneShotCount(), 1u);
    EXPECT_TRUE(rec().Starts()[1].oneShot);
}

TEST_F(GameSFXManagerTest, MissingPiecesPlayNothing) {
    struct Case {
        const char* name;
        void (*breakIt)(GameSFXManager&);
    };
    // The last case empties the shared table itself, and the restore below does not refill its
    // rows. It must stay last, because any case after it would find no row and pass for the wrong
    // reason.
    const Case cases[] = {
        {"no sound table", [](GameSFXManager& m) { m.soundConfig = nullptr; }},
        {"no first source", [](GameSFXManager& m) { m.soundSource1 = nullptr; }},
        {"no row of the type", [](GameSFXManager& m) { m.soundConfig->sounds.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt(*mgr_);
        mgr_->lastTimePlayASound.clear();
        GameSFXManager::PlaySFXByType(SFXType::SFX_GlassBreak1, 1.f, false);
        EXPECT_TRUE(rec().Starts().empty());
        // Puts back the two references a case may have cleared. The source is found again through
        // its child object, which was never destroyed.
        mgr_->soundConfig = sounds_;
        mgr_->soundSource1 = mgr_->gameObject()->transform()->Find("SoundSource1")->gameObject()->GetComponent<AudioSource>();
    }
}

TEST_F(GameSFXManagerTest, WithoutAManagerTheCallsDoNothingAndCreateNothing) {
    // The object is destroyed at once rather than at the end of the frame, so the static calls
    // below already run without an instance.
    Object::DestroyImmediate(mgr_->gameObject());
    ASSERT_EQ(GameSFXManager::TryGetInstance(), nullptr);
    GameSFXManager::PlaySFXByType(SFXType::btnClick, 1.f, false);
    GameSFXManager::PlayMusicByType(MusicType::BG);
    GameSFXManager::SetMusicEnabled(true);
    GameSFXManager::SetSoundEnabled(false);
    GameSFXManager::StopMusic();
    GameSFXManager::PlayAlarm();
    GameSFXManager::SetAllSoundEnabled(false);
    GameSFXManager::PlayRandomAudioClip({SFXType::SFX_Punch1});
    // An accessor that builds a manager on demand would leave one behind here.
    EXPECT_EQ(FindObjectOfType<GameSFXManager>(), nullptr);
    EXPECT_FALSE(log().ContainsSubstring("Singleton doesnt exist"));
    // Two of the calls above asked for sound off. With no manager they must not reach the user's
    // setting either.
    EXPECT_TRUE(UserData::Ins()->soundIsOn);
}

TEST_F(GameSFXManagerTest, RandomClipPicksOneOfTheListed) {
    Row(SFXType::SFX_Punch1, "P1", 1.f, 1);
    Row(SFXType::SFX_Punch2, "P2", 1.f, 1);
    std::set<std::string> seen;
    // With even odds, 40 draws miss one of the two clips about once in 550 billion runs, so the
    // test is random but steady.
    for (int i = 0; i < 40; ++i) {
        rec().Clear();
        // Four frames are 0.067 s, past the 0.05 s throttle, so drawing the same type twice in a
        // row still plays.
        Step(4);
        GameSFXManager::PlayRandomAudioClip({SFXType::SFX_Punch1, SFXType::SFX_Punch2});
        ASSERT_EQ(rec().Starts().size(), 1u);
        seen.insert(rec().Starts()[0].clip);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"P1", "P2"}));
    rec().Clear();
    GameSFXManager::PlayRandomAudioClip({});
    EXPECT_TRUE(rec().Starts().empty());
}

TEST_F(GameSFXManagerTest, MusicPlaysTheLastRowFromTheStartOnlyWhileMusicIsOn) {
    Music early, late;
    early.type = late.type = MusicType::BG;
    early.clip = Clip("Old BG");
    late.clip = Clip("BG");
    late.volume = 0.6f;
    music_->sounds = {early, late};

    // With music off the call must stop before touching the source: no event is recorded and no
    // clip is assigned.
    UserData::Ins()->musicIson = false;
    GameSFXManager::PlayMusicByType(MusicType::BG);
    EXPECT_TRUE(rec().events().empty());
    EXPECT_EQ(mgr_->musicSource->clip(), nullptr);

    UserData::Ins()->musicIson = true;
    GameSFXManager::PlayMusicByType(MusicType::Halloween);  // no row
    EXPECT_TRUE(rec().events().empty());
    GameSFXManager::PlayMusicByType(MusicType::BG);
    auto starts = rec().Starts("MusicSource");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "BG");
    EXPECT_FLOAT_EQ(starts[0].volume, 0.6f);
    EXPECT_TRUE(starts[0].loop);  // the source's authored looping

    // Moves the playback position off zero, so the zero at the end can only come from a restart.
    Step(3);
    GameSFXManager::SetMusicEnabled(false);
    Step(3);
    GameSFXManager::PlayMusicByType(MusicType::BG);  // a paused source starts over, not resumes
    EXPECT_EQ(rec().Starts("MusicSource").size(), 2u);
    EXPECT_FLOAT_EQ(mgr_->musicSource->time(), 0.f);
}

TEST_F(GameSFXManagerTest, SwitchesPauseAndResumeTheirSources) {
    AudioSource* music = mgr_->musicSource.Get();
    music->SetClip(Clip("BG"));
    music->Play();
    Step(2);
    GameSFXManager::SetMusicEnabled(false);
    EXPECT_TRUE(music->isPaused());
    GameSFXManager::SetMusicEnabled(true);
    EXPECT_FALSE(music->isPaused());
    EXPECT_EQ(rec().events().back().kind, Kind::Resume);
    GameSFXManager::StopMusic();
    EXPECT_TRUE(music->isPaused());

    // Switching sound off pauses the first sound source and leaves the second alone. The first
    // counts as paused although nothing was played on it.
    GameSFXManager::SetSoundEnabled(false);
    EXPECT_TRUE(mgr_->soundSource1->isPaused());
    EXPECT_FALSE(mgr_->soundSource2->isPaused());

    GameSFXManager::SetAllSoundEnabled(true);
    EXPECT_FALSE(music->isPaused());
    GameSFXManager::SetAllSoundEnabled(false);
    EXPECT_TRUE(music->isPaused());
    EXPECT_FALSE(UserData::Ins()->soundIsOn);
    // The switch is also written to the preferences. The default of -1 tells a stored 0 from a key
    // that was never written.
    EXPECT_EQ(Prefs::GetInt("SoundIsOn", -1), 0);
}

TEST_F(GameSFXManagerTest, AlarmRestartsFromTheBeginning) {
    AudioSource* alarm = mgr_->alarmSource.Get();
    alarm->SetClip(Clip("Alarm"));
    GameSFXManager::PlayAlarm();
    // Three frames are 0.05 s of a 0.2 s clip, so the alarm is still sounding when it is asked for
    // again; the second call must restart it, not be ignored.
    Step(3);
    GameSFXManager::PlayAlarm();
    EXPECT_EQ(rec().Starts("AlarmSource").size(), 2u);
    EXPECT_FLOAT_EQ(alarm->time(), 0.f);
}

TEST_F(GameSFXManagerTest, ManagerIsKeptAcrossSceneLoads) {
    // Objects in the kept scene survive the loading of another scene, so the static calls go on
    // finding the same manager.
    EXPECT_EQ(mgr_->gameObject()->scene(), SceneManager::keptScene());
}

}  // namespace
