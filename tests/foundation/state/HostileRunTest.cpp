// The game run on hostile files and options ends in a clear error (exit 1 or 2, naming the file
// or option) or in a normal run, never in a crash, a sanitizer report or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Quote;

// Gives `depth` opening brackets and as many closing ones, so Nested(3) is "[[[]]]". The text is
// valid JSON, which leaves the depth as the only reason to refuse it.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// Creates missing folders and replaces existing content. The stream closes at the end of the
// statement, so the game process finds the whole text.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first occurrence of `from` in a content file.
void Patch(const fs::path& file, const std::string& from, const std::string& to) {
    // The whole file is in memory before Write() truncates it. Binary mode keeps the remaining
    // bytes as they were.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto at = text.find(from);
    // If the content no longer holds the text, the case would run on unchanged files and test
    // nothing; this makes that visible.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    Write(file, text);
}

struct RunCase {
    const char* name;
    // Prepares the run in `dir` (a content copy at dir/content) and returns the extra arguments.
    std::function<std::string(const fs::path& dir)> prepare;
    // In these cases 2 goes with a bad option value or a bad file given by --remote-config or
    // --input. 1 goes with content that fails to load, and with a refused scene name.
    int exitCode;
    std::string expect;  // part of the output
};

class HostileRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(testing_support::GameBinary())) GTEST_SKIP() << "no game binary";
    }
};

TEST_F(HostileRun, EndsInAClearErrorOrANormalRun) {
    // The frame limit is a day at 60 frames a second: 24 * 3600 * 60 = 5184000, so 5184001 is the
    // first value beyond it.
    const RunCase cases[] = {
        {"seconds not a number", [](const fs::path&) { return std::string("--seconds nan"); }, 2, "--seconds needs a number"},
        {"seconds infinite", [](const fs::path&) { return std::string("--seconds inf"); }, 2, "--seconds needs a number"},
        {"seconds beyond a day", [](const fs::path&) { return std::string("--seconds 1e308"); }, 2, "--seconds needs a number"},
        {"frames beyond a day", [](const fs::path&) { return std::string("--frames 5184001"); }, 2, "--frames needs a whole number"},
        {"empty data folder", [](const fs::path&) { return std::string("--data-dir ''"); }, 2, "--data-dir needs a folder"},
        {"scene name stepping out",
         [](const fs::path& dir) {
             // The file exists and holds a valid scene, so the refusal has to come from the name
             // and not from a missing file.
             Write(dir / "Outside.json", R"({"objects": []})");
             // substr(1) drops the leading slash of the absolute path, so that it can follow
             // "../../" as a relative one.
             return "--scene " + Quote("../../" + (dir / "Outside").string().substr(1));
         },
         1, "refusing the name"},
        {"absolute scene name",
         [](const fs::path& dir) {
             Write(dir / "Outside.json", R"({"objects": []})");
             return "--scene " + Quote((dir / "Outside").string());
         },
         1, "refusing the name"},
        {"later scene nested too deep",
         [](const fs::path& dir) {
             // This scene is loaded after the start, so the case asks for 30 frames instead of the
             // common 10.
             Write(dir / "content/scenes/BaseScene.json", R"({"objects": )" + Nested(100000) + "}");
             return std::string("--frames 30");
         },
         1, "BaseScene.json: nested deeper than 128 levels"},
        {"pool amount below int",
         [](const fs::path& dir) {
             // One below the smallest 32-bit int, -2147483648, so a reader that narrowed it would
             // wrap to a large positive amount.
             Patch(dir / "content/scenes/BaseScene.json", R"("amount": 2)", R"("amount": -2147483649)");
             return std::string("--frames 30");
         },
         1, "amount: -2147483649 is out of range"},
        {"remote table nested too deep",
         [](const fs::path& dir) {
             Write(dir / "remote.json", R"({"a": )" + Nested(100000) + "}");
             return "--remote-config " + Quote((dir / "remote.json").string());
         },
         2, "remote.json: not valid JSON: nested deeper than 128 levels"},
        {"scripted finger beyond int",
         [](const fs::path& dir) {
             // 4294967297 is 2^32 + 1 and would become finger 1 if cut to 32 bits, a believable
             // value, so it has to be refused before narrowing. The message counts events from
             // one.
             Write(dir / "input.json", R"({"events": [{"frame": 0, "type": "touchBegin", "finger": 4294967297, "position": [1, 1]}]})");
             return "--input " + Quote((dir / "input.json").string());
         },
         2, "input.json', event 1: \"finger\" must be a whole number"},
        {"layers of the wrong shape",
         [](const fs::path& dir) {
             Write(dir / "content/layers.json", R"({"layers": "Default"})");
             return std::string("--frames 30");
         },
         // The town's layers are then unknown, so its scene fails to load after the start.
         1, "layers.json: layers: expected up to 32 names"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own copy of the content and an empty data folder, so the changes of
        // one cannot reach the next.
        testing_support::TempFolder dir;
        fs::copy(CAT_CONTENT_DIR, dir.path() / "content", fs::copy_options::recursive);
        fs::create_directories(dir.path() / "data");
        // Runs after the copy, because several cases patch or overwrite files in it.
        std::string args = c.prepare(dir.path());
        // The case's own arguments come last, after the common --frames and --data-dir that some
        // of them give again.
        std::string all = "--headless --frames 10 --log-level error --content " + Quote((dir.path() / "content").string()) +
                          " --data-dir " + Quote((dir.path() / "data").string()) + " " + args;
        auto run = testing_support::RunGame(all);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output.substr(0, 2000);
        // This is the wording of the undefined behaviour sanitizer, which by default reports and
        // carries on, so the exit code alone could still look right.
        EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output.substr(0, 2000);
        EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output.substr(0, 2000);
    }
}

}  // namespace
