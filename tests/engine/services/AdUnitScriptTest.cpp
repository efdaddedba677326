/*
 * Checks how scripted ad answers are read from JSON and then handed out one entry per request. A
 * test passes an object keyed by ad unit through ReadUnits, then draws outcomes with NextLoad and
 * NextShow. The place reached in a list is state inside the script object, so the order of the
 * draws decides what each assertion sees. The rules given with the JSON set which words and value
 * types are accepted. Later tests cover refused input and two threads drawing from one list.
 */
#include "engine/services/AdUnitScript.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using engine::AdLoadAnswer;
using engine::AdShowAction;
using engine::AdShowAnswer;

// The fixed "net.units" is the path that fault texts begin with, so a bad second load of unit u is
// reported as 'net.units.u.loads[1]'. The parse call throws on malformed text, so a false result
// means well-formed JSON with content the rules refuse.
bool ReadUnits(engine::AdUnitScript& script, const char* json, std::string& fault,
               engine::AdUnitScriptRules rules = {}) {
    return script.Read(nlohmann::json::parse(json), "net.units", rules, fault);
}

// Each call moves the unit's place forward n times, so a second call for the same unit would go on
// from there, not start again.
std::vector<AdLoadAnswer> Loads(engine::AdUnitScript& script, const std::string& unit, int n) {
    std::vector<AdLoadAnswer> out;
    for (int i = 0; i < n; ++i) out.push_back(script.NextLoad(unit).answer);
    return out;
}

TEST(AdUnitScriptTest, EachUnitWalksItsOwnListAndRepeatsTheLastEntry) {
    engine::AdUnitScript script;
    std::string fault;
    ASSERT_TRUE(ReadUnits(script, R"({"*": {"loads": ["no_fill", "ok"]},
                                      "a": {"loads": ["hang", "timeout", "neither"]},
                                      "b": {"shows": ["swallow"]}})",
                          fault))
        << fault;
    using A = AdLoadAnswer;
    // Three entries and five draws: the fourth and fifth draws are past the end and give Neither
    // again.
    EXPECT_EQ(Loads(script, "a", 5), (std::vector<A>{A::Hang, A::Timeout, A::Neither, A::Neither, A::Neither}));
    // Units not listed, and units listed for shows only, walk "*" each from its start.
    EXPECT_EQ(Loads(script, "b", 3), (std::vector<A>{A::NoFill, A::Ok, A::Ok}));
    EXPECT_EQ(Loads(script, "c", 2), (std::vector<A>{A::NoFill, A::Ok}));
    // Shows keep a place of their own, so the three loads drawn for "b" above have not moved it.
    EXPECT_EQ(script.NextShow("b").answer, AdShowAnswer::Swallow);
    EXPECT_EQ(script.NextShow("b").answer, AdShowAnswer::Swallow);
}

TEST(AdUnitScriptTest, WithoutListsLoadsSucceedAndShowsTakeTheDefault) {
    engine::AdUnitScript script;
    engine::AdUnitScriptRules rules;
    engine::AdTimedAction close;
    close.at = 3.0;
    // The default outcome gets a timed close but its answer is left as constructed, which the
    // check below expects to be Play.
    rules.defaultShow.actions = {close};
    std::string fault;
    ASSERT_TRUE(ReadUnits(script, "{}", fault, rules)) << fault;
    EXPECT_EQ(script.NextLoad("x").answer, AdLoadAnswer::Ok);
    auto show = script.NextShow("x");
    EXPECT_EQ(show.answer, AdShowAnswer::Play);
    ASSERT_EQ(show.actions.size(), 1u);
    EXPECT_EQ(show.actions[0].at, 3.0);
}

TEST(AdUnitScriptTest, ReadsFailuresAndTimedActionsInTimeOrder) {
    engine::AdUnitScript script;
    std::string fault;
    // The first show is written with times 3, 1, 1, 2 and must come out as 1, 1, 2, 3, that is
    // paid, click, reward, close. The sort has to be stable, or click could come before paid.
    ASSERT_TRUE(ReadUnits(script, R"({"u": {"loads": [{"fail": [3, "no fill here"]}],
        "shows": [[{"at": 3, "do": "close"}, {"at": 1, "do": "paid", "value": 12345, "currency": "EUR"},
                   {"at": 1, "do": "click"}, {"at": 2, "do": "reward", "type": "coins", "amount": 5}],
                  {"fail": [1, "not ready"]}]}})",
                          fault))
        << fault;
    auto load = script.NextLoad("u");
    EXPECT_EQ(load.answer, AdLoadAnswer::Fail);
    // The code is compared with a number here and with a text in the test of the network rules, so
    // the field has to hold either kind.
    EXPECT_EQ(load.error.code, 3);
    EXPECT_EQ(load.error.message, "no fill here");
    // The detail stays null because this "fail" array has two elements; a third element would fill
    // it.
    EXPECT_TRUE(load.error.detail.is_null());

    auto show = script.NextShow("u");
    ASSERT_EQ(show.actions.size(), 4u);
    EXPECT_EQ(show.actions[0].action, AdShowAction::Paid) << "equal times keep the script's order";
    EXPECT_EQ(show.actions[0].value, 12345.0);
    EXPECT_EQ(show.actions[0].currency, "EUR");
    EXPECT_EQ(show.actions[1].action, AdShowAction::Click);
    EXPECT_EQ(show.actions[2].action, AdShowAction::Reward);
    EXPECT_EQ(show.actions[2].rewardType, "coins");
    EXPECT_EQ(show.actions[2].rewardAmount, 5.0);
    EXPECT_EQ(show.actions[3].action, AdShowAction::Close);
    // The second draw moves on to the second entry of "shows", which is a failure in place of a
    // list of actions.
    auto failed = script.NextShow("u");
    EXPECT_EQ(failed.answer, AdShowAnswer::Fail);
    EXPECT_EQ(failed.error.message, "not ready");
}

TEST(AdUnitScriptTest, NetworkRulesShapeTheWords) {
    engine::AdUnitScriptRules rules;
    // These rules replace the defaults and do not add to them: with codeIsName a numeric code is
    // refused, and with closeWord set to "hide" the word "close" is no longer known.
    rules.codeIsName = true;
    rules.allowNeither = false;
    rules.allowErrorDetail = true;
    rules.closeWord = "hide";
    engine::AdUnitScript script;
    std::string fault;
    ASSERT_TRUE(ReadUnits(script, R"({"u": {"loads": [{"fail": ["NoFill", "none", {"name": "w"}]}],
                                            "shows": [[{"at": 1, "do": "hide"}]]}})",
                          fault, rules))
        << fault;
    auto load = script.NextLoad("u");
    EXPECT_EQ(load.error.code, "NoFill");
    EXPECT_EQ(load.error.detail["name"], "w");
    EXPECT_EQ(script.NextShow("u").actions.at(0).action, AdShowAction::Close);

    // The next three inputs use forms that the default rules accept in the tests above, so each
    // refusal comes from the changed rules.
    EXPECT_FALSE(ReadUnits(script, R"({"u": {"loads": ["neither"]}})", fault, rules));
    EXPECT_FALSE(ReadUnits(script, R"({"u": {"loads": [{"fail": [3, "x"]}]}})", fault, rules));
    EXPECT_FALSE(ReadUnits(script, R"({"u": {"shows": [[{"at": 1, "do": "close"}]]}})", fault, rules));
}

TEST(AdUnitScriptTest, FaultsNameTheKeyAndKeepTheEarlierScript) {
    struct Case {
        const char* json;
        const char* key;
    };
    // The quotes are part of the searched key, so a fault that names a parent or a child does not
    // match: 'net.units.u.loads' is not found in a text about 'net.units.u.loads[1]'. The cases
    // also show that fields belong to their action, as a "value" on a close is refused while a
    // paid action takes one.
    const Case cases[] = {
        {R"([])", "'net.units'"},
        {R"({"u": []})", "'net.units.u'"},
        {R"({"u": {"load": ["ok"]}})", "'net.units.u.load'"},
        {R"({"u": {"loads": []}})", "'net.units.u.loads'"},
        {R"({"u": {"loads": ["ok", "maybe"]}})", "'net.units.u.loads[1]'"},
        {R"({"u": {"loads": [{"fail": [3]}]}})", "'net.units.u.loads[0].fail'"},
        {R"({"u": {"loads": [{"fail": [3, "x", "y"]}]}})", "'net.units.u.loads[0].fail'"},
        {R"({"u": {"loads": [{"fail": [2.5, "x"]}]}})", "'net.units.u.loads[0].fail[0]'"},
        {R"({"u": {"loads": [{"fail": [2, 7]}]}})", "'net.units.u.loads[0].fail[1]'"},
        {R"({"u": {"shows": ["later"]}})", "'net.units.u.shows[0]'"},
        {R"({"u": {"shows": [[{"at": 1, "do": "dance"}]]}})", "'net.units.u.shows[0][0].do'"},
        {R"({"u": {"shows": [[{"do": "close"}]]}})", "'net.units.u.shows[0][0].at'"},
        {R"({"u": {"shows": [[{"at": -1, "do": "close"}]]}})", "'net.units.u.shows[0][0].at'"},
        {R"({"u": {"shows": [[{"at": 1, "do": "close", "value": 3}]]}})", "'net.units.u.shows[0][0].value'"},
        {R"({"u": {"shows": [[{"at": 1, "do": "paid", "value": "a lot"}]]}})", "'net.units.u.shows[0][0].value'"},
        {R"({"u": {"shows": [[{"at": 1, "do": "reward", "type": 4}]]}})", "'net.units.u.shows[0][0].type'"},
    };
    for (const Case& c : cases) {
        engine::AdUnitScript script;
        std::string fault;
        // A good script goes in first, so that there is something for the bad one to damage.
        ASSERT_TRUE(ReadUnits(script, R"({"u": {"loads": ["no_fill"]}})", fault));
        EXPECT_FALSE(ReadUnits(script, c.json, fault)) << c.json;
        EXPECT_NE(fault.find(c.key), std::string::npos) << c.json << " gave: " << fault;
        // A unit without lists would answer Ok, so NoFill proves that the failed read neither
        // replaced nor emptied the earlier list.
        EXPECT_EQ(script.NextLoad("u").answer, AdLoadAnswer::NoFill) << c.json;
    }
}

TEST(AdUnitScriptTest, ThreadsShareOneListWithoutLosingPlaces) {
    engine::AdUnitScript script;
    // Two threads draw 100 times each and use up exactly the 200 NoFill entries, so draw 201 must
    // be Ok. If two draws ever shared one place, the list would be short of its end and the last
    // answer would still be NoFill.
    std::vector<engine::AdLoadOutcome> list(200, {AdLoadAnswer::NoFill, {}});
    list.push_back({AdLoadAnswer::Ok, {}});
    script.SetLoads("*", list);
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) script.NextLoad("u");
    });
    for (int i = 0; i < 100; ++i) script.NextLoad("u");
    // The join must come before the last draw: it guarantees that the other 100 draws are done,
    // and that the thread has let go of the local script it holds by reference.
    other.join();
    EXPECT_EQ(script.NextLoad("u").answer, AdLoadAnswer::Ok);
}

}  // namespace
