/*
 * Starts the sample scene headless with scripted clicks, network choices and service scripts, and
 * judges each run by its exit code, output and summary. Runs that start properly must exit with 0
 * and log the expected SDK lines, even when the chosen network never answers. Starts with bad
 * outside input must exit with 2, name the fault and leave no summary. Each run keeps its data and
 * its generated script in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/SdkRun.h"

namespace {

using testing_support::CountOccurrences;
using testing_support::GameRun;
using testing_support::Quote;
using testing_support::RunGame;
using testing_support::TempFolder;

const auto DataFile = testing_support::SdkDataFile;

// The stream is a temporary, so the file is flushed and closed before the path is returned and the
// game can read it. The file name is fixed: a second call with the same folder overwrites the
// first script.
std::string WriteScript(const TempFolder& dir, const std::string& text) {
    auto path = dir.path() / "services.json";
    std::ofstream(path) << text;
    return path.string();
}

// The extra text goes onto the command line as it is, so callers must quote the paths inside it.
GameRun RunSample(const TempFolder& dir, const std::string& extra) {
    return RunGame("--headless --scene SampleScene --frames 900 --data-dir " + Quote((dir.path() / "data").string()) +
                   " --input " + Quote(DataFile("sample-clicks.json")) + " " + extra);
}

TEST(SampleSceneRun, TheScriptedClicksReachTheBridgeAndTheSimulatedUnits) {
    TempFolder dir;
    GameRun r = RunSample(dir, "");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"), std::string::npos);
    EXPECT_NE(r.output.find("[Pelmar3rdLib]==> Ad Reward_Base not loaded yet !"), std::string::npos);
    for (const char* shown : {"==> Inter - inter-0 show! <==", "==> Aoa show! <==", "==> Banner show! <==", "==> MRecs show! <=="})
        EXPECT_GE(CountOccurrences(r.output, shown), 1) << shown;
    // A click whose target is missing only logs this line and would otherwise go unnoticed, so the
    // count must be zero.
    EXPECT_EQ(CountOccurrences(r.output, "Scripted input: no UI object"), 0);
    EXPECT_EQ(r.output.find("Create ad unit QUAV.AdUnitModuleInter_Admob"), std::string::npos) << "the content's units stay on Base";
    EXPECT_NE(r.Summary().find("scene=SampleScene"), std::string::npos) << r.Summary();
}

TEST(SampleSceneRun, TheFirstNetworkStartsWithTheScriptedAdapters) {
    TempFolder dir;
    GameRun r = RunSample(dir, "--ad-network Admob --service-script " + Quote(DataFile("admob-adapters.json")));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("AdnetWork Admob init!"), std::string::npos);
    EXPECT_NE(r.output.find("Admob sdk init done"), std::string::npos);
    // One adapter that is not ready does not hold back the network: the "init done" line is
    // expected in the same run.
    EXPECT_NE(r.output.find("Adapter: A not ready."), std::string::npos);
    EXPECT_NE(r.output.find("Adapter: B is initialized."), std::string::npos);
    // every unit moved to the first network, whose modules are asked for
    for (const char* format : {"Aoa", "Banner", "Inter", "Reward", "Native", "MRecs", "Collapse"})
        EXPECT_NE(r.output.find(std::string("Create ad unit QUAV.AdUnitModule") + format + "_Admob"), std::string::npos) << format;
    EXPECT_EQ(CountOccurrences(r.output, "AdnetWork Base init!"), 1) << "the simulated network starts too";
}

TEST(SampleSceneRun, AFirstNetworkThatNeverAnswersStaysUnfinished) {
    TempFolder dir;
    GameRun r = RunSample(dir, "--ad-network Admob --service-script " +
                                   Quote(WriteScript(dir, R"({"admob": {"delivery": "never"}})")));
    // Silence from the network is no error for the game. The run plays all its frames and exits
    // with 0, with the init begun but neither of the two done lines logged.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("AdnetWork Admob init!"), std::string::npos);
    EXPECT_EQ(r.output.find("Admob sdk init done"), std::string::npos);
    EXPECT_EQ(r.output.find("AdnetWork Admob init done!"), std::string::npos);
}

TEST(SampleSceneRun, ABadScriptOrNetworkStopsTheStartWithExitCodeTwo) {
    struct Case {
        const char* script;  // null: no script
        const char* extra;
        // Text the output must contain, which ties the refusal to this fault and not to some other
        // one.
        const char* named;
    };
    // Valid JSON one byte past the size limit of small outside inputs, and nested past the depth limit.
    const std::string oversized = R"({"max": {}})" + std::string((4u << 20) - 10, ' ');
    // 200 arrays inside two objects make 202 levels, well past the limit of 128.
    const std::string deep = R"({"admob": {"adapters": )" + std::string(200, '[') + std::string(200, ']') + "}}";
    // The padded script has 11 bytes of JSON and 4194304 - 10 = 4194294 blanks, 4194305 bytes in
    // all. The table keeps bare pointers into both long strings, so they must be declared before
    // it and outlive the loop.
    const Case cases[] = {
        {oversized.c_str(), "", "larger than 4194304 bytes"},
        {deep.c_str(), "", "nested deeper than 128 levels"},
        {R"({"units": {}})", "", "unknown section 'units'"},
        {R"({"admob": {"speed": 3}})", "", "unknown key 'admob.speed'"},
        {R"({"admob": {"delivery": "sometimes"}})", "", "key 'admob.delivery'"},
        {R"({"admob": {"adapters": [{"name": "A", "ready": "yes"}]}})", "", "key 'admob.adapters[0].ready'"},
        {R"({"max": {"initialized": 1}})", "", "key 'max.initialized'"},
        {R"({"max": {"delivery": "inline", "latencyMs": 5}})", "", "key 'max.latencyMs'"},
        {"[1, 2]", "", "expected an object"},
        {"{", "", "not valid JSON"},
        {nullptr, "--ad-network Yandex", "--ad-network is Base, Admob or Max, not 'Yandex'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // A fresh folder for each case keeps the data and script of one start away from the next.
        TempFolder dir;
        std::string args = c.extra;
        std::string file;
        if (c.script) {
            file = WriteScript(dir, c.script);
            args += " --service-script " + Quote(file);
        }
        GameRun r = RunGame("--headless --scene SampleScene --frames 5 --data-dir " + Quote((dir.path() / "data").string()) +
                            " " + args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
        // The case with a bad network name has no script, so there is no file for the message to
        // name.
        if (c.script) {
            EXPECT_NE(r.output.find(file), std::string::npos) << "names the file";
        }
        // The refusal comes before the run proper, so no summary line may appear.
        EXPECT_TRUE(r.Summary().empty());
    }
}

}  // namespace
