/*
 * Runs the remote config service on an engine stepped by hand and checks statuses, timing and the
 * served values. A table goes from the server side through Fetch and then Activate before Keys,
 * AllValues or GetValue show it. Answers come through callbacks while frames run, so a test asks,
 * steps, and only then checks. Other tests load the server table from JSON files, where a refused
 * file must leave the old table in place, or read single values without an engine.
 */
#include <fstream>
#include <optional>

#include "engine/services/RemoteConfigService.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Gives the tests a service whose server table holds three entries in the order a, b, c. Later
// checks rely on both that order and the count of three.
class RemoteConfigServiceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // svc() goes through the fixture's engine, so the base set-up comes before the table is
        // installed.
        EngineTest::SetUp();
        svc().SetServerTable({{"a", "1"}, {"b", "0.5"}, {"c", "on"}});
    }
    RemoteConfigService& svc() { return eng().Module<RemoteConfigService>(); }

    // Steps frames until `done` holds or `limit` frames have run; the frames it took.
    template <class P>
    int StepUntil(P done, int limit = 600) {
        int n = 0;
        // The condition is tested before the first step, so one that already holds returns 0.
        // Reaching the limit is not reported as a failure, which is why callers assert their
        // condition afterwards. At 1/60 s a frame, 600 frames are about ten seconds.
        while (!done() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
};

TEST_F(RemoteConfigServiceTest, FetchAnswersOnTheMainThreadAfterItsLatencyAndActivateServesTheTableInOrder) {
    svc().SetLatency(0.25);
    std::optional<RemoteTaskStatus> fetched;
    bool onMain = false;
    // No frame is stepped between this reading and the Fetch, so the latency can be measured from
    // it.
    const double asked = eng().timeState().unscaledTime;
    svc().Fetch(0.0, [&](RemoteTaskStatus s) {
        fetched = s;
        onMain = eng().IsMainThread();
    });
    // Checked before any step: the expiration argument is recorded when Fetch is called, not when
    // it answers.
    EXPECT_EQ(svc().FetchExpirations(), std::vector<double>{0.0});
    StepUntil([&] { return fetched.has_value(); });
    ASSERT_TRUE(fetched);
    EXPECT_EQ(*fetched, RemoteTaskStatus::Completed);
    EXPECT_TRUE(onMain);
    // Released at the first frame at or after the due time, never before.
    EXPECT_GE(eng().timeState().unscaledTime, asked + 0.25);
    // The answer may be late by less than one frame. 0.25 s is 15 frames of 1/60 s; if summed
    // rounding leaves frame 15 a hair short of the due time, frame 16 answers, and the 1e-9 leaves
    // room for that.
    EXPECT_LT(eng().timeState().unscaledTime, asked + 0.25 + 1.0 / 60 + 1e-9);
    EXPECT_EQ(svc().Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(svc().AllValues().empty()) << "values are not active before Activate";

    std::optional<RemoteTaskStatus> activated;
    svc().Activate([&](RemoteTaskStatus s) { activated = s; });
    StepUntil([&] { return activated.has_value(); });
    // Keys must come back in the table's order, and the later reads make sense only once they are
    // there, hence the assert.
    ASSERT_EQ(svc().Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(svc().GetValue("a").LongValue(), 1);
    EXPECT_DOUBLE_EQ(svc().GetValue("b").DoubleValue(), 0.5);
    EXPECT_TRUE(svc().GetValue("c").BooleanValue());
    EXPECT_EQ(svc().GetValue("c").Source(), RemoteValueSource::RemoteValue);
    // An unknown key gives an empty value rather than an exception.
    EXPECT_TRUE(svc().GetValue("missing").IsEmpty());
}

TEST_F(RemoteConfigServiceTest, TheAnswerFrameIsTheSameInEveryRun) {
    // Builds a new engine for each call, with the same clock start and the same single step before
    // the Fetch, so the latency is the only input that differs between calls. Returns the frame
    // number seen inside the callback.
    auto answerFrame = [](double latency) {
        Engine e;
        e.clock().SetUtc(testing_support::EngineTest::kClockStart);
        auto& s = e.Module<RemoteConfigService>();
        s.SetServerTable({{"k", "v"}});
        s.SetLatency(latency);
        int64_t frame = -1;
        e.Step();
        s.Fetch(0.0, [&](RemoteTaskStatus) { frame = e.timeState().frameCount; });
        // The longest latency used, 1.0 s, takes about 60 frames, well inside the 200 allowed. The
        // loop ends as soon as the callback replaces the -1.
        for (int i = 0; i < 200 && frame < 0; ++i) e.Step();
        return frame;
    };
    for (double latency : {0.0, 0.1, 0.5, 1.0}) {
        int64_t first = answerFrame(latency);
        for (int run = 0; run < 5; ++run) EXPECT_EQ(answerFrame(latency), first) << latency;
    }
}

TEST_F(RemoteConfigServiceTest, ScriptedFetchOutcomes) {
    // `task` is what the Fetch callback receives, while `status` and `reason` are what Info()
    // reports afterwards. The two can disagree: the pending row completes its task although the
    // fetch status is still Pending. Rows without a failure expect the reason Invalid.
    struct Case {
        const char* name;
        FetchOutcome outcome;
        RemoteTaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    const Case cases[] = {
        {"success", FetchOutcome::Success(), RemoteTaskStatus::Completed, LastFetchStatus::Success, FetchFailureReason::Invalid},
        {"cancelled", FetchOutcome::Cancelled(), RemoteTaskStatus::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"faulted", FetchOutcome::Faulted(), RemoteTaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"throttled", FetchOutcome::Throttled(kClockStart + 3600), RemoteTaskStatus::Faulted, LastFetchStatus::Failure,
         FetchFailureReason::Throttled},
        {"pending", FetchOutcome::StillPending(), RemoteTaskStatus::Completed, LastFetchStatus::Pending, FetchFailureReason::Invalid},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps scripts, fetch info and activated values of one outcome
        // from reaching the next.
        Engine e;
        e.clock().SetUtc(kClockStart);
        auto& s = e.Module<RemoteConfigService>();
        s.SetServerTable({{"k", "v"}});
        s.ScriptFetch(c.outcome);
        std::optional<RemoteTaskStatus> got;
        s.Fetch(0.0, [&](RemoteTaskStatus t) { got = t; });
        for (int i = 0; i < 120 && !got; ++i) e.Step();
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, c.task) << c.name;
        EXPECT_EQ(s.Info().lastFetchStatus, c.status) << c.name;
        EXPECT_EQ(s.Info().lastFetchFailureReason, c.reason) << c.name;
        if (c.reason == FetchFailureReason::Throttled) {
            EXPECT_EQ(s.Info().throttledEndTime, kClockStart + 3600);
        }
        // Only a successful fetch has values to activate.
        bool activated = false;
        // Activate is called after failed fetches too, to show that it brings in no values then.
        // The success row ends with the one key "k", the other rows with none.
        s.Activate([&](RemoteTaskStatus) { activated = true; });
        for (int i = 0; i < 120 && !activated; ++i) e.Step();
        EXPECT_EQ(s.Keys().size(), c.status == LastFetchStatus::Success ? 1u : 0u) << c.name;
    }
}

TEST_F(RemoteConfigServiceTest, AScriptedLatencyTimesThatFetchAndTheNextOneTakesTheServices) {
    svc().SetLatency(0.25);
    FetchOutcome slow = FetchOutcome::Success();
    // Set on the outcome itself, this overrides the service's 0.25 s for the one fetch that uses
    // the script.
    slow.latency = 2.0;
    svc().ScriptFetch(slow);
    std::vector<double> answeredAfter;
    // The first pass uses up the scripted outcome and takes 2.0 s, about 120 frames. The second
    // finds no script left and falls back to 0.25 s.
    for (int i = 0; i < 2; ++i) {
        const double asked = eng().timeState().unscaledTime;
        bool answered = false;
        svc().Fetch(0.0, [&](RemoteTaskStatus) { answered = true; });
        StepUntil([&] { return answered; });
        ASSERT_TRUE(answered);
        answeredAfter.push_back(eng().timeState().unscaledTime - asked);
    }
    EXPECT_GE(answeredAfter[0], 2.0);
    EXPECT_LT(answeredAfter[0], 2.0 + 1.0 / 60 + 1e-9);
    EXPECT_GE(answeredAfter[1], 0.25);
    EXPECT_LT(answeredAfter[1], 0.25 + 1.0 / 60 + 1e-9);
}

TEST_F(RemoteConfigServiceTest, AHangingFetchNeverAnswersAndTheNextScriptStillApplies) {
    // Scripts queue up and each Fetch takes the next one, so the hang belongs to the first call
    // and the delivered table to the second.
    svc().ScriptFetch(FetchOutcome::Hang());
    svc().ScriptFetch(FetchOutcome::Delivering({{"x", "9"}, {"a", "2"}}));
    int answers = 0;
    svc().Fetch(0.0, [&](RemoteTaskStatus) { ++answers; });
    StepSeconds(10.f);
    EXPECT_EQ(answers, 0);
    // The hung fetch is still unanswered here and must not block this one. Both callbacks raise
    // the same counter, so a total of 1 after the wait also shows that the first stayed silent.
    svc().Fetch(0.0, [&](RemoteTaskStatus) { ++answers; });
    StepSeconds(1.f);
    EXPECT_EQ(answers, 1);
    bool activated = false;
    svc().Activate([&](RemoteTaskStatus) { activated = true; });
    StepSeconds(1.f);
    ASSERT_TRUE(activated);
    // The delivered table takes the place of the fixture's: b and c are gone, and x stays before a
    // because the order is the delivered one, not alphabetical.
    EXPECT_EQ(svc().Keys(), (std::vector<std::string>{"x", "a"}));
    // A fetch that never answers is counted as a call all the same.
    EXPECT_EQ(svc().CallCount("Fetch"), 2);
}

TEST_F(RemoteConfigServiceTest, DependencyStatusAndAFaultedActivation) {
    svc().SetDependencyStatus(DependencyStatus::UnavailableMissing);
    std::optional<DependencyStatus> status;
    svc().CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
    EXPECT_FALSE(status) << "answers come later, never inside the call";
    StepSeconds(1.f);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, DependencyStatus::UnavailableMissing);

    bool fetched = false;
    // This fetch is left to succeed so that there are values to activate. The empty result at the
    // end then comes from the faulted activation and not from a lack of data.
    svc().Fetch(0.0, [&](RemoteTaskStatus) { fetched = true; });
    StepSeconds(1.f);
    ASSERT_TRUE(fetched);
    svc().SetActivateOutcome(RemoteTaskStatus::Faulted);
    std::optional<RemoteTaskStatus> act;
    svc().Activate([&](RemoteTaskStatus s) { act = s; });
    StepSeconds(1.f);
    ASSERT_TRUE(act);
    EXPECT_EQ(*act, RemoteTaskStatus::Faulted);
    EXPECT_TRUE(svc().AllValues().empty());
}

TEST_F(RemoteConfigServiceTest, ServerFileKeepsFileOrderAndConvertsScalarsToText) {
    auto file = dataDir() / "remote.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the service reads it. The keys are deliberately out of alphabetical order, so a
    // reader that sorted them would fail the comparison.
    std::ofstream(file) << R"({"z_last": "text", "a_num": 0.5, "m_int": 30, "flag": true, "off": false})";
    std::string error;
    ASSERT_TRUE(svc().UseServerFile(file, error)) << error;
    RemoteTable expected = {{"z_last", "text"}, {"a_num", "0.5"}, {"m_int", "30"}, {"flag", "true"}, {"off", "false"}};
    EXPECT_EQ(svc().ServerTable(), expected);
}

TEST_F(RemoteConfigServiceTest, BrokenServerFilesAreRefusedWithTheFileNamedAndTheTableKept) {
    struct Case {
        const char* text;  // null: no file
        const char* says;
    };
    const Case cases[] = {
        {nullptr, "cannot be opened"},
        {"{\"a\": ", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {"{\"a\": {\"b\": 1}}", "key 'a'"},
        {"{\"a\": null}", "key 'a'"},
    };
    for (const Case& c : cases) {
        auto file = dataDir() / "broken.json";
        // The row with null text needs the path to be empty. Removing a file that does not exist
        // is no error, so this works for the first row too.
        std::filesystem::remove(file);
        if (c.text) std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(svc().UseServerFile(file, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
        // Three entries are the fixture's own table, so a refused file has neither cleared nor
        // replaced it.
        EXPECT_EQ(svc().ServerTable().size(), 3u);
    }
}

TEST(RemoteConfigServiceContent, TheContentTableIsServedByDefaultAndABrokenOneServesNothing) {
    // The folder starts empty, so the first engine finds no table file. No fixture is used because
    // the content folder has to be in the settings before the engine is built.
    testing_support::TempFolder content;
    {
        EngineSettings s;
        s.contentFolder = content.path();
        Engine e(s);
        // The capture starts once the engine exists, so the expected message has to come from the
        // service's first use, not from the engine's construction.
        LogCapture cap;
        Log::SetPrintLevel(LogLevel::Off);
        EXPECT_TRUE(e.Module<RemoteConfigService>().ServerTable().empty());
        EXPECT_TRUE(cap.ContainsSubstring("remote_config.json: cannot be opened"));
    }
    std::ofstream(content.path() / "remote_config.json") << R"({"k2": "b", "k1": "a"})";
    EngineSettings s;
    s.contentFolder = content.path();
    // The first engine is gone by now and the file exists. This one must pick it up without a call
    // to UseServerFile, keeping k2 before k1.
    Engine e(s);
    EXPECT_EQ(e.Module<RemoteConfigService>().ServerTable(), (RemoteTable{{"k2", "b"}, {"k1", "a"}}));
}

TEST(RemoteConfigValueViews, ReadAndRefuseTexts) {
    // An empty optional means that view must throw std::invalid_argument. The views judge a text
    // separately: "1" suits all three, "1e3" is the number 1000 but no integer, the empty text is
    // false but no number, and " 7" is refused by all because of its leading space.
    struct Case {
        const char* text;
        std::optional<bool> boolean;
        std::optional<double> number;
        std::optional<int64_t> integer;
    };
    const Case cases[] = {
        {"1", true, 1.0, 1},
        {"TRUE", true, std::nullopt, std::nullopt},
        {"off", false, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt},
        {"0.5", std::nullopt, 0.5, std::nullopt},
        {"-3", std::nullopt, -3.0, -3},
        {"1e3", std::nullopt, 1000.0, std::nullopt},
        {" 7", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        RemoteConfigValue v(c.text, RemoteValueSource::RemoteValue);
        EXPECT_EQ(v.StringValue(), c.text);
        // This tests whether an expectation is present, not its value, so a row expecting false
        // still takes this branch.
        if (c.boolean) {
            EXPECT_EQ(v.BooleanValue(), *c.boolean) << c.text;
        } else {
            EXPECT_THROW(v.BooleanValue(), std::invalid_argument) << c.text;
        }
        if (c.number) {
            EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.number) << c.text;
        } else {
            EXPECT_THROW(v.DoubleValue(), std::invalid_argument) << c.text;
        }
        if (c.integer) {
            EXPECT_EQ(v.LongValue(), *c.integer) << c.text;
        } else {
            EXPECT_THROW(v.LongValue(), std::invalid_argument) << c.text;
        }
    }
}

TEST_F(RemoteConfigServiceTest, ServerFilesBeyondTheLimitsAreRefusedNamingTheFile) {
    testing_support::TempFolder dir;
    std::string deep;
    // The brackets are never closed, yet the expected message is about depth, so the limit has to
    // act before the missing end is noticed.
    for (int i = 0; i < 100000; ++i) deep += "[";
    std::string big = "{";
    // Grows the text to at least 5 MiB (5,242,880 bytes) at a little over 50 bytes an entry.
    // Together with the closing entry below it is valid JSON, which leaves size as the only ground
    // for refusal.
    for (int i = 0; big.size() < (5u << 20); ++i) big += "\"key" + std::to_string(i) + "\": \"" + std::string(40, 'v') + "\",";
    big += "\"last\": 1}";
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {R"({"a": )" + deep, "nested deeper than 128 levels"},
        {R"({"a": [1]})", "key 'a': expected a text, a number or a boolean"},
        {R"({"a": 1e999})", "not valid JSON"},
        {big, "larger than"},
    };
    // A full copy, so the check after each refusal compares contents and order and not just the
    // number of entries.
    const RemoteTable before = svc().ServerTable();
    for (const auto& c : cases) {
        const auto file = dir.path() / "remote.json";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(svc().UseServerFile(file, error)) << c.why;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(svc().ServerTable(), before);
    }
}

TEST_F(RemoteConfigServiceTest, ALargeTableKeepsTheFileOrderAndAKeyGivenTwiceKeepsItsFirstPlace) {
    testing_support::TempFolder dir;
    const int n = 100000;
    std::string text = "{";
    // Keys run downwards from k99999 to k0, so key i stands at index n - 1 - i. That is neither
    // numeric nor alphabetical order.
    for (int i = n - 1; i >= 0; --i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    text += "\"k5\": \"again\", \"flag\": true, \"ratio\": 0.5}";
    const auto file = dir.path() / "remote.json";
    std::ofstream(file, std::ios::binary) << text;
    std::string error;
    ASSERT_TRUE(svc().UseServerFile(file, error)) << error;
    RemoteTable table = svc().ServerTable();
    // The second k5 adds no entry: 100000 numbered keys plus flag and ratio make 100002.
    ASSERT_EQ(table.size(), static_cast<size_t>(n + 2));
    EXPECT_EQ(table.front(), (std::pair<std::string, std::string>{"k99999", "99999"}));
    // k5 keeps its first place, index 99999 - 5 = 99994, but takes the value given last.
    EXPECT_EQ(table[static_cast<size_t>(n - 1 - 5)], (std::pair<std::string, std::string>{"k5", "again"}));
    EXPECT_EQ(table[static_cast<size_t>(n)], (std::pair<std::string, std::string>{"flag", "true"}));
    EXPECT_EQ(table.back(), (std::pair<std::string, std::string>{"ratio", "0.5"}));

    svc().SetLatency(0.0);
    // Activate is called from inside the Fetch callback and without a callback of its own. With
    // zero latency, three frames have to be enough for both answers.
    svc().Fetch(0.0, [&](RemoteTaskStatus) { svc().Activate(nullptr); });
    Step(3);
    ASSERT_EQ(svc().AllValues().size(), static_cast<size_t>(n + 2));
    // Steps of 997 sample 101 keys from k0 to k99700, enough to show that lookups match across the
    // whole table.
    for (int i = 0; i < n; i += 997)
        if (i != 5) {
            EXPECT_EQ(svc().GetValue("k" + std::to_string(i)).LongValue(), i);
        }
    EXPECT_EQ(svc().GetValue("k5").StringValue(), "again");
    EXPECT_TRUE(svc().GetValue("flag").BooleanValue());
}

}  // namespace
