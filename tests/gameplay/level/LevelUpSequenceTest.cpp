/*
 * Follows level-ups frame by frame and checks the order of what a player sees and what the rest of
 * the game is told. The fixture turns the observable state into one line of text, journals it when
 * it changes, and adds an entry from inside each watched event, so one list comparison covers
 * steps and payments. Tests start a level-up through experience or by raising the event, claim the
 * popup with a simulated click, and let the rest play out. Others cover queued level-ups, a step
 * that throws, a destroyed screen manager and the shop at the town's start.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/character/LevelUpSkin.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/LevelManager.h"
#include "screens/rewards/ChooseYourRewardPopup.h"
#include "gameplay/player/Player.h"
#include "screens/display/GamePlayUI.h"
#include "screens/level/LevelUpPopup.h"
#include "screens/shop/UIShop.h"
#include "sdk/bridge/AdBridge.h"
#include "support/EngineFixture.h"
#include "support/TownFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Whether `wanted` appear among the log's lines in this order (other lines may come between).
testing::AssertionResult LinesInOrder(const LogCapture& log, const std::vector<std::string>& wanted) {
    // One pass with a single cursor: a log line can satisfy only the entry the cursor stands on,
    // so a text wanted twice must occur twice.
    size_t next = 0;
    for (const LogLine& line : log.Lines())
        if (next < wanted.size() && line.text == wanted[next]) ++next;
    if (next == wanted.size()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "missing in order from: \"" << wanted[next] << "\"";
}

// The shipped town on stored progress of level 1 with no experience and 100 coins, the ad SDK
// already started (as the loading scene leaves it), and a journal of what a level-up shows:
// every change of the observable state after a frame, and the state at each raise of the
// game-state change, SetUpNewLevel and RelatedPopups.
class LevelUpSequenceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Past the first-run grant, whose coin would count, and past the bots' introductions,
        // whose cut scenes would hold the sequences at their set-ups.
        testing_support::SeedInts(dataDir(), {{"Level", 1}, {"XP", 0}, {"Money", 100}, {"Has_Skin_Default", 1},
                                              {"Bot_GuardDog", 1}, {"Bot_Landlady", 1}});
        testing_support::UseQuietRemote(eng());
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        QUAV::AdBridge::Instant();
        Step();
        levels_ = LevelManager::TryGetInstance();
        gm_ = GameManager::TryGetInstance();
        xp_ = ExperienceManager::TryGetInstance();
        ASSERT_TRUE(levels_ && gm_ && xp_);
        display_ = UIManager::TryGetInstance()->GetUI<GamePlayUI>();
        driver_ = std::make_unique<UITestDriver>(eng());
        // Registered here, before a test adds its own handlers, so an event is journaled even if a
        // later handler throws or changes the state.
        gm_->OnGameStateChanged.Add([this](GameState s) { Note("state " + EnumName(s)); });
        levels_->SetUpNewLevel->OnEventRaised.Add([this](int l) { Note("SetUpNewLevel " + std::to_string(l)); });
        levels_->RelatedPopups->OnEventRaised.Add([this](int l) { Note("RelatedPopups " + std::to_string(l)); });
        // The settled town is the baseline, so the first polled entry is a real change.
        last_ = Snap();
        log().Clear();
    }
    void TearDown() override {
        // The driver was built on the engine and must go before the engine is torn down.
        driver_.reset();
        EngineTest::TearDown();
    }

    // Null while the popup is not loaded; a loaded popup may still be closed, so callers also
    // check whether its object is active.
    LevelUpPopup* Popup() const {
        UIManager* ui = UIManager::TryGetInstance();
        return ui->IsLoaded<LevelUpPopup>() ? ui->GetUI<LevelUpPopup>() : nullptr;
    }
    // The recorder lists starts, not sounds still playing, so the count stays at 1 after the first
    // level-up instead of falling back.
    int LevelUpSounds() const {
        int n = 0;
        for (auto& e : AudioSystem::Current().recorder()->Starts())
            if (e.clip.rfind("SFX_LevelUp", 0) == 0) ++n;
        return n;
    }
    static int LevelUpCats() { return static_cast<int>(FindObjectsOfType<LevelUpSkin>().size()); }
    bool CatShown() const { return levels_->Player()->gameObject()->activeSelf(); }

    // Everything a polled entry can show is in this line, and the tests compare it word for word:
    // a change of its format means changing their expected entries. Coins read as money + pending,
    // so 100+100 is a payment on display but not yet added to the money.
    std::string Snap() const {
        LevelUpPopup* p = Popup();
        const bool open = p && p->gameObject()->activeSelf();
        return EnumName(gm_->gameState) + (open ? " popup " + p->moneyText->text() : " no popup") +
               " sfx=" + std::to_string(LevelUpSounds()) + " shine=" + (display_->Shine() ? "on" : "off") +
               " cat=" + (CatShown() ? "shown" : "hidden") + " lvcat=" + std::to_string(LevelUpCats()) +
               " coins=" + std::to_string(UserData::Ins()->money) + "+" + std::to_string(display_->PendingCoins());
    }
    // Called from inside an event, so the snapshot shows what was already done at the moment of
    // the raise. Entry and time are added together to keep both lists at the same indexes.
    void Note(const std::string& what) {
        journal_.push_back(what + " | " + Snap());
        times_.push_back(Time::time());
    }
    // The game time of the first journal entry starting with `prefix`; -1 when there is none.
    float TimeOf(const std::string& prefix) const {
        for (size_t i = 0; i < journal_.size(); ++i)
            if (journal_[i].rfind(prefix, 0) == 0) return times_[i];
        return -1.f;
    }
    // Steps frame by frame, journaling each change of the observable state.
    void Play(float seconds) {
        // Rounds to whole frames: 1/60 s times 60 may land just below 1, and plain truncation
        // would then step no frame at all.
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            Poll();
        }
    }
    void Poll() {
        std::string now = Snap();
        // A state that lasts several frames gives one entry, and two changes within a frame appear
        // as one, since only the state after the frame is compared.
        if (now != last_) {
            journal_.push_back(now);
            times_.push_back(Time::time());
        }
        last_ = now;
    }
    void Claim() {
        LevelUpPopup* p = Popup();
        ASSERT_TRUE(p && p->gameObject()->activeInHierarchy());
        driver_->Click(p->claimBtn->gameObject());  // the button fires on the release, in its last frame
        // Read after the click has finished, so the popup's 0.3 s is measured from the release
        // that fires the button.
        claimedAt_ = Time::time();
        Poll();
    }

    // Claims the open popup once it has shown for a second, then plays the visual level-up out
    // (declining the reward choice of a reward level once its decline button shows).
    void ClaimAndPlayOut() {
        Play(1.f);
        Claim();
        // Longer than the 0.3 s close plus the 3 s visual level-up, so the sequence is done or
        // waits at its reward choice.
        Play(4.f);
        DeclineRewardChoice();
    }
    void DeclineRewardChoice() {
        UIManager* ui = UIManager::TryGetInstance();
        if (!ui->IsOpened<ChooseYourRewardPopup>()) return;
        ChooseYourRewardPopup* choice = ui->GetUI<ChooseYourRewardPopup>();
        // The decline button may show late, so this waits up to 180 frames, one at a time, and
        // stops as soon as it is active.
        for (int i = 0; i < 3 * 60 && !choice->loseItBt->gameObject()->activeInHierarchy(); ++i) Play(1.f / 60.f);
        driver_->Click(choice->loseItBt->gameObject());
        Play(0.5f);
    }
    // Cuts each entry at the separator, so a test can compare the order of events without the
    // snapshot behind them.
    std::vector<std::string> Entries(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : journal_)
            if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(0, e.find(" | ")));
        return out;
    }

    LevelManager* levels_ = nullptr;
    GameManager* gm_ = nullptr;
    ExperienceManager* xp_ = nullptr;
    GamePlayUI* display_ = nullptr;
    std::unique_ptr<UITestDriver> driver_;
    std::vector<std::string> journal_;
    std::vector<float> times_;
    float claimedAt_ = -1.f;
    std::string last_;
};

TEST_F(LevelUpSequenceTest, OneLevelUpRunsItsStepsInOrder) {
    xp_->AddExperience(10);
    // The popup opens within the call that adds experience, so this poll catches it before any
    // frame has passed.
    Poll();
    EXPECT_TRUE(LinesInOrder(log(), {"Levellllll End: 1, WorldID: 0", "Levellllll Start: 2, WorldID: 0",
                                     "screen which is open: LevelUpPopup(Clone)"}));
    Play(1.f);
    Claim();
    const float claimedAt = claimedAt_;
    // Stops in the very frame the level-up cat appears, so the poses are checked at that moment;
    // the 1 s limit keeps a failure from looping forever.
    while (LevelUpCats() == 0 && Time::time() < claimedAt + 1.f) {
        Step();
        Poll();
    }
    // The cat is turned to the camera without pitch, and the level-up cat stands in its pose.
    Transform* cat = levels_->Player()->transform();
    Vector3 toCamera = Camera::main()->transform()->position() - cat->position();
    toCamera.y = 0.f;
    const Vector3 facing = cat->rotation() * Vector3::forward();
    EXPECT_NEAR(cat->eulerAngles().x, 0.f, 1e-3f);
    // A dot product above 0.999 of two unit directions means they are less than about 2.6 degrees
    // apart.
    EXPECT_GT(Vector3::Dot(facing, toCamera.normalized()), 0.999f);
    std::vector<LevelUpSkin*> shown = FindObjectsOfType<LevelUpSkin>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT((shown[0]->transform()->position() - cat->position()).magnitude(), 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(Quaternion::Dot(shown[0]->transform()->rotation(), cat->rotation())), 0.9999f);
    Play(4.f);
    // The payment moves from pending to money 2.5 s into the visual part: 100+100 becomes 200+0.
    // The game is back in GamePlay before SetUpNewLevel and RelatedPopups are raised. The last
    // entry repeats that state because event entries do not update the line that polling compares
    // with.
    EXPECT_EQ(journal_, (std::vector<std::string>{
                            "state LevelUp | LevelUp no popup sfx=0 shine=off cat=shown lvcat=0 coins=100+0",
                            "LevelUp popup X100 sfx=0 shine=off cat=shown lvcat=0 coins=100+0",
                            // 0.3 s after the claim the popup closes; the next update step goes on.
                            "LevelUp no popup sfx=0 shine=off cat=shown lvcat=0 coins=100+0",
                            "LevelUp no popup sfx=1 shine=on cat=hidden lvcat=1 coins=100+100",
                            "LevelUp no popup sfx=1 shine=on cat=hidden lvcat=1 coins=200+0",  // 2.5 s
                            // 3 s: not a reward level, so the reward step passes at once.
                            "state GamePlay | GamePlay no popup sfx=1 shine=off cat=shown lvcat=0 coins=200+0",
                            "SetUpNewLevel 2 | GamePlay no popup sfx=1 shine=off cat=shown lvcat=0 coins=200+0",
                            "RelatedPopups 2 | GamePlay no popup sfx=1 shine=off cat=shown lvcat=0 coins=200+0",
                            "GamePlay no popup sfx=1 shine=off cat=shown lvcat=0 coins=200+0"}));
    const float frame = 1.f / 60.f;
    EXPECT_NEAR(TimeOf("LevelUp no popup sfx=0") - claimedAt, 0.3f, 1.5f * frame) << "closed 0.3 s after the claim";
    const float visualAt = TimeOf("LevelUp no popup sfx=1");
    EXPECT_NEAR(TimeOf("LevelUp no popup sfx=1 shine=on cat=hidden lvcat=1 coins=200") - visualAt, 2.5f, 1.5f * frame);
    EXPECT_NEAR(TimeOf("state GamePlay") - visualAt, 3.f, 1.5f * frame) << "the visual level-up lasts 3000 ms";
    EXPECT_TRUE(LinesInOrder(log(), {"screen which is closing: LevelUpPopup(Clone)", "GameState.GamePlay"}));
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST_F(LevelUpSequenceTest, ASetUpThatStartsACutSceneHoldsTheRelatedPopupsUntilGamePlay) {
    // Runs after the journal's own handler and puts the game in a cut scene in the middle of the
    // sequence, between its last two events.
    levels_->SetUpNewLevel->OnEventRaised.Add([this](int) { gm_->ChangeState(GameState::CutScene); });
    xp_->AddExperience(10);
    ClaimAndPlayOut();
    EXPECT_EQ(Entries("SetUpNewLevel"), std::vector<std::string>{"SetUpNewLevel 2"});
    EXPECT_TRUE(Entries("RelatedPopups").empty()) << "held while the cut scene plays";
    Play(2.f);
    EXPECT_TRUE(Entries("RelatedPopups").empty());
    // No frame is stepped after this call: the held event is raised from within the state change
    // itself, right behind the journal's state entry.
    gm_->ChangeState(GameState::GamePlay);
    const std::vector<std::string> tail(journal_.end() - 2, journal_.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "state GamePlay | GamePlay no popup sfx=1 shine=off cat=shown lvcat=0 coins=200+0",
                        "RelatedPopups 2 | GamePlay no popup sfx=1 shine=off cat=shown lvcat=0 coins=200+0"}));
}

TEST_F(LevelUpSequenceTest, TwoLevelsFromOneKillRunOneAfterTheOtherWithBothPayments) {
    // One kill through a related item: two gains in one frame, each raising a level.
    xp_->AddExperience(10);
    xp_->AddExperience(20);
    EXPECT_EQ(UserData::Ins()->level, 3);
    // The stored level is already 3 while the first sequence still shows level 2; the queue counts
    // only what waits, not the one running.
    EXPECT_EQ(levels_->QueuedLevelUps(), 1u) << "the second waits for the first";
    Poll();
    EXPECT_EQ(log().Count("screen which is open: LevelUpPopup(Clone)"), 1);
    int mostCats = 0;
    // Like the fixture's Play, but also tracks the highest number of level-up cats after each
    // frame; whole seconds need no rounding.
    auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            Step();
            Poll();
            mostCats = std::max(mostCats, LevelUpCats());
        }
    };
    play(1.f);
    Claim();
    play(4.f);
    play(1.f);
    Claim();
    play(4.f);
    EXPECT_EQ(mostCats, 1) << "one level-up cat at a time";
    EXPECT_EQ(log().Count("screen which is open: LevelUpPopup(Clone)"), 2);
    EXPECT_TRUE(LinesInOrder(log(), {"Levellllll End: 1, WorldID: 0", "Levellllll Start: 2, WorldID: 0",
                                     "screen which is closing: LevelUpPopup(Clone)", "Levellllll End: 2, WorldID: 0",
                                     "Levellllll Start: 3, WorldID: 0", "screen which is open: LevelUpPopup(Clone)",
                                     "screen which is closing: LevelUpPopup(Clone)"}));
    EXPECT_EQ(Entries("state"), (std::vector<std::string>{"state LevelUp", "state GamePlay", "state LevelUp",
                                                          "state GamePlay"}));
    EXPECT_EQ(Entries("SetUpNewLevel"), (std::vector<std::string>{"SetUpNewLevel 2", "SetUpNewLevel 3"}));
    EXPECT_EQ(Entries("RelatedPopups"), (std::vector<std::string>{"RelatedPopups 2", "RelatedPopups 3"}));
    // The second popup shows its own coins, after the first sequence has ended.
    const auto second = std::find(journal_.begin(), journal_.end(),
                                  "LevelUp popup X150 sfx=1 shine=off cat=shown lvcat=0 coins=200+0");
    EXPECT_NE(second, journal_.end());
    // The second popup comes later in the journal than the last event of the first sequence, so
    // the two do not overlap.
    EXPECT_GT(second - journal_.begin(),
              std::find_if(journal_.begin(), journal_.end(), [](auto& e) { return e.rfind("RelatedPopups 2", 0) == 0; }) -
                  journal_.begin());
    EXPECT_EQ(UserData::Ins()->money, 100 + 100 + 150) << "both payments";
    EXPECT_FALSE(levels_->IsLevelUpRunning());
}

TEST_F(LevelUpSequenceTest, LevelUpsRaisedWhileOneRunsGoInLevelOrder) {
    // Raised directly, without experience: 2 starts at once, 4 and 3 wait, and 3 has to go first
    // although it came later.
    levels_->OnLevelUpEvent->RaiseEvent(2);
    levels_->OnLevelUpEvent->RaiseEvent(4);
    levels_->OnLevelUpEvent->RaiseEvent(3);
    for (int i = 0; i < 3; ++i) ClaimAndPlayOut();
    EXPECT_EQ(Entries("RelatedPopups"),
              (std::vector<std::string>{"RelatedPopups 2", "RelatedPopups 3", "RelatedPopups 4"}));
    EXPECT_EQ(UserData::Ins()->money, 100 + 100 + 150 + 200);
}

TEST_F(LevelUpSequenceTest, AFailedStepIsLoggedEndsItsSequenceAndTheNextQueuedOneStillRuns) {
    levels_->SetUpNewLevel->OnEventRaised.Add([](int level) {
        if (level == 2) throw std::runtime_error("the new level's set-up failed");
    });
    xp_->AddExperience(10);
    xp_->AddExperience(20);
    ClaimAndPlayOut();
    EXPECT_TRUE(log().Contains("LevelManager: the level-up to level 2 stopped: the new level's set-up failed"));
    EXPECT_TRUE(Entries("RelatedPopups").empty()) << "the later steps of the failed sequence do not run";
    ClaimAndPlayOut();
    EXPECT_EQ(Entries("SetUpNewLevel"), (std::vector<std::string>{"SetUpNewLevel 2", "SetUpNewLevel 3"}));
    EXPECT_EQ(Entries("RelatedPopups"), std::vector<std::string>{"RelatedPopups 3"});
    EXPECT_EQ(gm_->gameState, GameState::GamePlay);
    // The coins of level 2 were paid before its set-up threw, so both payments count: 100 + 100 +
    // 150 = 350.
    EXPECT_EQ(UserData::Ins()->money, 100 + 100 + 150);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 1);
}

TEST_F(LevelUpSequenceTest, ASequenceEndedWithTheScreensItWaitsForLetsTheNextLevelUpRun) {
    xp_->AddExperience(10);
    ASSERT_TRUE(levels_->IsLevelUpRunning());
    Object::Destroy(UIManager::TryGetInstance()->gameObject());  // the popup's wait ends quietly with it
    Step(2);
    EXPECT_FALSE(levels_->IsLevelUpRunning());
    // A new level-up must start at once, which it could not do if the ended sequence still held
    // its place.
    levels_->OnLevelUpEvent->RaiseEvent(3);
    EXPECT_TRUE(levels_->IsLevelUpRunning());
    EXPECT_EQ(log().Count("screen which is open: LevelUpPopup(Clone)"), 2);
}

// The town loaded but not started yet, so its start can be watched from the first frame.
class LevelUpTownStartTest : public testing_support::EngineTest {};

TEST_F(LevelUpTownStartTest, TheShopIsOpenedAndClosedOnceAtTheTownStart) {
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
    GameManager* gm = GameManager::TryGetInstance();
    ASSERT_TRUE(gm);
    // Begins with the state at load time, so the expected list holds that state and then two
    // changes, both within the first frame.
    std::vector<GameState> states{gm->gameState};
    gm->OnGameStateChanged.Add([&](GameState s) { states.push_back(s); });
    Step();
    EXPECT_EQ(states, (std::vector<GameState>{GameState::GamePlay, GameState::Shop, GameState::GamePlay}));
    EXPECT_TRUE(LinesInOrder(log(), {"GameState.GamePlay", "pppppppp Open", "screen which is closing: UIShop(Clone)",
                                     "pppppppp Close", "GameState.GamePlay"}));
    EXPECT_FALSE(log().Contains("screen which is open: UIShop(Clone)")) << "the base open is not run";
    UIManager* ui = UIManager::TryGetInstance();
    EXPECT_TRUE(ui->IsLoaded<UIShop>());
    EXPECT_FALSE(ui->IsOpened<UIShop>());
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

}  // namespace
