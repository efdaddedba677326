/*
 * Checks game start-up and state changes through GameManager, and the hub GM with its events,
 * gameplay mode, action queue and pack rows. Start() joins the scene pieces into one JSON document
 * and loads it; Step() then runs the frames in which start hooks and the level announcement
 * happen. Stored progress goes through Prefs and must be seeded before Start(), as start-up reads
 * it. Tests not concerned with start-up pass the test switch, which leaves the manager in MainMenu
 * without loading progress.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_ActionQueue.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/hub/GM_PackageStaticData.h"
#include "foundation/state/GameManager.h"
#include "foundation/data/UserData.h"
#include "gameplay/data/SkillData.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Subscribes to the level event in its start hook, as the pack offers and labels do.
class LevelListener : public Behaviour {
public:
    // The pairs of old and new level, in the order they were received.
    std::vector<std::pair<int, int>> heard;
    // Subscribing this late means a level event raised while the scene is still loading would be
    // missed, which is what the first-frame test relies on.
    void Start() override {
        GM::Instant()->action->OnCatLevelChange.Add([this](int from, int to) { heard.emplace_back(from, to); });
    }
};

// Each "#gm" points at this same object, and the field takes the component of its own type from
// it. The text is a bare array element without outer brackets, which Start() adds. Only
// StarterPack and CatPack have rows, so other pack types exercise the missing-row path.
const char* kHub = R"(
    { "id": "gm", "name": "GM", "components": [
        { "type": "GM", "action": "#gm", "actionQueue": "#gm", "packageStaticData": "#gm", "dynamicData": "#gm",
          "gameplayMode": "#gm", "pool": "#gm" },
        { "type": "GM_Action" }, { "type": "GM_ActionQueue" }, { "type": "GM_DynamicData" },
        { "type": "GM_GameplayMode" }, { "type": "PoolObjects" },
        { "type": "GM_PackageStaticData", "arrPackagesData": [
          { "ePackType": "StarterPack", "sRemoteLevelKey": "first_level_show_starter_pack" },
          { "ePackType": "CatPack", "sRemoteLevelKey": "first_level_show_cat_pack" } ] } ] })";

// The sound manager with its music source, so a start-up's background music can be heard.
const char* kSounds = R"(
    { "id": "sfx", "name": "GameSFXManager", "components": [
        { "type": "GameSFXManager", "musicSource": "#sfx.music", "musicConfig": "@MusicConfig" } ],
      "children": [ { "id": "sfx.music", "name": "MusicSource", "components": [ { "type": "AudioSource", "loop": true } ] } ] })";

// The switches are written as bare JSON words, not strings. The skill data is the same asset that
// Skills() loads, so a test can change charges on it before the manager starts.
std::string Manager(bool creative, bool test) {
    return std::string(R"({ "id": "manager", "name": "GameManager", "components": [ { "type": "GameManager", "isCreativeBuild": )") +
           (creative ? "true" : "false") + R"(, "isTest": )" + (test ? "true" : "false") +
           R"(, "skillData": "@SkillData" } ] })";
}

}  // namespace

// Makes the name used in the scene text resolve to the class; without it the "Labels" object could
// not get its component.
ENGINE_REGISTER_TYPE(LevelListener, Behaviour, "CatTests.LevelListener");

class GameManagerTest : public testing_support::EngineTest {
protected:
    // The hub and the sounds come ahead of the manager in the document, and the optional listener
    // comes last. Call this after seeding Prefs. The result comes from TryGetInstance and can be
    // null, so tests about start-up assert it first.
    GameManager* Start(bool creative = false, bool test = false, bool listener = false) {
        std::string doc = std::string("{ \"objects\": [ ") + kHub + ", " + kSounds + ", " + Manager(creative, test);
        if (listener) doc += R"(, { "name": "Labels", "components": [ { "type": "CatTests.LevelListener" } ] })";
        doc += " ] }";
        LoadSnippet(doc);
        return GameManager::TryGetInstance();
    }
    // The numbers differ from the values seen without a load (level 1, money 0, bug 0, grenade 3),
    // so a result shows which source it came from.
    void SeedProgress() {
        Prefs::SetInt("Level", 3);
        Prefs::SetInt("XP", 7);
        Prefs::SetInt("Money", 120);
        Prefs::SetInt("SkillAmount_Bug", 4);
        Prefs::SetInt("SkillAmount_Grenade", 7);
    }
    SkillData* Skills() { return Resources::Load<SkillData>("SkillData"); }
};

// One row of build switches with the values expected one frame after loading. `removeAds` is
// checked against both the player data and the stored pref, and `kept` means that the manager's
// object has moved to the kept scene.
struct StartCase {
    const char* name;
    bool creative, test;
    GameState state;
    int level, money, bugCharges, grenadeCharges;
    bool removeAds;
    bool kept;
    bool music;
};

TEST_F(GameManagerTest, StartUpFollowsTheBuildSwitches) {
    const StartCase cases[] = {
        // The grenade is authored with 3 charges and stored with 7; the bug is authored empty and
        // stored with 4. Which number comes out tells whether the stored charges were loaded.
        // Normal: everything stored is loaded, the game enters GamePlay and the manager is kept.
        {"normal", false, false, GameState::GamePlay, 3, 120, 4, 7, false, true, true},
        // Test: stops after the frame settings; authored values stay, charges are not loaded, no music.
        {"test", false, true, GameState::MainMenu, 1, 0, 0, 3, false, false, false},
        // Creative: 9999 coins and the ad-free flag stored before the load; every empty skill gets
        // 99, an authored one keeps its charges, and stored charges are never loaded.
        {"creative", true, false, GameState::GamePlay, 3, 9999, 99, 3, true, true, true},
        // Creative and test: the creative values are written, the load never runs.
        {"creative test", true, true, GameState::MainMenu, 1, 9999, 99, 3, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh engine: prefs, the skill asset and the log would otherwise carry
        // over, and the 9999 coins of a creative row would reach the next one. The fixture is
        // already set up when the test begins, so tearing down comes first.
        TearDown();
        SetUp();
        SeedProgress();
        // Skill 0 is the grenade. It has to be non-empty before the manager starts, because a
        // creative start fills only empty skills: the bug goes from 0 to 99 while the grenade
        // stays at 3.
        Skills()->GetSkillDetail(0)->amount = 3;
        GameManager* gm = Start(c.creative, c.test);
        ASSERT_TRUE(gm);
        Step();
        UserData* d = UserData::Ins();
        EXPECT_EQ(gm->gameState, c.state);
        EXPECT_EQ(d->level, c.level);
        EXPECT_EQ(d->money, c.money);
        EXPECT_EQ(d->isCreative, c.removeAds);
        EXPECT_EQ(Prefs::GetInt("RemoveAds", 0), c.removeAds ? 1 : 0);
        // The stored value is checked apart from the one in memory. In the "test" row memory shows
        // 0 while the pref still holds 120, so start-up neither loaded nor overwrote it.
        EXPECT_EQ(Prefs::GetInt("Money"), c.creative ? 9999 : 120);
        EXPECT_EQ(Skills()->GetCurrentSkillAmount(5), c.bugCharges);
        EXPECT_EQ(Skills()->GetCurrentSkillAmount(0), c.grenadeCharges);
        EXPECT_EQ(Application::targetFrameRate(), 60);
        EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
        EXPECT_EQ(gm->gameObject()->scene() == SceneManager::keptScene(), c.kept);
        EXPECT_EQ(log().Count("GameState.GamePlay"), c.state == GameState::GamePlay ? 1 : 0);
        EXPECT_EQ(AudioSystem::Current().recorder()->Starts("MusicSource").size(), c.music ? 1u : 0u);
    }
}

TEST_F(GameManagerTest, FirstFrameAnnouncesTheStoredLevelToStartHookListeners) {
    SeedProgress();
    Start(false, false, true);
    auto* listener = FindObjectOfType<LevelListener>();
    ASSERT_TRUE(listener);
    Step();
    // Both numbers are the stored level: the event announces where the player stands, not a step
    // from 1 to 3.
    EXPECT_EQ(listener->heard, (std::vector<std::pair<int, int>>{{3, 3}}));
    Step(5);
    EXPECT_EQ(listener->heard.size(), 1u) << "only once";
}

TEST_F(GameManagerTest, ChangeStateRaisesOnlyOnARealChange) {
    GameManager* gm = Start(false, true);
    std::vector<GameState> raised;
    gm->OnGameStateChanged.Add([&](GameState s) { raised.push_back(s); });
    // This local type hides the fixture's Step() inside the test, so a frame cannot be run here by
    // the plain name.
    struct Step {
        GameState to;
        bool raises;
        GameState previous;
    };
    // The repeats matter most: asking for GamePlay while in GamePlay raises nothing and leaves
    // previousState at MainMenu. Were it overwritten, it would read GamePlay and returning to the
    // previous state would go nowhere.
    const Step steps[] = {{GameState::GamePlay, true, GameState::MainMenu},
                          {GameState::GamePlay, false, GameState::MainMenu},
                          {GameState::Shop, true, GameState::GamePlay},
                          {GameState::Shop, false, GameState::GamePlay},
                          {GameState::LevelUp, true, GameState::Shop}};
    size_t expectedRaises = 0;
    for (const auto& s : steps) {
        gm->ChangeState(s.to);
        expectedRaises += s.raises ? 1 : 0;
        EXPECT_EQ(raised.size(), expectedRaises);
        EXPECT_TRUE(gm->IsState(s.to));
        EXPECT_EQ(gm->previousState, s.previous);
    }
    // The first two rows account for both entries; the test start logs none, since it stops in
    // MainMenu.
    EXPECT_EQ(log().Count("GameState.GamePlay"), 2) << "every GamePlay call logs, changed or not";
    // The last real change was from Shop to LevelUp, so Shop is the state to return to.
    gm->ReturnPreviousState();
    EXPECT_EQ(gm->gameState, GameState::Shop);
}

TEST_F(GameManagerTest, WaitForStateAlreadyThereCompletesWithoutSubscribing) {
    GameManager* gm = Start(false, true);
    gm->ChangeState(GameState::GamePlay);
    Task<void> t = gm->WaitForState(GameState::GamePlay);
    EXPECT_TRUE(t.IsCompleted());
    // Nothing was subscribed before this, so a handler here could only come from the wait.
    EXPECT_FALSE(gm->OnGameStateChanged.HasHandlers());
}

TEST_F(GameManagerTest, WaitForStateIgnoresOtherStatesAndUnsubscribesAtTheWantedOne) {
    GameManager* gm = Start(false, true);
    gm->ChangeState(GameState::LevelUp);
    bool resumed = false;
    // The manager and the flag are parameters because a coroutine lambda's captures live in the
    // lambda object and not in the coroutine frame. The flag is a reference, so `resumed` has to
    // outlive the task.
    auto waiter = [](GameManager* m, bool& flag) -> Task<void> {
        co_await m->WaitForState(GameState::GamePlay);
        flag = true;
    };
    Task<void> t = waiter(gm, resumed);
    EXPECT_FALSE(t.IsCompleted());
    // A change to some other state raises the event too; the waiter must look at the state and
    // keep waiting, even after a full frame.
    gm->ChangeState(GameState::Shop);
    Step();
    EXPECT_FALSE(resumed);
    // No frame is run after this call, so code behind a WaitForState continues on the caller's
    // stack, before ChangeState returns.
    gm->ChangeState(GameState::GamePlay);
    EXPECT_TRUE(resumed) << "resumes inside the change";
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_FALSE(gm->OnGameStateChanged.HasHandlers());
}

TEST_F(GameManagerTest, GameplayModeRaisesBeforeItStores) {
    Start(false, true);
    GM* hub = GM::Instant();
    GM_GameplayMode* mode = hub->gameplayMode.Get();
    ASSERT_TRUE(mode);
    std::vector<std::string> seen;
    hub->action->OnGameplayModeChange.Add([&](EGameplayMode from, EGameplayMode to) {
        // Reads the mode from inside the event to show that it still holds the old value. Handlers
        // have to use their arguments, not the getter, to learn the new mode.
        seen.push_back(EnumName(from) + ">" + EnumName(to) + " reads " + EnumName(mode->eGameplayMode()));
    });
    mode->SeteGameplayMode(EGameplayMode::Normal);
    mode->SeteGameplayMode(EGameplayMode::Normal);
    mode->SeteGameplayMode(EGameplayMode::Halloween);
    // Three calls give two entries, because the second Normal changes nothing and raises nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"None>Normal reads None", "Normal>Halloween reads Normal"}));
    EXPECT_EQ(mode->eGameplayMode(), EGameplayMode::Halloween);
}

TEST_F(GameManagerTest, ActionQueueRunsOneAtATime) {
    Start(false, true);
    GM_ActionQueue* q = GM::Instant()->actionQueue.Get();
    ASSERT_TRUE(q);
    std::vector<int> ran;
    // Reporting an action done when none is running must not upset the count: the first action
    // added next still runs at once.
    q->OnActionDone();  // empty: nothing
    // Action 1 starts as it is added because nothing is running; 2 and 3 wait until the one before
    // them is reported done.
    for (int i = 1; i <= 3; ++i) q->AddAction([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(ran, (std::vector<int>{1}));
    q->OnActionDone();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // This call starts 3, the next one finishes it, and the last finds the queue empty and does
    // nothing.
    q->OnActionDone();
    q->OnActionDone();
    q->OnActionDone();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(GameManagerTest, TriggerOnCatLevelChangeAndPackRows) {
    Start(false, true);
    GM* hub = GM::Instant();
    hub->action->TriggerOnCatLevelChange(1, 2);  // no handler: nothing happens
    std::vector<std::pair<int, int>> heard;
    hub->action->OnCatLevelChange.Add([&](int a, int b) { heard.emplace_back(a, b); });
    hub->action->TriggerOnCatLevelChange(4, 5);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{4, 5}}));

    auto* packs = hub->packageStaticData.Get();
    ASSERT_TRUE(packs);
    EXPECT_EQ(packs->GetPackageStaticData(EPackType::CatPack).sRemoteLevelKey, "first_level_show_cat_pack");
    // A pack type without a row still gives a usable value, with the requested type filled in and
    // an empty key, plus a log entry. Callers have to check the key and not expect a null.
    PackageStaticData missing = packs->GetPackageStaticData(EPackType::MegaSkillPack);
    EXPECT_EQ(missing.ePackType, EPackType::MegaSkillPack);
    EXPECT_TRUE(missing.sRemoteLevelKey.empty());
    EXPECT_TRUE(log().ContainsSubstring("no row for MegaSkillPack"));
}

TEST_F(GameManagerTest, DestroyingTheManagerCreatesNoHub) {
    GameManager* gm = Start(false, true);
    GameObject* hub = GM::Instant()->gameObject();
    // The hub is queued for destruction ahead of the manager, so the manager's own teardown runs
    // when the hub may be gone. A lookup there that creates a missing hub would leave a new
    // instance behind and log it.
    Object::Destroy(hub);
    Object::Destroy(gm->gameObject());
    Step();
    EXPECT_EQ(GM::TryGetInstance(), nullptr);
    EXPECT_FALSE(log().ContainsSubstring("Auto create"));
}

// A content folder without the player data asset.
class GameManagerWithoutUserData : public testing_support::ContentFolderTest {};

TEST_F(GameManagerWithoutUserData, StartUpStopsInMainMenuAndAsksToQuitWithAnError) {
    LoadSnippet(R"({ "objects": [ { "name": "GameManager", "components": [ { "type": "GameManager" } ] } ] })");
    GameManager* gm = GameManager::TryGetInstance();
    ASSERT_TRUE(gm);
    // Read without running a frame: start-up has already stopped by the time loading returns.
    EXPECT_EQ(gm->gameState, GameState::MainMenu);
    EXPECT_TRUE(log().Contains("have multiple Scriptableobject UserData"));
    EXPECT_TRUE(log().ContainsSubstring("\"UserData\" is missing"));
    // Quitting is only requested, not carried out on the spot, which is why the test can go on to
    // read the exit code.
    EXPECT_TRUE(eng().quitRequested());
    EXPECT_NE(eng().exitCode(), 0);
}
