/*
 * Checks the music with the game's own data: the town scene is loaded inside the test, and the
 * built game is run headless as a separate process. In both, the stored music switch decides
 * whether the background music starts, so it has to be written before the scene or the game
 * starts. One more test walks through the sound and music tables the scene brings and asks for a
 * clip for each type.
 */
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/audio/GameSFXManager.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The town scene as the game ships it.
class MusicAtStartupTest : public testing_support::EngineTest {
protected:
    std::vector<RecordingAudioBackend::Event> MusicStarts() {
        return AudioSystem::Current().recorder()->Starts("MusicSource");
    }
};

TEST_F(MusicAtStartupTest, TheTownStartsTheBackgroundMusicOnTheMusicSource) {
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
    Step(3);
    auto starts = MusicStarts();
    // Exactly one start: a second would mean the music was begun twice during the first frames.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "BG");
    EXPECT_TRUE(starts[0].loop);
    GameSFXManager* sfx = GameSFXManager::TryGetInstance();
    ASSERT_NE(sfx, nullptr);
    EXPECT_TRUE(sfx->musicSource->isPlaying());
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST_F(MusicAtStartupTest, StoredMusicOffLeavesTheMusicSourceUntouched) {
    // Must come before the scene loads, because the music starts within its first frames.
    Prefs::SetInt("MusicIsOn", 0);
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
    Step(3);
    // Looks at every kind of event, so even a pause on the music source fails the test.
    for (auto& e : AudioSystem::Current().recorder()->events()) EXPECT_NE(e.source, "MusicSource");
}

TEST_F(MusicAtStartupTest, EverySoundTypeHasAPlayableRowInTheShippedTable) {
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
    Step();
    GameSFXManager* sfx = GameSFXManager::TryGetInstance();
    ASSERT_NE(sfx, nullptr);
    ASSERT_NE(sfx->soundConfig.Get(), nullptr);
    ASSERT_NE(sfx->musicConfig.Get(), nullptr);
    for (SFXType t : EnumValues<SFXType>()) {
        if (t == SFXType::none) continue;
        SCOPED_TRACE(EnumName(t));
        // Ends up at the last row of the type, because that is the row the manager plays when a
        // type is listed twice.
        const Sound* row = nullptr;
        for (auto& s : sfx->soundConfig->sounds)
            if (s.type == t) row = &s;
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->clip.Get(), nullptr);
        EXPECT_GT(row->clip->length(), 0.f);
    }
    for (MusicType t : EnumValues<MusicType>()) {
        SCOPED_TRACE(EnumName(t));
        bool found = false;
        // For music, one row of the type with a clip is enough.
        for (auto& m : sfx->musicConfig->sounds) found = found || (m.type == t && m.clip);
        EXPECT_TRUE(found);
    }
}

// The headless game run reports the music sounding at its end.
using testing_support::GameBinary;

// Each run gets its own data folder, so settings stored for one run cannot leak into another.
std::string RunGame(const fs::path& dataDir) {
    return testing_support::RunGame("--headless --frames 30 --data-dir " + testing_support::Quote(dataDir.string())).output;
}

TEST(HeadlessMusic, SummaryNamesTheMusicAndNoneWhenStoredOff) {
    if (!fs::exists(GameBinary())) GTEST_SKIP() << "no game binary";
    testing_support::TempFolder on, off;
    EXPECT_NE(RunGame(on.path()).find(" music=BG"), std::string::npos);
    {
        // The inner scope ends the store's life before the game process opens the same folder.
        PrefsStore store(off.path());
        store.SetInt("MusicIsOn", 0);
    }
    std::string out = RunGame(off.path());
    EXPECT_NE(out.find(" music=none"), std::string::npos) << out;
}

}  // namespace
