/*
 * Follows the bridge from its dependency check through fetch and activation to the reads and
 * analytics sends that depend on them. Immediate reads answer from the configuration table at any
 * time, while callback reads and sends made before the fetch wait for the flag, polling until it
 * rises or the wait times out. Scripted services choose how the fetch ends and record the calls
 * and events that reach them. The closing tests check value parsing and text cleaning without an
 * engine.
 */
#include <fstream>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/remote/FireBaseBridge.h"
#include "support/EngineFixture.h"
#include "tests/sdk/BridgeFixture.h"

using namespace engine;
using namespace QUAV;
using testing_support::BridgeTest;

namespace {

TEST_F(BridgeTest, TheFetchCopiesTheRemoteTableOverTheBuiltInOneAndRaisesTheFlag) {
    // An immediate read works before a bridge exists, because it comes from the configuration
    // asset's table.
    EXPECT_EQ(FireBaseBridge::GetValueRemote("shared").StringValue(), "built_in");
    FireBaseBridge* b = MakeBridge();
    EXPECT_FALSE(b->isFetchDOne());
    StepUntilFetched(b);
    ASSERT_TRUE(b->isFetchDOne());
    EXPECT_EQ(client().FetchExpirations(), std::vector<double>{0.0}) << "always a fresh fetch";
    EXPECT_EQ(client().CallCount("DefaultInstance"), 1);

    const char* lines[] = {
        "Fetching data...",
        "[Pelmar3rdLib]==> Fetch completed successfully! <==",
        "[Pelmar3rdLib]==> Remote data loaded and ready, total 2 keys (last fetch time 2026-01-01 00:00:01).<==",
        "[Pelmar3rdLib]==>Fetch shared : remote ",
        "[Pelmar3rdLib]==>Fetch remote_only : 0.5 ",
    };
    size_t at = 0;
    for (const char* line : lines) {
        auto& all = log().Lines();
        // Each search starts at the previous match, so the lines must come in this order but
        // others may stand between them. The match itself is not skipped, which works because the
        // five texts differ.
        auto it = std::find_if(all.begin() + static_cast<long>(at), all.end(), [&](const LogLine& l) { return l.text == line; });
        ASSERT_NE(it, all.end()) << "missing or out of order: " << line;
        at = static_cast<size_t>(it - all.begin());
    }
    auto& table = FireBaseBridge::QUAV_Data()->FirebaseRemoteDatas;
    // Merging keeps existing keys in place and appends new ones: authored_only is untouched,
    // shared is overwritten and remote_only is added.
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"authored_only", "shared", "remote_only"}));
    EXPECT_EQ(FireBaseBridge::GetValueRemote("shared").StringValue(), "remote");
    EXPECT_EQ(FireBaseBridge::GetValueRemote("authored_only").LongValue(), 5) << "authored keys the server lacks stay";
    EXPECT_FLOAT_EQ(FireBaseBridge::GetValueRemote("remote_only").FloatValue(), 0.5f);
    // This list holds only what the client delivered, so authored_only is missing from it although
    // it can still be read.
    EXPECT_EQ(b->keyConfigs(), (std::vector<std::string>{"shared", "remote_only"}));
}

// A second bridge (a scene loaded again) removes itself and does none of the start-up work: no
// start line, no second dependency check or fetch; the first one stays the instance.
TEST_F(BridgeTest, ADuplicateBridgeDoesNoneOfItsOwnStartUpWork) {
    FireBaseBridge* first = MakeBridge();
    // A Ref can be asked whether its object still exists; a raw pointer could not be tested once
    // the duplicate is gone.
    Ref<FireBaseBridge> duplicate(MakeBridge());
    StepUntilFetched(first);
    ASSERT_TRUE(first->isFetchDOne());
    // Extra frames give a second check or fetch time to show itself before the calls are counted.
    Step(30);
    EXPECT_FALSE(duplicate) << "the duplicate removed itself";
    EXPECT_EQ(FireBaseBridge::TryGetInstance(), first);
    int startLines = 0;
    for (const auto& line : log().Lines())
        startLines += line.text.find("FireBaseBridge start") != std::string::npos;
    EXPECT_EQ(startLines, 1);
    EXPECT_EQ(client().CallCount("CheckAndFixDependencies"), 1);
    EXPECT_EQ(client().CallCount("Fetch"), 1);
    EXPECT_EQ(client().CallCount("Activate"), 1);
}

TEST_F(BridgeTest, FailedFetchesAndAnUnavailableClientLeaveTheFlagDownAndAreNeverRetried) {
    struct Case {
        const char* name;
        std::optional<FetchOutcome> outcome;  // nullopt: the dependency check fails
        std::vector<std::string> lines;
    };
    // A failure logs two lines, first how the fetch task ended and then the reason. They can
    // differ: in the pending case the task completes, yet the fetch status is still pending, so
    // nothing is activated. The throttled case ends 90 seconds after the clock's start, which
    // prints as 00:01:30.
    const Case cases[] = {
        {"cancelled", FetchOutcome::Cancelled(),
         {"[Pelmar3rdLib]==> Fetch canceled. <==", "[Pelmar3rdLib]==> Fetch failed for unknown reason <=="}},
        {"faulted", FetchOutcome::Faulted(),
         {"[Pelmar3rdLib]==> Fetch encountered an error <==", "[Pelmar3rdLib]==> Fetch failed for unknown reason <=="}},
        {"throttled", FetchOutcome::Throttled(kClockStart + 90),
         {"[Pelmar3rdLib]==> Fetch encountered an error <==",
          "[Pelmar3rdLib]==> Fetch throttled until 2026-01-01 00:01:30 <=="}},
        {"pending", FetchOutcome::StillPending(),
         {"[Pelmar3rdLib]==> Fetch completed successfully! <==", "[Pelmar3rdLib]==> Latest Fetch call still pending. <=="}},
        {"unavailable", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine and log capture, so call counts and lines from one outcome
        // cannot satisfy the next. The clock is set because the throttle line prints a time.
        Engine e(settings_);
        e.clock().SetUtc(kClockStart);
        LogCapture cap;
        auto& rc = e.Module<RemoteConfigService>();
        rc.SetServerTable({{"shared", "remote"}});
        // The outcome has to be in place before the bridge is created, since the bridge starts its
        // check and fetch by itself.
        if (c.outcome) rc.ScriptFetch(*c.outcome);
        else rc.SetDependencyStatus(DependencyStatus::UnavailableMissing);
        auto* b = GameObject::Create("FireBaseBridge")->AddComponent<FireBaseBridge>();
        // Twenty seconds leave ample room for a second attempt, so a count of one shows that there
        // was none.
        e.StepSeconds(20.f);
        EXPECT_FALSE(b->isFetchDOne()) << c.name;
        EXPECT_EQ(rc.CallCount("Fetch"), c.outcome ? 1 : 0) << c.name;
        EXPECT_EQ(rc.CallCount("Activate"), 0) << c.name;
        for (auto& line : c.lines) EXPECT_TRUE(cap.Contains(line)) << c.name << ": " << line;
        // A failed dependency check ends start-up before the fetch, so neither the fetch line nor
        // a Fetch call may appear.
        if (!c.outcome) {
            EXPECT_TRUE(cap.ContainsSubstring("UnavailableMissing")) << "the error names the status";
            EXPECT_FALSE(cap.Contains("Fetching data..."));
        }
        // Without activation the table is never overwritten, so the built-in value still answers.
        EXPECT_EQ(FireBaseBridge::GetValueRemote("shared").StringValue(), "built_in") << c.name;
    }
}

TEST_F(BridgeTest, CallbackReadsWaitForTheFetchAndOnlyAnswerKeysTheClientDelivered) {
    FireBaseBridge* b = MakeBridge();
    std::vector<std::string> got;
    b->GetValueRemoteAsync("shared", [&](RemoteConfigValue v) { got.push_back("shared=" + v.StringValue()); });
    b->GetValueRemoteAsync("authored_only", [&](RemoteConfigValue v) { got.push_back("authored_only"); });
    // A null callback is accepted; the read then has nobody to answer.
    b->GetValueRemoteAsync("remote_only", nullptr);
    EXPECT_TRUE(got.empty());
    StepUntilFetched(b);
    EXPECT_TRUE(got.empty()) << "the wait polls in 1000 ms steps";
    // Longer than one poll interval, so each waiting read has looked at the flag again wherever it
    // stood in its wait.
    StepSeconds(1.1f);
    // The callback for authored_only never runs, although the built-in table has that key. The
    // caller gets only a log line and must keep a default of its own.
    EXPECT_EQ(got, std::vector<std::string>{"shared=remote"});
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Remote dont have key authored_only using default value !<=="));
    // After the fetch an answer comes at once.
    b->GetValueRemoteAsync("remote_only", [&](RemoteConfigValue v) { got.push_back(v.StringValue()); });
    EXPECT_EQ(got.back(), "0.5");
}

TEST_F(BridgeTest, OnInitDoneHandsTheCallbackToTheJobQueueOnceFetched) {
    FireBaseBridge* b = MakeBridge();
    int calls = 0;
    b->OnInitDone([&] { ++calls; });
    StepUntilFetched(b);
    // The flag alone does not run the callback; it still has to pass through the job queue in a
    // later frame.
    EXPECT_EQ(calls, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(BridgeTest, SendsInTheirThreeFormsAfterTheFetch) {
    FireBaseBridge* b = MakeBridge();
    b->LogEventWithOneParam("open_app");
    // The table form turns values into text and cleans names and texts: "Skill ID: 3" becomes
    // Skill_ID_3, the integer 3 becomes "3" and true becomes "True". The typed form sends its
    // parameters as given.
    b->LogEventWithParameterAsync("user_open_chest", EventTable{{"placement", "Popup Choose Your Reward"},
                                                              {"Skill ID: 3", int64_t{3}}, {"ok", true}});
    b->LogEventWithParameterAsync("nothing", EventTable{});
    b->LogEventWithParameterAsync("typed", {AnalyticsParameter::Long("n", 2), AnalyticsParameter::String("s", "a b")});
    b->LogEventWithParameterAsync("typed_empty", std::vector<AnalyticsParameter>{});
    StepUntilFetched(b);
    EXPECT_EQ(analytics().Count(), 0u) << "sends wait for the fetch";
    // Covers the one-second poll of the waiting sends.
    StepSeconds(1.5f);

    auto one = Sent("open_app");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->parameters.size(), 1u);
    EXPECT_EQ(one->parameters[0], AnalyticsParameter::String("value", "1")) << "a text, not a number";
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> LogEvent open_app <=="));

    auto table = Sent("user_open_chest");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->parameters,
              (std::vector<AnalyticsParameter>{AnalyticsParameter::String("placement", "Popup_Choose_Your_Reward"),
                                               AnalyticsParameter::String("Skill_ID_3", "3"),
                                               AnalyticsParameter::String("ok", "True")}));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib] ==> call LogEventWithParameter user_open_chest"));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib] ==> call LogEventWithParameter async user_open_chest"));
    EXPECT_TRUE(log().Contains(
        "[Pelmar3rdLib]==> LogEvent user_open_chest- Key = placement -  Value =Popup_Choose_Your_Reward <=="));

    // An empty table drops the event with a log line, whereas an empty typed list still sends an
    // event without parameters.
    EXPECT_FALSE(Sent("nothing"));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib] ==> call LogEventWithParameter but hash null or count = 0 nothing"));

    auto typed = Sent("typed");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->parameters[1], AnalyticsParameter::String("s", "a b")) << "typed parameters are not cleaned";
    auto typedEmpty = Sent("typed_empty");
    ASSERT_TRUE(typedEmpty);
    EXPECT_TRUE(typedEmpty->parameters.empty());
}

TEST_F(BridgeTest, ABrokenAnalyticsClientIsLoggedAndTheFrameGoesOn) {
    FireBaseBridge* b = MakeBridge();
    StepUntilFetched(b);
    // Switched on after the fetch, so the sends no longer wait and it is the client's send that
    // fails.
    analytics().SetFailing(true);
    b->LogEventWithOneParam("x");
    b->LogEventWithParameterAsync("y", {AnalyticsParameter::Long("n", 1)});
    Step(3);
    // Both forms turn the client's error into a log line with the event name and the client's
    // message, so the caller sees no exception.
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> LogEvent x failed: analytics client failed to send 'x' <=="));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> LogEvent y failed: analytics client failed to send 'y' <=="));
}

TEST_F(BridgeTest, LevelEventsCarryTheirParametersInOrderAndTimeScaledPlay) {
    FireBaseBridge* b = MakeBridge();
    StepUntilFetched(b);
    const int64_t startStamp = eng().clock().UtcUnixSeconds();
    b->LogLevelStart(4, 0);
    EXPECT_EQ(b->CurrentLevel(), 4);
    StepSeconds(2.f);
    // Five seconds pass before the level ends, but the three at time scale 0 do not count, so
    // time_play is 2.0.
    Time::SetTimeScale(0.f);
    StepSeconds(3.f);  // stands still while the game is paused
    Time::SetTimeScale(1.f);
    b->LogLevelEnd(4, LevelState::win, 0);
    // Ending a level resets both the current level and the world to 0.
    EXPECT_EQ(b->CurrentLevel(), 0);
    EXPECT_EQ(b->CurrentWorldID(), 0);
    b->LogLevelStart(6, 1);
    // Level 7 ends while level 6 is running. The mismatch is sent in the error parameter instead
    // of being dropped, which is why five calls give five events.
    b->LogLevelEnd(7, LevelState::lose, 1);
    b->LogLevelEnd(6, LevelState::skip, 1);
    StepSeconds(1.f);

    auto journal = analytics().Journal();
    ASSERT_EQ(journal.size(), 5u);
    std::vector<std::string> names;
    for (auto& e : journal) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_end", "level_start", "level_end", "level_end"}));

    using P = AnalyticsParameter;
    // play_mode joins world and level, so level 4 in world 0 gives "0_4".
    EXPECT_EQ(journal[0].parameters, (std::vector<P>{P::Long("level", 4), P::Long("world_id", 0),
                                                     P::Long("time_stamp", startStamp), P::String("play_mode", "0_4")}));
    const auto& end = journal[1].parameters;
    // The size is settled first because the checks below index into the list.
    ASSERT_EQ(end.size(), 8u);
    std::vector<std::string> endNames;
    for (auto& p : end) endNames.push_back(p.name);
    EXPECT_EQ(endNames, (std::vector<std::string>{"level", "status", "world_id", "time_play", "time_stamp", "success",
                                                  "play_mode", "error"}));
    EXPECT_EQ(end[1], P::String("status", "win"));
    EXPECT_NEAR(std::get<double>(end[3].value), 2.0, 0.02);
    // The end event repeats the stamp taken at the level's start, so the two events can be
    // matched.
    EXPECT_EQ(end[4], P::Long("time_stamp", startStamp));
    EXPECT_EQ(end[5], P::String("success", "true"));
    EXPECT_EQ(end[7], P::String("error", "none"));

    const auto& wrong = journal[3];
    EXPECT_EQ(*wrong.Find("error"), P::String("error", "7_not_start!"));
    EXPECT_EQ(*wrong.Find("success"), P::String("success", "false"));
    EXPECT_EQ(*wrong.Find("play_mode"), P::String("play_mode", "1_7"));
    // The level was reset by the first end, so the second end is "not started" too.
    EXPECT_EQ(*journal[4].Find("error"), P::String("error", "6_not_start!"));
    EXPECT_EQ(*journal[4].Find("status"), P::String("status", "skip"));
}

TEST_F(BridgeTest, ParametersAreTakenWhenTheCallIsMadeEvenWhenTheSendWaits) {
    FireBaseBridge* b = MakeBridge();
    b->LogLevelStart(3, 0);
    b->LogLevelEnd(3, LevelState::win, 0);  // before the fetch: it waits
    // This replaces the current level while the end of level 3 still waits. Parameters built at
    // send time would find level 9 running and report "3_not_start!" instead of "none".
    b->LogLevelStart(9, 2);
    StepUntilFetched(b);
    StepSeconds(1.5f);
    auto end = Sent("level_end");
    ASSERT_TRUE(end);
    EXPECT_EQ(*end->Find("level"), AnalyticsParameter::Long("level", 3));
    EXPECT_EQ(*end->Find("error"), AnalyticsParameter::String("error", "none"));
}

TEST_F(BridgeTest, AnImmediateReadOfAMissingKeyGivesZeroWithAnEmptyKey) {
    // The missing key is logged and answered with the text "0", which each view used here can
    // parse. The name is what sets it apart from a key that really holds 0.
    VosqConfigValue v = FireBaseBridge::GetValueRemote("no_such_key");
    EXPECT_EQ(v.StringValue(), "0");
    EXPECT_EQ(v.Name(), "");
    EXPECT_FALSE(v.BooleanValue());
    EXPECT_EQ(v.LongValue(), 0);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Some how error make data remote key no_such_key not exist!"));
}

// With the client never answering, reads and sends give up after 360 one-second waits.
class BridgeTimeoutTest : public BridgeTest {
    // Longer frames keep the six simulated minutes cheap: 365 seconds take 3,650 frames at 0.1 s,
    // against about 21,900 at 60 per second.
    void BeforeEngine() override { settings_.fixedFrameTime = 0.1f; }
};

TEST_F(BridgeTimeoutTest, AHangingFetchTimesOutReadsWithoutACallbackYetStillSends) {
    // The fetch never completes, so the flag stays down and each wait below runs to its limit.
    client().ScriptFetch(FetchOutcome::Hang());
    FireBaseBridge* b = MakeBridge();
    bool called = false;
    b->GetValueRemoteAsync("shared", [&](RemoteConfigValue) { called = true; });
    auto awaited = b->GetConfigValueRemote("shared");
    b->LogEventWithParameterAsync("user_click", EventTable{{"placement", "Shop"}});
    b->LogEventWithParameterAsync("typed", {AnalyticsParameter::Long("n", 1)});
    // The two steps stand on either side of the 360-second limit: nothing is sent at 355 seconds,
    // and by 365 the waits have ended.
    StepSeconds(355.f);
    EXPECT_FALSE(Sent("user_click"));
    StepSeconds(10.f);
    // A timeout ends differently for each kind of call. The callback read is dropped without an
    // answer, the awaited read completes with an empty value, and the sends go out late.
    EXPECT_FALSE(called);
    EXPECT_TRUE(log().Contains(
        "[Pelmar3rdLib]==>Fetch data shared fail, becuz time out, using default! Check your network please!<=="));
    // Checked before the result is taken, so a read that is still waiting fails here.
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_TRUE(awaited.GetResult().IsEmpty());
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Fetch data shared fail, becuz time out! Check your network please!<=="));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Logevent user_click fail, becuz time out! Check your network please!<=="));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Logevent typed fail, becuz time out! Check your network please!<=="));
    auto click = Sent("user_click");
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->unscaledTime, 360.0, 1.0);
    EXPECT_TRUE(Sent("typed"));
    EXPECT_EQ(FireBaseBridge::GetValueRemote("shared").StringValue(), "built_in");
}

TEST_F(BridgeTest, ADestroyedBridgeEndsItsWaitsQuietly) {
    FireBaseBridge* b = MakeBridge();
    bool called = false;
    b->GetValueRemoteAsync("shared", [&](RemoteConfigValue) { called = true; });
    b->LogEventWithOneParam("open_app");
    // A single frame lets start-up begin but not finish, so both calls are still waiting when the
    // bridge is destroyed.
    Step();
    Object::Destroy(b->gameObject());
    // Spans several one-second polls, so a wait that outlived the bridge would show up as a
    // callback, an event or an error.
    StepSeconds(5.f);
    EXPECT_FALSE(called);
    EXPECT_EQ(analytics().Count(), 0u);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST(VosqConfigValueViews, ReadAndRefuseTexts) {
    // Each view parses the same text by its own rules, so a text may suit one and be refused by
    // another.
    struct Case {
        const char* text;
        std::optional<bool> boolean;   // nullopt: the boolean view throws
        std::optional<double> number;  // nullopt: the number views throw
        std::optional<int64_t> integer;
    };
    // "1" and "0" suit all views, while "2" is a number but no boolean. Case does not matter for
    // the boolean words, but surrounding space does: " true" is refused, whereas " 30 " reads as
    // 30. "1e2" gives 100 as a double and is refused as an integer, and a decimal comma is refused
    // by all views.
    const Case cases[] = {
        {"TRUE", true, std::nullopt, std::nullopt}, {"Yes", true, std::nullopt, std::nullopt},
        {"on", true, std::nullopt, std::nullopt},   {"1", true, 1.0, 1},
        {"", false, std::nullopt, std::nullopt},    {"0", false, 0.0, 0},
        {"OFF", false, std::nullopt, std::nullopt}, {"n", false, std::nullopt, std::nullopt},
        {"2", std::nullopt, 2.0, 2},                {" true", std::nullopt, std::nullopt, std::nullopt},
        {"true\n", std::nullopt, std::nullopt, std::nullopt},
        {"0.5", std::nullopt, 0.5, std::nullopt},   {"1.5", std::nullopt, 1.5, std::nullopt},
        {"7", std::nullopt, 7.0, 7},                {"-12", std::nullopt, -12.0, -12},
        {" 30 ", std::nullopt, 30.0, 30},           {"0,5", std::nullopt, std::nullopt, std::nullopt},
        {"1e2", std::nullopt, 100.0, std::nullopt}, {"abc", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        VosqConfigValue v(c.text, "k");
        EXPECT_EQ(v.Name(), "k");
        if (c.boolean) {
            EXPECT_EQ(v.BooleanValue(), *c.boolean) << c.text;
        } else {
            // Caught by hand because the message is checked too; it must quote the text unchanged.
            try {
                v.BooleanValue();
                ADD_FAILURE() << "no error for '" << c.text << "'";
            } catch (const FormatException& e) {
                EXPECT_EQ(std::string(e.what()), "ConfigValue '" + std::string(c.text) + "' is not a boolean value");
            }
        }
        if (c.number) {
            EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.number) << c.text;
            EXPECT_FLOAT_EQ(v.FloatValue(), static_cast<float>(*c.number)) << c.text;
        } else {
            EXPECT_THROW(v.DoubleValue(), FormatException) << c.text;
        }
        if (c.integer) {
            EXPECT_EQ(v.LongValue(), *c.integer) << c.text;
        } else {
            EXPECT_THROW(v.LongValue(), FormatException) << c.text;
        }
    }
    // Twenty digits are well formed but exceed the largest 64-bit integer, about 9.2e18, so the
    // error is one of range.
    EXPECT_THROW(VosqConfigValue("99999999999999999999", "").LongValue(), std::out_of_range);
}

TEST(ParameterCleaner, KeepsLettersDigitsAndThreeMarks) {
    // Spaces become underscores, '+', '-' and '_' pass, and other marks vanish: "Skill ID: 3"
    // loses its colon and keeps both gaps. Both bytes of the accented letter are dropped, leaving
    // "caf_1", so text outside ASCII is shortened.
    const std::pair<const char*, const char*> cases[] = {
        {"Popup Chest Of Reward", "Popup_Chest_Of_Reward"},
        {"Skill ID: 3", "Skill_ID_3"},
        {"a+b-c_d", "a+b-c_d"},
        {"caf\xc3\xa9 #1!", "caf_1"},
        {"", ""},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(FireBaseBridge::Checker(in), out) << in;
}

}  // namespace
