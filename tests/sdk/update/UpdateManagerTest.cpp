/*
 * Checks what an update manager logs and which store calls it makes when the store service answers
 * from a script. A test sets the platform and the script first, then creates the manager, then
 * steps frames so that the answers can arrive. Results are read back from the captured log and
 * from the store's journal of calls. The table test runs one scenario per row, while the single
 * tests look at the update type, the progress per frame and the singleton registration.
 */
#include "sdk/update/UpdateManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppUpdateService.h"
#include "engine/services/ServiceScript.h"
#include "support/EngineFixture.h"

namespace {

using engine::AppUpdateService;
using QUAV::UpdateManager;

class UpdateManagerTest : public testing_support::EngineTest {
protected:
    AppUpdateService& store() { return eng().Module<AppUpdateService>(); }
    // A refused script fails the test with its error text, but the assertion only leaves this
    // helper, so the calling test still runs on.
    void Script(const std::string& json) {
        std::string error;
        ASSERT_TRUE(engine::ServiceScript::ApplyText(eng(), json, "update.json", error)) << error;
    }
    // Must come before the manager is created: the store client is expected right after creation
    // on Android and not at all elsewhere.
    void Platform(bool android) { engine::DeviceInfo::Current().SetAndroid(android); }
    // The manager's own lines, in order (the singleton base's warnings left out).
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        // rfind at position 0 can match only at the start of the line, so it works as a prefix
        // test.
        for (auto& l : log().Lines())
            if (l.text.rfind("[Pelmar3rdLib]==> ", 0) == 0 && l.text.find("Singleton") == std::string::npos &&
                l.text.find("Auto create") == std::string::npos)
                out.push_back(l.text);
        return out;
    }
};

const std::string kStart = "[Pelmar3rdLib]==> Start check update";
const std::string kInfo = "[Pelmar3rdLib]==> Get update Info success";
// The trailing space belongs to the expected text, since whole lines are compared.
const std::string kImmediate = "[Pelmar3rdLib]==> Start Immediate Update ";
const std::string kFlexible = "[Pelmar3rdLib]==> Start Flexible Update ";
std::string Progress(const char* percent) { return std::string("[Pelmar3rdLib]==> Flexible Update ") + percent + "%"; }

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// Both lists are compared whole and in order, so one extra line or call fails the row.
struct UpdateCase {
    const char* name;
    bool android;
    std::string script;
    std::vector<std::string> lines;
    std::vector<std::string> storeCalls;
};

class UpdateTableTest : public UpdateManagerTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateTableTest, TheCheckTakesTheStoresAnswer) {
    const UpdateCase& c = GetParam();
    Platform(c.android);
    Script(c.script);
    UpdateManager* manager = UpdateManager::Instant();
    // Checked before any frame is stepped: the client must exist as soon as Instant() returns.
    EXPECT_EQ(static_cast<bool>(manager->appUpdateManager), c.android);
    StepSeconds(2.f);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(store().Apis(), c.storeCalls);
    EXPECT_EQ(store().clientsMade(), c.android ? 1 : 0);
}

const char* kAvailable = R"("availability": "UpdateAvailable")";
// Available("\"flexibleAllowed\": true") gives {"update": {"availability": "UpdateAvailable",
// "flexibleAllowed": true}}. An empty argument would leave a trailing comma, which is not valid
// JSON.
std::string Available(const std::string& more) { return std::string(R"({"update": {)") + kAvailable + ", " + more + "}}"; }
const std::vector<std::string> kAsked = {"ClientMade", "GetAppUpdateInfo", "InfoAnswered"};
// Takes the head by value, so appending leaves the shared kAsked list unchanged for the other
// rows.
std::vector<std::string> Then(std::vector<std::string> head, std::initializer_list<std::string> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Immediate wins when both types are allowed, and declining it must not fall back to the flexible
// one. An unsuccessful answer counts as no update even if it says one is available. With a
// progress step of 0.5 the lines are 0% and 50%; completion adds no 100% line.
INSTANTIATE_TEST_SUITE_P(
    Update, UpdateTableTest,
    ::testing::Values(
        UpdateCase{"Desktop", false, R"({"update": {"availability": "UpdateAvailable", "flexibleAllowed": true}})", {}, {}},
        UpdateCase{"NotSuccessful", true, R"({"update": {"successful": false, "availability": "UpdateAvailable",
                                                         "immediateAllowed": true}})",
                   {kStart, kInfo, "[Pelmar3rdLib]==> There is no update for now!"}, kAsked},
        UpdateCase{"UnspecifiedError", true, R"({"update": {"error": "Unspecified", "successful": false}})",
                   {kStart, "[Pelmar3rdLib]==> There is some errors on update", kInfo,
                    "[Pelmar3rdLib]==> There is no update for now!"},
                   kAsked},
        UpdateCase{"BothTypesAllowed", true, Available(R"("immediateAllowed": true, "flexibleAllowed": true)"),
                   {kStart, kInfo, kImmediate}, Then(kAsked, {"StartUpdate", "UpdateDone"})},
        UpdateCase{"OnlyFlexible", true, Available(R"("flexibleAllowed": true, "progressStep": 0.5)"),
                   {kStart, kInfo, kFlexible, Progress("0"), Progress("50")}, Then(kAsked, {"StartUpdate", "UpdateDone"})},
        UpdateCase{"NotAvailable", true,
                   R"({"update": {"availability": "UpdateNotAvailable", "immediateAllowed": true, "flexibleAllowed": true}})",
                   {kStart, kInfo}, kAsked},
        UpdateCase{"NoTypeAllowed", true, Available(R"("immediateAllowed": false)"), {kStart, kInfo}, kAsked},
        UpdateCase{"ImmediateDeclined", true,
                   Available(R"("immediateAllowed": true, "flexibleAllowed": true, "immediateAnswer": "decline")"),
                   {kStart, kInfo, kImmediate}, Then(kAsked, {"StartUpdate", "Declined"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateManagerTest, TheImmediateUpdateIsStartedWithItsOwnTypeAndTheFlexibleOneNever) {
    Platform(true);
    Script(Available(R"("immediateAllowed": true, "flexibleAllowed": true)"));
    UpdateManager::Instant();
    StepSeconds(2.f);
    for (auto& c : store().Journal()) {
        if (c.api == "StartUpdate") {
            EXPECT_EQ(c.type, engine::AppUpdateType::Immediate);
        }
    }
    // The loop checks nothing if no update was started, so the journal must also end with a
    // finished one.
    EXPECT_EQ(store().Apis().back(), "UpdateDone");
}

TEST_F(UpdateManagerTest, AFlexibleDownloadLogsOneProgressLinePerFrameUntilItIsDone) {
    Platform(true);
    Script(Available(R"("flexibleAllowed": true, "latencyMs": 100)"));
    UpdateManager::Instant();
    // Waits at most 60 frames for the scripted 100 ms latency to pass, and stops in the very frame
    // that logs the start.
    for (int i = 0; i < 60 && !log().Contains(kFlexible); ++i) Step();
    ASSERT_TRUE(log().Contains(kFlexible));
    auto progressLines = [&] {
        int n = 0;
        // The start line is not counted, because "Start" stands between the prefix and "Flexible".
        for (auto& l : log().Lines()) n += l.text.rfind("[Pelmar3rdLib]==> Flexible Update ", 0) == 0 ? 1 : 0;
        return n;
    };
    // The first entry counts the 0% line, logged in the same frame as the start. Later entries are
    // differences, because the log keeps growing.
    std::vector<int> perFrame = {progressLines()};
    for (int i = 0; i < 6; ++i) {
        const int before = progressLines();
        Step();
        perFrame.push_back(progressLines() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 1, 0, 0, 0})) << "0, 25, 50 and 75 percent, then done";
    EXPECT_TRUE(log().Contains(Progress("75")));
}

TEST_F(UpdateManagerTest, ItsCreationKeepsItsObjectAndLeavesRegistrationToTheAccessor) {
    Platform(true);
    auto* manager = engine::GameObject::Create("Updates")->AddComponent<UpdateManager>();
    EXPECT_EQ(manager->gameObject()->scene(), engine::SceneManager::keptScene());
    EXPECT_TRUE(manager->appUpdateManager);
    EXPECT_EQ(UpdateManager::TryGetInstance(), nullptr);
    // Instant() has to adopt the component added by hand, not create a second manager, so the
    // client count below stays at one.
    EXPECT_EQ(UpdateManager::Instant(), manager) << "found among the loaded objects and registered";
    EXPECT_EQ(UpdateManager::TryGetInstance(), manager);
    EXPECT_EQ(store().clientsMade(), 1);
}

}  // namespace
