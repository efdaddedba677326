/*
 * Drives the shipped town scene frame by frame and checks what the player sees after a loss, a
 * teleport, and a trip into the Halloween world and back. The fixture loads the scene, borrows its
 * singletons and counts events; the tests then call the level manager or the entrance trigger
 * directly and step game time until the expected change shows. Much of the checking is about
 * order: what a call does at once, what waits for the end of a frame, and what waits for a timed
 * delay. State is read between steps, so adding or dropping a Step changes what a test proves.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SafeFile.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/camera/CameraSingleton.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/HalloweenEvent.h"
#include "gameplay/level/HalloweenTrggier.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/skills/AttackArea.h"
#include "screens/display/GamePlayUI.h"
#include "screens/system/LoadingSceneDipToBlack.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The unit for timing tolerances: 1.5f * kFrame allows 0.025 s of drift, which absorbs an event
// being noticed a frame late but not a changed delay.
constexpr float kFrame = 1.f / 60.f;

// The shipped town on stored progress of level 1, the cat moved off its checkpoint, and counts of
// what a loss shows: the die sound (one per die state), OnPlayerDie, the fades opened.
class LossAndHalloweenTest : public testing_support::EngineTest {
protected:
    void PrepareData(const std::filesystem::path& folder) override {
        PrefsStore store(folder);
        store.SetInt("Level", 1);
        store.SetInt("XP", 0);
        store.SetInt("Money", 100);
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        // The singletons are looked up only after these frames, and the tests keep plain pointers
        // to them that the fixture does not own.
        Step(3);
        levels_ = LevelManager::TryGetInstance();
        gm_ = GameManager::TryGetInstance();
        checkpoints_ = CheckPointManager::TryGetInstance();
        action_ = GM::TryGetInstance()->action.Get();
        mode_ = GM::TryGetInstance()->gameplayMode.Get();
        ASSERT_TRUE(levels_ && gm_ && checkpoints_ && action_ && mode_);
        cat_ = levels_->Player();
        // Both handlers count from here to the end of the test, so later checks either expect
        // running totals or compare with a value saved beforehand.
        action_->OnPlayerDie.Add([this] { ++playerDies_; });
        action_->OnReviveDone.Add([this] { ++revivesDone_; });
        // Drops the lines logged while loading, so FadesOpened and Logged see only what the test
        // itself causes.
        log().Clear();
    }

    Transform* Cat() const { return cat_->transform(); }
    Vector3 CurrentSpot() const { return checkpoints_->GetCurrentCheckPoint()->position(); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    bool CatShown() const { return cat_->gameObject()->activeSelf(); }
    // Moves the cat off its checkpoint, as a walk would.
    void WalkCatAway() {
        // The offset is 5 units long (3, 4, 5 triangle), far above the 0.2 tolerance used below,
        // so "stayed put" and "went back to the checkpoint" cannot be confused.
        Cat()->SetPosition(CurrentSpot() + Vector3{3.f, 0.f, 4.f});
        Step();
    }
    int Sounds(const std::string& prefix) const {
        int n = 0;
        // rfind with start 0 matches only at the beginning of the clip name, so a prefix also
        // counts clips that carry a suffix after it.
        for (auto& e : AudioSystem::Current().recorder()->Starts())
            if (e.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    int FadesOpened() {
        int n = 0;
        // Counts openings from the log rather than asking the UI, because a fade that has already
        // closed again must still be counted.
        for (const LogLine& l : log().Lines())
            if (l.text == "screen which is open: LoadingSceneDipToBlack(Clone)") ++n;
        return n;
    }
    bool FadeOpen() const {
        UIManager* ui = UIManager::TryGetInstance();
        // The loaded check comes first and short-circuits, so IsOpened is asked only about a
        // screen that has been loaded.
        return ui->IsLoaded<LoadingSceneDipToBlack>() && ui->IsOpened<LoadingSceneDipToBlack>();
    }
    std::string Music() const {
        AudioSource* src = GameSFXManager::TryGetInstance()->musicSource.Get();
        // A source that is missing, stopped or without a clip gives "none", so a comparison with a
        // track name also proves that it is playing.
        return src && src->isPlaying() && src->clip() ? src->clip()->name() : "none";
    }
    bool Logged(const std::string& text) {
        for (const LogLine& l : log().Lines())
            if (l.text == text) return true;
        return false;
    }
    // Steps until `done` holds, at most `seconds`; the game time when it held, or nullopt.
    template <class F>
    std::optional<float> StepUntil(F done, float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 4 s gives 240 frames.
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // Steps before testing, so at least one frame passes even if the condition already
            // holds; the returned time belongs to the frame just finished.
            Step();
            if (done()) return Time::time();
        }
        return std::nullopt;
    }
    // Enters the Halloween world through its entrance and waits for its set-up (1 s after its start).
    void EnterHalloween() {
        auto* gate = FindObjectOfType<HalloweenTrggier>();
        // A fatal assertion leaves only this helper, not the calling test, which is why callers
        // look up the event again and assert on it.
        ASSERT_TRUE(gate);
        gate->OpenHalloween();
        ASSERT_TRUE(StepUntil([] { return FindObjectOfType<HalloweenEvent>() != nullptr; }, 1.f));
        StepSeconds(1.5f);
    }

    LevelManager* levels_ = nullptr;
    GameManager* gm_ = nullptr;
    CheckPointManager* checkpoints_ = nullptr;
    GM_Action* action_ = nullptr;
    GM_GameplayMode* mode_ = nullptr;
    Player* cat_ = nullptr;
    int playerDies_ = 0;
    int revivesDone_ = 0;
};

TEST_F(LossAndHalloweenTest, ALossInTheTownDipsToBlackAndPutsTheCatBackAtItsCheckpoint) {
    WalkCatAway();
    const Vector3 away = Cat()->position();
    const float start = Time::time();
    levels_->LoseGame();
    EXPECT_TRUE(gm_->IsState(GameState::LoseGame));
    EXPECT_EQ(cat_->StateName(), "Die");

    // The 4 s limit leaves room beyond the expected 3 s, so a late death fails on the measured
    // time below instead of just timing out.
    auto diedAt = StepUntil([&] { return playerDies_ > 0; }, 4.f);
    ASSERT_TRUE(diedAt);
    EXPECT_NEAR(*diedAt - start, 3.f, 1.5f * kFrame) << "the die animation plays for 3000 ms";
    EXPECT_TRUE(FadeOpen()) << "the fade opens with OnPlayerDie";
    EXPECT_LT(Distance(Cat()->position(), away), 0.2f) << "the cat waits while the screen goes black";
    EXPECT_EQ(Sounds("SFX_Dead"), 1);

    // Measured from the death, not from the loss, so an error in the animation length does not
    // spill into this delay.
    auto hiddenAt = StepUntil([&] { return !CatShown(); }, 2.f);
    ASSERT_TRUE(hiddenAt);
    EXPECT_NEAR(*hiddenAt - *diedAt, 1.f, 1.5f * kFrame) << "the reposition starts 1000 ms later, fully black";
    EXPECT_TRUE(gm_->IsState(GameState::LoseGame));
    // Two ends of frame: moved at the first (in the frame that hid it), shown in GamePlay at the second.
    EXPECT_LT(Distance(Cat()->position(), CurrentSpot()), 1e-3f);
    // Exactly one frame: the move was checked before it, and showing the cat, the state change and
    // OnReviveDone are all expected within it.
    Step();
    EXPECT_TRUE(CatShown());
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    EXPECT_EQ(cat_->StateName(), "Idle");
    EXPECT_EQ(revivesDone_, 1);
    EXPECT_FALSE(levels_->IsLossRunning());

    // The cat reappears about 1 s after the death and the fade needs about 2 s in all, so play
    // resumes while the screen is still clearing.
    auto closedAt = StepUntil([&] { return !FadeOpen(); }, 2.f);
    ASSERT_TRUE(closedAt);
    EXPECT_NEAR(*closedAt - *diedAt, 2.f, 2.5f * kFrame) << "the dip closes itself after both fades";
}

TEST_F(LossAndHalloweenTest, ASecondLossWhileOneRunsIsIgnored) {
    WalkCatAway();
    levels_->LoseGame();
    // Timeline from the first loss: the second call comes at 1 s, during the 3 s die animation,
    // and the third at 3.5 s, between the fade opening at 3 s and the reposition at 4 s. The last
    // wait ends at 6.5 s, after the fade has closed at about 5 s.
    StepSeconds(1.f);
    levels_->LoseGame();  // a second catch in the middle of the first
    StepSeconds(2.5f);
    levels_->LoseGame();  // and one while the screen is black
    StepSeconds(3.f);
    EXPECT_EQ(Sounds("SFX_Dead"), 1) << "one die state";
    EXPECT_EQ(playerDies_, 1);
    EXPECT_EQ(FadesOpened(), 1);
    EXPECT_EQ(revivesDone_, 1);
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    EXPECT_LT(Distance(Cat()->position(), CurrentSpot()), 0.2f);

    // Once the reposition has ended, the next catch is a loss again.
    levels_->LoseGame();
    EXPECT_TRUE(levels_->IsLossRunning());
    // Long enough for the 3 s animation and the 2 s fade; the counters were not reset, so one more
    // loss brings each of them to 2.
    StepSeconds(5.f);
    EXPECT_EQ(playerDies_, 2);
    EXPECT_EQ(FadesOpened(), 2);
}

TEST_F(LossAndHalloweenTest, TheTeleportsHideMoveAndShowTheCatAcrossTwoEndsOfFrame) {
    struct Case {
        const char* name;
        std::function<void(LevelManager&)> start;
        // False for the variant that hides and shows the cat but leaves it where it stood.
        bool moves;
        std::optional<Vector3> to;  // else the checkpoint
    };
    const Vector3 spot{7.f, 0.1f, 9.f};
    const std::vector<Case> cases = {
        {"TeleToCurrentCP(true)", [](LevelManager& m) { m.TeleToCurrentCP(true); }, true, std::nullopt},
        {"TeleToCurrentCP(false)", [](LevelManager& m) { m.TeleToCurrentCP(false); }, false, std::nullopt},
        {"Tele(pos)", [spot](LevelManager& m) { m.Tele(spot); }, true, spot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkCatAway();
        // A yaw of 90 degrees turns forward onto the world's right axis, which gives the rotation
        // check below a known direction to compare with.
        Cat()->SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
        const Vector3 away = Cat()->position();
        const int revivesBefore = revivesDone_;
        // Shop differs from the GamePlay state a loss ends in, so a teleport that set the state
        // would be noticed.
        gm_->ChangeState(GameState::Shop);  // a teleport changes no state
        c.start(*levels_);
        EXPECT_FALSE(CatShown());
        Step();
        // Picks the expected place in order: the old position if nothing moves, then the explicit
        // target, then the checkpoint.
        const Vector3 wanted = !c.moves ? away : c.to ? *c.to : CurrentSpot();
        EXPECT_LT(Distance(Cat()->position(), wanted), 1e-3f);
        EXPECT_FALSE(CatShown()) << "still hidden between the two ends of frame";
        Step();
        EXPECT_TRUE(CatShown());
        EXPECT_EQ(revivesDone_, revivesBefore + 1);
        EXPECT_TRUE(gm_->IsState(GameState::Shop));
        if (c.to) {
            // The dot product is 1 when the direction is unchanged; 0.999 tolerates a turn of
            // about 2.5 degrees. Only the case with an explicit target is held to this.
            EXPECT_GT(Vector3::Dot(Cat()->rotation() * Vector3::forward(), Vector3::right()), 0.999f)
                << "Tele keeps the cat's rotation";
        }
        gm_->ChangeState(GameState::GamePlay);
    }
}

TEST_F(LossAndHalloweenTest, ATeleportDuringAnAttackLeavesTheCatAbleToAttackAgain) {
    AttackArea* area = cat_->attackArea.Get();
    ASSERT_TRUE(area);
    cat_->HandleFire();
    ASSERT_TRUE(cat_->isAttacking);
    // Half a second in, the attack is still under way, so the teleport hides the cat in the middle
    // of it.
    StepSeconds(0.5f);
    levels_->TeleToCurrentCP(true);
    // Two frames complete the teleport: moved at the end of the first, shown at the end of the
    // second.
    Step(2);
    ASSERT_TRUE(CatShown());
    EXPECT_FALSE(cat_->isAttacking);
    EXPECT_FALSE(area->gameObject()->activeSelf()) << "the melee volume is not left live";
    // Waits well past the interrupted attack, so a delayed step of it that switched the volume
    // back on would be caught.
    StepSeconds(3.f);
    EXPECT_FALSE(area->gameObject()->activeSelf());
    cat_->HandleFire();
    EXPECT_TRUE(cat_->isAttacking) << "the next attack starts";
}

TEST_F(LossAndHalloweenTest, EnteringAndLeavingTheHalloweenWorld) {
    std::vector<std::string> modes;
    // Records each change as "from>to"; comparing the whole list later also proves that no extra
    // change was raised in between.
    action_->OnGameplayModeChange.Add(
        [&](EGameplayMode from, EGameplayMode to) { modes.push_back(EnumName(from) + ">" + EnumName(to)); });
    int inits = 0;
    levels_->OnInitEvent->OnEventRaised.Add([&] { ++inits; });
    Transform* town = checkpoints_->GetCurrentCheckPoint();
    // Copied now because the return replaces the checkpoint object, so the final comparison needs
    // the position and not the old Transform.
    const Vector3 townSpot = town->position();

    auto* gate = FindObjectOfType<HalloweenTrggier>();
    ASSERT_TRUE(gate);
    gate->OpenHalloween();
    // Everything up to the next Step is expected from the call itself; only the scene load waits
    // for the end of the frame.
    EXPECT_EQ(modes, (std::vector<std::string>{"None>Halloween"}));
    EXPECT_EQ(Music(), "Halloween");
    EXPECT_FALSE(levels_->env->activeSelf()) << "the town is switched off";
    EXPECT_FALSE(UIManager::TryGetInstance()->IsOpened<GamePlayUI>());
    EXPECT_TRUE(GameObject::Find("UI_Halloween_Loading")) << "the loading screen shows";
    Step();
    Scene* world = SceneManager::GetSceneByName("Env_Halloween");
    ASSERT_TRUE(world) << "loaded on top of the town at the frame's end";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "BaseScene");
    auto* event = FindObjectOfType<HalloweenEvent>();
    ASSERT_TRUE(event);

    // The new scene turning active is the sign that the delayed set-up has run, since right after
    // loading the town is still the active scene.
    auto placedAt = StepUntil([&] { return SceneManager::GetActiveScene() == world; }, 2.f);
    ASSERT_TRUE(placedAt) << "the world's set-up makes it active";
    EXPECT_EQ(checkpoints_->GetCurrentCheckPoint(), event->checkPoint.Get());
    // The town checkpoint must be remembered here, because the return makes it current again
    // before anything is read from the file.
    EXPECT_EQ(checkpoints_->previousCheckPoint.Get(), town);
    EXPECT_TRUE(Logged("Levellllll Start: 1, WorldID: 1"));
    Step(2);
    EXPECT_LT(Distance(Cat()->position(), event->checkPoint->position()), 0.3f) << "at the checkpoint, on the ground";
    EXPECT_TRUE(CatShown());
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    EXPECT_TRUE(UIManager::TryGetInstance()->IsOpened<GamePlayUI>());
    // The rig was moved down to the world (it then follows the cat from there).
    const Vector3 rig = CameraSingleton::TryGetInstance()->freeLookRig->transform()->position();
    // The Halloween world lies near y = -999, so a height below -950 can only come from the rig
    // having been moved there.
    EXPECT_LT(rig.y, -950.f);
    // The Halloween checkpoint is current but was never written.
    const std::string stored = SafeFile::ReadAll(checkpoints_->CheckpointFilePath()).value_or("");
    // Searches the raw text for that depth. A missing file reads as empty and passes too, as
    // nothing needs to have been written yet.
    EXPECT_EQ(stored.find("-999"), std::string::npos) << stored;

    // Saved here so that init events raised on the way in do not count towards the single one
    // expected on the way back.
    const int initsBefore = inits;
    // Forget drops the returned task without waiting for it. The part before its first wait runs
    // inside the call, so mode, music, town and checkpoint can be checked before any step.
    levels_->TurnOnBaseScreenFrom("Env_Halloween").Forget();
    EXPECT_EQ(modes, (std::vector<std::string>{"None>Halloween", "Halloween>Normal"}));
    EXPECT_EQ(Music(), "BG");
    EXPECT_TRUE(levels_->env->activeSelf());
    EXPECT_FALSE(CatShown());
    EXPECT_EQ(checkpoints_->GetCurrentCheckPoint(), town);
    Step();
    EXPECT_EQ(SceneManager::GetSceneByName("Env_Halloween"), nullptr);
    EXPECT_TRUE(Logged("Levellllll End: 1, WorldID: 1"));
    EXPECT_EQ(inits, initsBefore + 1);
    // The town checkpoint is read back from the file into a new object of the town.
    Transform* loaded = checkpoints_->GetCurrentCheckPoint();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->gameObject()->name(), "LoadedCheckPoint");
    EXPECT_EQ(loaded->gameObject()->scene()->name(), "BaseScene");
    EXPECT_LT(Distance(loaded->position(), townSpot), 1e-3f);
    const float unloadedAt = Time::time();

    auto shownAt = StepUntil([&] { return CatShown(); }, 2.f);
    ASSERT_TRUE(shownAt);
    // The extra kFrame is the reposition, which shows the cat one frame after it has been moved.
    EXPECT_NEAR(*shownAt - unloadedAt, 1.f + kFrame, 2.5f * kFrame) << "1000 ms, then the reposition";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "BaseScene");
    EXPECT_LT(Distance(Cat()->position(), townSpot), 1e-3f);
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    EXPECT_TRUE(UIManager::TryGetInstance()->IsOpened<GamePlayUI>());
    EXPECT_EQ(mode_->eGameplayMode(), EGameplayMode::Normal);
}

TEST_F(LossAndHalloweenTest, ALossInTheHalloweenWorldWaitsForTheReviveAtTheHalloweenCheckpoint) {
    EnterHalloween();
    auto* event = FindObjectOfType<HalloweenEvent>();
    ASSERT_TRUE(event);
    Cat()->SetPosition(event->checkPoint->position() + Vector3{2.f, 0.f, -3.f});
    Step();
    // Read after a frame, so any settling onto the ground is already part of the reference
    // position.
    const Vector3 caught = Cat()->position();
    levels_->LoseGame();
    // In the town the cat would be back after about 4 s, so 6 s without a fade or a move shows
    // that this loss is waiting.
    StepSeconds(6.f);
    EXPECT_EQ(playerDies_, 1);
    EXPECT_EQ(FadesOpened(), 0) << "no fade";
    EXPECT_LT(Distance(Cat()->position(), caught), 0.2f) << "no move";
    EXPECT_TRUE(gm_->IsState(GameState::LoseGame));
    levels_->LoseGame();  // still the same loss
    // Longer than the 3 s die animation, so a second death would have raised OnPlayerDie by now.
    StepSeconds(4.f);
    EXPECT_EQ(playerDies_, 1);

    action_->OnPlayerClickRevive.Raise();
    Step(2);
    EXPECT_LT(Distance(Cat()->position(), event->checkPoint->position()), 0.3f);
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    EXPECT_FALSE(levels_->IsLossRunning());
}

TEST_F(LossAndHalloweenTest, DecliningTheReviveEndsTheLossWithTheReturn) {
    EnterHalloween();
    levels_->LoseGame();
    // Past the 3 s animation, so the death has been counted and the loss is now waiting for the
    // player's choice.
    StepSeconds(4.f);
    ASSERT_TRUE(levels_->IsLossRunning());
    levels_->TurnOnBaseScreenFrom("Env_Halloween").Forget();
    // Covers the 1 s delay of the return and the reposition that follows it.
    StepSeconds(1.5f);
    EXPECT_FALSE(levels_->IsLossRunning());
    EXPECT_TRUE(gm_->IsState(GameState::GamePlay));
    levels_->LoseGame();
    StepSeconds(3.5f);
    // One death from each world: the first in the Halloween world, the second here.
    EXPECT_EQ(playerDies_, 2) << "a catch in the town is a loss again";
}

TEST_F(LossAndHalloweenTest, ALevelUpInsideTheHalloweenWorldLeavesATownPoseInTheFile) {
    EnterHalloween();
    // Stored level 3 with 29 experience: one more point takes the cat to level 4, whose range
    // starts a new town checkpoint while the Halloween one stays current.
    ExperienceManager* xp = ExperienceManager::TryGetInstance();
    ASSERT_TRUE(xp);
    // Must come before AddExperience, so that the points are added to level 3 and not to the level
    // 1 stored by PrepareData.
    UserData::Ins()->level = 3;
    xp->AddExperience(100);
    Step();
    levels_->TurnOnBaseScreenFrom("Env_Halloween").Forget();
    StepSeconds(1.5f);
    const std::string stored = SafeFile::ReadAll(checkpoints_->CheckpointFilePath()).value_or("");
    // Without this an empty file would satisfy the search below and prove nothing about the saved
    // pose.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("-999"), std::string::npos) << "a town pose, not one in the Halloween world: " << stored;
    // Tells the worlds apart by height: the town is near 0, the Halloween world below -950.
    EXPECT_GT(Cat()->position().y, -10.f);
}

TEST_F(LossAndHalloweenTest, OnlyTheCatOpensTheHalloweenWorld) {
    auto* gate = FindObjectOfType<HalloweenTrggier>();
    ASSERT_TRUE(gate);
    Collider* gateVolume = gate->GetComponent<Collider>();
    ASSERT_TRUE(gateVolume);
    GameObject* ball = GameObject::Create("Ball");
    auto* body = ball->AddComponent<BoxCollider>();
    // The handler is called directly, so no physics contact is needed; the ball has a collider but
    // is not the cat.
    gate->OnTriggerEnter(body);
    // The world loads at the end of a frame, so its absence means something only after a step.
    Step();
    EXPECT_EQ(SceneManager::GetSceneByName("Env_Halloween"), nullptr);
    EXPECT_EQ(mode_->eGameplayMode(), EGameplayMode::None);
    // The same call with the cat's collider opens the world, which shows that the ball was refused
    // because of what it is.
    gate->OnTriggerEnter(cat_->GetComponent<Collider>());
    Step();
    EXPECT_TRUE(SceneManager::GetSceneByName("Env_Halloween"));
    EXPECT_EQ(mode_->eGameplayMode(), EGameplayMode::Halloween);
}

}  // namespace
