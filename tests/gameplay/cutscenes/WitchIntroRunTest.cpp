#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/TownFixture.h"

namespace fs = std::filesystem;

namespace {

// The first playthrough's route into the Halloween world, where the cat then stays; the pack
// offers come past level 10, so none opens over the run.
fs::path Script() { return fs::path(CAT_TESTS_DIR) / "gameplay/cutscenes/witch_intro.json"; }

testing_support::GameRun Play(const fs::path& data, const std::string& length) {
    return testing_support::RunGame("--headless " + length + " --data-dir " + testing_support::Quote(data.string()) +
                                    " --input " + testing_support::Quote(Script().string()) + " --remote-config " +
                                    testing_support::Quote(testing_support::QuietRemoteTable().string()));
}

// The value of `key` on the summary line, or empty.
std::string Field(const std::string& summary, const std::string& key) {
    const std::string k = " " + key + "=";
    const size_t at = summary.find(k);
    if (at == std::string::npos) return {};
    const size_t from = at + k.size();
    return summary.substr(from, summary.find(' ', from) - from);
}

int Showed(const fs::path& data) { return engine::PrefsStore(data).GetInt("HalloweenCutScene_WitchShowed", 0); }

TEST(WitchIntroRun, AFirstVisitPlaysTheIntroWithTheDisplayOffAndALaterRunDoesNot) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";

    // 40 s: the loading bar is done and the intro plays.
    testing_support::GameRun during = Play(data, "--frames 2400");
    ASSERT_EQ(during.exitCode, 0) << during.output;
    std::string s = during.Summary();
    EXPECT_NE(s.find(" scene=Env_Halloween "), std::string::npos) << s;
    EXPECT_EQ(Field(s, "cutscene"), "HalloweenCutScene_Witch") << s;
    EXPECT_EQ(Field(s, "display"), "off") << s;
    EXPECT_EQ(Showed(data), 1) << "stored when the intro starts";

    // The same folder again: the intro is never shown twice.
    testing_support::GameRun again = Play(data, "--frames 2400");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    s = again.Summary();
    EXPECT_EQ(Field(s, "cutscene"), "none") << s;
    EXPECT_EQ(Field(s, "display"), "on") << s;
}

TEST(WitchIntroRun, PastTheIntrosEndTheHalloweenDisplayIsOpenAndTheDisplayOn) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    testing_support::GameRun r = Play(data, "--frames 2760");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string s = r.Summary();
    EXPECT_NE(s.find(" scene=Env_Halloween "), std::string::npos) << s;
    EXPECT_EQ(Field(s, "cutscene"), "none") << s;
    EXPECT_EQ(Field(s, "display"), "on") << s;
    const size_t done = r.output.find("[Pelmar3rdLib]==> LogEvent halloween_success <==");
    ASSERT_NE(done, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GM_UI -> OpenUI", done), std::string::npos) << "the Halloween display opened after the intro";
}

}  // namespace
