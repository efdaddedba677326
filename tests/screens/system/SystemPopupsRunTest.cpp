/*
 * Runs the real game binary with scripted input and judges it from outside, by its exit code, log,
 * closing summary and saved preferences. Each test writes its script and remote table to a scratch
 * folder, passes them on the command line and reads the preferences back once the process has
 * ended. Script times are in seconds while run lengths are in frames, at 60 frames to the second.
 * Runs within one test share a data folder, so a later run continues from what an earlier one
 * saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using testing_support::CountOccurrences;
using testing_support::GameRun;
using testing_support::Quote;

namespace {

// Scripted runs of the game from its splash scene; each remote table pushes the first
// interstitial past the run.
class SystemPopupsRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the binary the tests are skipped rather than failed.
        if (!fs::exists(testing_support::GameBinary())) GTEST_SKIP() << "no game binary beside the tests";
    }
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = scratch_.path() / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a run can read it.
        std::ofstream(p) << text;
        return Quote(p.string());
    }
    // Starts from the shipped table and replaces two entries, so the other remote values stay as
    // the game ships them. The values are written as strings, numbers and booleans included.
    std::string Remote(bool offlineWatch) {
        nlohmann::json table = nlohmann::json::parse(std::ifstream(fs::path(CAT_CONTENT_DIR) / "remote_config.json"));
        table["delay_first_inters_ad_capping"] = "600";
        table["offline_play_on_off"] = offlineWatch ? "true" : "false";
        return Write(offlineWatch ? "remote_offline.json" : "remote.json", table.dump());
    }
    // The extra options are appended as they are, so they must begin with a space.
    GameRun Run(int frames, const std::string& script, const std::string& remote, const std::string& extra = "") {
        return testing_support::RunGame("--headless --log-level info --frames " + std::to_string(frames) + " --data-dir " +
                                        Quote(data_.path().string()) + " --input " + script + " --remote-config " + remote +
                                        extra);
    }
    // Opens the store anew at each call and so sees what the finished run wrote; -1 stands for a
    // key that is not there.
    int StoredInt(const std::string& key) { return engine::PrefsStore(data_.path()).GetInt(key, -1); }
    std::string StoredText(const std::string& key) { return engine::PrefsStore(data_.path()).GetString(key, "<none>"); }

    // GoogleTest builds a new fixture object for each test, so saves pass between the runs of one
    // test but not between tests.
    testing_support::TempFolder data_;
    testing_support::TempFolder scratch_;
};

TEST_F(SystemPopupsRun, TheSettingsFromTheDisplayTurnMusicAndVibrationOff) {
    const std::string script = Write("settings.json", R"({"events": [
        {"time": 8.0, "type": "click", "path": "SettingButton"},
        {"time": 9.0, "type": "click", "path": "SettingUI(Clone)/Panel/Box/MusicButton"},
        {"time": 9.5, "type": "click", "path": "SettingUI(Clone)/Panel/Box/VibrationButton"},
        {"time": 10.0, "type": "click", "path": "SettingUI(Clone)/Panel/Box/ExitButton"}]})");
    // 660 frames are 11 s, one second past the exit click at 10 s and well beyond the 0.3 s close.
    GameRun r = Run(660, script, Remote(false));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CountOccurrences(r.output, "[Pelmar3rdLib]==> LogEvent user_open_setting <=="), 1) << r.output;
    const size_t closing = r.output.find("screen which is closing: SettingUI(Clone)");
    ASSERT_NE(closing, std::string::npos) << r.output;
    // Searches backwards from the closing line, so the change to GamePlay must have been logged
    // before it.
    EXPECT_NE(r.output.rfind("GameState.GamePlay", closing), std::string::npos);
    EXPECT_NE(r.Summary().find(" music=none"), std::string::npos) << r.Summary();
    EXPECT_NE(r.Summary().find(" state=GamePlay"), std::string::npos) << r.Summary();
    EXPECT_EQ(StoredInt("MusicIsOn"), 0);
    EXPECT_EQ(StoredInt("VibrateIsOn"), 0);
    // The script leaves sound alone; its stored 1 shows that the other two switches did not touch
    // it.
    EXPECT_EQ(StoredInt("SoundIsOn"), 1);
}

TEST_F(SystemPopupsRun, OfflineTheNoticeStaysUntilTheConnectionIsBack) {
    const std::string script = Write("offline.json", R"({"events": [
        {"time": 8.0, "type": "click", "path": "NoInternetPopup(Clone)/Panel/Box/ReloadButton"},
        {"time": 9.0, "type": "network", "reachable": true},
        {"time": 10.0, "type": "click", "path": "NoInternetPopup(Clone)/Panel/Box/ReloadButton"}]})");
    // The second reload, at 10 s, closes it 0.3 s later: a run of 610 frames ends before that.
    GameRun early = Run(610, script, Remote(true), " --offline");
    ASSERT_EQ(early.exitCode, 0) << early.output;
    EXPECT_EQ(CountOccurrences(early.output, "screen which is open: NoInternetPopup(Clone)"), 1) << early.output;
    EXPECT_EQ(CountOccurrences(early.output, "[Pelmar3rdLib]==> LogEvent connection_error <=="), 1);
    EXPECT_EQ(early.output.find("screen which is closing: NoInternetPopup(Clone)"), std::string::npos)
        << "the first reload, offline, keeps it";
    // The close is due at 10.3 s, about frame 618: the 610 frames above stop short of it, these
    // 660 run past it.
    GameRun full = Run(660, script, Remote(true), " --offline");
    EXPECT_EQ(CountOccurrences(full.output, "screen which is closing: NoInternetPopup(Clone)"), 1) << full.output;
    EXPECT_EQ(CountOccurrences(full.output, "[Pelmar3rdLib]==> LogEvent connection_error <=="), 1);
}

TEST_F(SystemPopupsRun, TheDailyScreenClaimsOncePerLocalDay) {
    const std::string script = Write("daily.json", R"({"events": [
        {"time": 8.0, "type": "click", "path": "DailyButton"},
        {"time": 9.0, "type": "click", "path": "DailyRewardUI/Panel/Box/ClaimButton"},
        {"time": 10.0, "type": "click", "path": "DailyButton"},
        {"time": 11.0, "type": "click", "path": "DailyRewardUI/Panel/Box/ClaimButton"},
        {"time": 122.0, "type": "click", "path": "DailyRewardUI/Panel/Box/ClaimButton"}]})");
    const std::string remote = Remote(false);
    // Midnight comes 120 s after 23:58:00, so the click at 122 s falls on the new day, and 7380
    // frames (123 s) leave a second for its effects.
    GameRun r = Run(7380, script, remote, " --clock 2026-03-01T23:58:00");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Three claims are pressed but two close the screen: the one at 11 s comes on a day already
    // claimed, so the screen stays open until the claim after midnight.
    EXPECT_EQ(CountOccurrences(r.output, "screen which is closing: DailyRewardUI"), 2) << r.output;
    // The level tag before the number and the line break after it keep 100 from matching inside a
    // longer number.
    EXPECT_NE(r.output.find("[info] 100\n"), std::string::npos) << "cell 0's coins";
    EXPECT_NE(r.output.find("[info] 150\n"), std::string::npos) << "cell 1's coins after midnight";
    EXPECT_EQ(CountOccurrences(r.output, "[info] lololo\n"), 2) << "the opening and the new day";
    // The first town start's grant of the default skin adds one coin to the two cells' 250.
    EXPECT_NE(r.Summary().find(" coins=251"), std::string::npos) << r.Summary();
    EXPECT_EQ(StoredText("LastCheckedDate"), "2026-03-02");
    EXPECT_EQ(StoredText("LastClaimDate"), "2026-03-02");
    EXPECT_EQ(StoredInt("CurrentDay"), 2);

    const std::string later = Write("daily2.json", R"({"events": [
        {"time": 8.0, "type": "click", "path": "DailyButton"},
        {"time": 9.0, "type": "click", "path": "DailyRewardUI/Panel/Box/ClaimButton"}]})");
    GameRun next = Run(660, later, remote, " --clock 2026-03-05T12:00:00");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    // The saved 251 plus 200. The days between 2 and 5 March were missed, yet the next cell in
    // order is paid and CurrentDay goes from 2 to 3.
    EXPECT_NE(next.Summary().find(" coins=451"), std::string::npos) << "cell 2's coins: " << next.Summary();
    EXPECT_EQ(StoredInt("CurrentDay"), 3);
    EXPECT_EQ(StoredText("LastClaimDate"), "2026-03-05");
}

TEST_F(SystemPopupsRun, ABadClockIsRefusedWithTheUsage) {
    // The text has the right form but names a day that does not exist, so the check must cover the
    // calendar and not only the pattern.
    GameRun r = testing_support::RunGame("--headless --frames 1 --clock 2026-02-30T10:00:00");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--clock needs YYYY-MM-DDTHH:MM:SS"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--offline"), std::string::npos) << "the usage names the options";
}

}  // namespace
