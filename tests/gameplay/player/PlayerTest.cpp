/*
 * Runs the shipped town scene frame by frame and checks how its cat moves, jumps, attacks, casts,
 * dies, changes form and revives. The fixture loads the scene, lets the cat land and keeps that
 * resting place as the origin for later distances. A test then presses keys or calls the cat
 * directly, steps time on, and reads the outcome from positions, state names, recorded sounds,
 * pooled effects, log lines and saved prefs. User data, game mode and checkpoint are shared
 * objects, so a test sets them before the action that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/Prefs.h"
#include "foundation/core/Cache.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/pools/LazyPooling.h"
#include "foundation/state/GameManager.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "gameplay/skills/AttackArea.h"
#include "gameplay/skills/SpellStrategy.h"
#include "sdk/remote/FireBaseBridge.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records every cast with its launch points; its cool-down is set by the test.
class RecordingStrategy : public SpellStrategy {
public:
    std::vector<std::pair<Transform*, Transform*>> casts;
    float coolDown = 0.5f;
    // Keeps the arguments in call order, so a test can tell the launch point (first) from the
    // cat's own transform (second).
    void CastSpell(Transform* a, Transform* b) override { casts.emplace_back(a, b); }
    float GetCoolDown() override { return coolDown; }
};

// The frame length the expectations assume. The common tolerance of kFrame * 1.5 is 0.025 s: an
// event may be seen one frame late, but not two.
constexpr float kFrame = 1.f / 60.f;

// The town as it ships, on a fresh data folder, with its cat standing at the first checkpoint.
class PlayerTest : public testing_support::EngineTest {
protected:
    // The base set-up must run first, and the level manager is looked up only after the scene has
    // loaded and run a few frames. A failed ASSERT here, or inside Land, makes GoogleTest skip the
    // test body, so tests can use cat and its attackArea without checking them.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        LevelManager* levels = LevelManager::TryGetInstance();
        ASSERT_TRUE(levels);
        cat = levels->Player();
        ASSERT_TRUE(cat);
        ASSERT_TRUE(cat->attackArea);
        Land();
        start = Pos();
    }
    // Takes no step if the cat already stands. Otherwise it gives up after 600 steps, 10 s at 60
    // frames a second, so a cat that never lands fails the test instead of hanging it. A failed
    // ASSERT leaves only this helper, not its caller.
    void Land() {
        for (int i = 0; i < 600 && !cat->_characterController->isGrounded(); ++i) Step();
        ASSERT_TRUE(cat->_characterController->isGrounded());
    }
    // Includes one step of its own, so time moves on by a frame. The release is set after that
    // step: the frame that handles the press still has the key down, and the next one is the first
    // to run with it up.
    void Tap(KeyCode key) {
        input().SetKey(key, true);
        Step();
        input().SetKey(key, false);
    }
    Vector3 Pos() const { return cat->transform()->position(); }
    bool AreaLive() const { return cat->attackArea->gameObject()->activeSelf(); }
    // Gives an empty string when the skin, its form or the animator is absent, so a comparison
    // with "die" or "skill" fails as a normal expectation instead of crashing.
    std::string Trigger() const {
        PlayerState* form = cat->currentSkin ? cat->currentSkin->CurrentPlayerState() : nullptr;
        return form && form->anim ? form->anim->currentAnim : std::string();
    }
    // Counts by substring over everything the recorder holds, not just since the last action. The
    // match is case-sensitive, and the jump test needs that: "SFX_CatJump" must not also count
    // "SFX_Catjump_Fall".
    static int Sounds(const std::string& clip) {
        int n = 0;
        for (auto& e : AudioSystem::Current().recorder()->Starts()) n += e.clip.find(clip) != std::string::npos;
        return n;
    }
    static int ActiveCopies(const std::string& name) {
        Transform* holder = PelmarLib::LazyPooling::Instant()->VFX_Holder.Get();
        int n = 0;
        for (size_t i = 0; i < holder->childCount(); ++i) {
            GameObject* go = holder->GetChild(i)->gameObject();
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // accepts names with a suffix. Copies that are present but inactive add 0.
            n += go->name().rfind(name, 0) == 0 && go->activeSelf();
        }
        return n;
    }
    // Empties all six strategy slots, fills slot 0 and selects it. The charge is written straight
    // into the skill data and not saved, so a later "SkillAmount_Grenade" key in the prefs can
    // only come from the cast itself.
    RecordingStrategy* GiveGrenade(int charge, float coolDown) {
        auto* strategy = DataAsset::CreateInstance<RecordingStrategy>();
        strategy->coolDown = coolDown;
        cat->spellStrategies.assign(6, {});
        cat->spellStrategies[0] = strategy;
        UserData::Ins()->current_Skill = 0;
        cat->skillData->skillDetails.at(0).amount = charge;
        return strategy;
    }

    Player* cat = nullptr;
    // Taken after landing, so its height is that of the cat at rest, not that of the checkpoint.
    Vector3 start;
};

TEST_F(PlayerTest, TheTownPlacesTheCatAtItsCheckpointInIdleWithTheDefaultJump) {
    Transform* spot = GameObject::Find("Spot_Start")->transform();
    EXPECT_EQ(CheckPointManager::TryGetInstance()->GetCurrentCheckPoint(), spot);
    // Only x and z are compared, because the cat has dropped onto the ground since it was placed.
    EXPECT_NEAR(start.x, spot->position().x, 1e-4f);
    EXPECT_NEAR(start.z, spot->position().z, 1e-4f);
    EXPECT_EQ(cat->StateName(), "Idle");
    EXPECT_FLOAT_EQ(cat->gravity, -32.f);
    EXPECT_FLOAT_EQ(cat->initialJumpVelocity, 16.f);
    EXPECT_TRUE(cat->currentSkin);
    EXPECT_FALSE(AreaLive());
    EXPECT_EQ(ActiveCopies("vfx_UnlockChest"), 1);
    EXPECT_EQ(cat->tag(), "Player");
}

// With take-off 16 and gravity -32 the rise lasts 16 / 32 = 0.5 s and covers 16 x 16 / 64 = 4,
// which the speed of 10 turns into 40 units. The extra allowance is 160 / 60, about 2.67, so the
// apex must lie between 40 and 42.67.
TEST_F(PlayerTest, AJumpPeaksNearFourTimesTheSpeedAndLandsBackInIdle) {
    Tap(KeyCode::Space);
    EXPECT_EQ(cat->StateName(), "Jump");
    EXPECT_TRUE(cat->isJumping);
    float apex = start.y;
    std::vector<std::string> states;
    for (int i = 0; i < 180; ++i) {
        Step();
        apex = std::max(apex, Pos().y);
        // Adds a name only when it differs from the last one, so many frames in a state leave one
        // entry. The 180 frames are 3 s and run past the landing, so a bounce or a second fall
        // would show up as extra entries.
        if (states.empty() || states.back() != cat->StateName()) states.push_back(cat->StateName());
    }
    // The take-off frame moves at the full take-off speed before gravity acts: at most
    // 16 x 10 / 60 above the ideal 40.
    EXPECT_GE(apex - start.y, 40.f);
    EXPECT_LE(apex - start.y, 40.f + 16.f * 10.f * kFrame);
    EXPECT_EQ(states, (std::vector<std::string>{"Jump", "Fall", "Idle"}));
    EXPECT_NEAR(Pos().y, start.y, 0.05f);
    EXPECT_FALSE(cat->isJumping);
    EXPECT_EQ(Sounds("SFX_CatJump"), 1);
    EXPECT_EQ(Sounds("SFX_Catjump_Fall"), 1) << "one landing sound";
}

// The limit is 20 x 10 = 200 units a second, or 3.33 in the single frame measured. The stored
// currentMovement.y goes on below -20; only the velocity that moves the cat is held.
TEST_F(PlayerTest, ALongFallIsHeldAtTwentyTimesTheSpeed) {
    cat->transform()->SetPosition({start.x, 600.f, start.z});
    StepSeconds(1.f);  // about 180 units down
    const float before = Pos().y;
    Step();
    EXPECT_NEAR(before - Pos().y, 20.f * 10.f * kFrame, 1e-3f);
    EXPECT_LT(cat->currentMovement.y, -20.f) << "only the averaged velocity is floored";
}

TEST_F(PlayerTest, AJumpPressInTheAirOrWhileJumpingDoesNothing) {
    Tap(KeyCode::Space);
    StepSeconds(0.2f);
    const float vy = cat->currentMovement.y;
    Tap(KeyCode::Space);
    // After 0.2 s the velocity is about 16 - 32 x 0.2 = 9.6. Gravity can only lower it, while a
    // second take-off would set it back to 16, so a smaller value shows the press was ignored.
    EXPECT_LT(cat->currentMovement.y, vy) << "no second take-off";
}

TEST_F(PlayerTest, WithTheCameraTurnedNinetyDegreesTheStickUpWalksAlongPlusX) {
    auto* rig = FindObjectOfType<FreeLookCamera>();
    ASSERT_TRUE(rig);
    rig->xAxis().Value = 90.f;
    // The camera needs frames to follow the rig. The check after it is an ASSERT because the
    // walking direction is taken from the camera, and the distances below mean nothing if it has
    // not turned.
    Step(3);
    ASSERT_NEAR(Camera::main()->transform()->eulerAngles().y, 90.f, 0.5f);
    input().SetKey(KeyCode::W, true);
    StepSeconds(1.f);
    input().SetKey(KeyCode::W, false);
    Step();
    const Vector3 moved = Pos() - start;
    // One second at speed 10 gives 10 units. The tolerance of 0.3 is less than two frames of
    // walking, at 10 / 60 = 0.167 each.
    EXPECT_NEAR(moved.x, 10.f, 0.3f);
    EXPECT_NEAR(moved.z, 0.f, 0.05f);
    EXPECT_GT(cat->transform()->forward().x, 0.99f) << "facing the walk";
    // Released: the cat stops at once and keeps its facing.
    const Vector3 stopped = Pos();
    Step(10);
    EXPECT_NEAR((Pos() - stopped).magnitude(), 0.f, 1e-3f);
    EXPECT_GT(cat->transform()->forward().x, 0.99f);
    EXPECT_EQ(cat->StateName(), "Idle");
}

// The cat hangs 5 units up with W held, so both walking and gravity would show. The key stays down
// through the change back to GamePlay, and that same press must then carry the cat forward while
// it falls to the ground.
TEST_F(PlayerTest, OutsideGamePlayTheCatNeitherMovesNorFalls) {
    GameManager* gm = GameManager::TryGetInstance();
    cat->transform()->SetPosition(start + Vector3{0, 5, 0});
    gm->ChangeState(GameState::Shop);
    input().SetKey(KeyCode::W, true);
    StepSeconds(1.f);
    EXPECT_NEAR((Pos() - (start + Vector3{0, 5, 0})).magnitude(), 0.f, 1e-4f);
    gm->ChangeState(GameState::GamePlay);
    StepSeconds(1.f);
    EXPECT_GT(Pos().z - start.z, 5.f);
    EXPECT_LT(Pos().y, start.y + 1.f);
}

struct MeleeCase {
    // Becomes part of the generated test name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    bool twoFoot;
    float from, to;  // seconds after the press the volume is live
};

class MeleeWindow : public PlayerTest, public testing::WithParamInterface<MeleeCase> {};

TEST_P(MeleeWindow, TheVolumeIsLiveForItsFormsWindowAndASecondPressIsIgnored) {
    const MeleeCase& c = GetParam();
    cat->isTwoFoot = c.twoFoot;
    const float pressed = Time::time();
    cat->HandleFire();
    // -1 stands for "never live" and lies far outside the tolerance of either window, so a volume
    // that never appears fails both time checks.
    float first = -1.f, last = -1.f;
    // The four-foot volume goes live inside HandleFire itself. Without this sample before the
    // first step, its start would be read a frame late.
    if (AreaLive()) first = last = 0.f;
    bool secondPressed = false;
    // Runs half a second past the expected end, so a volume that stays on too long is seen and the
    // cat has time to return to Idle.
    while (Time::time() - pressed < c.to + 0.5f) {
        Step();
        const float t = Time::time() - pressed;
        if (AreaLive()) {
            if (first < 0.f) first = t;
            last = t;
        }
        // Half of c.to falls inside both windows: 0.5 s in 0.3 to 1, and 1 s in 0 to 2. If the
        // press restarted the attack, last would move later and AttacksBegun would reach 2.
        if (!secondPressed && t > c.to / 2.f) {
            const int clicks = log().Count("[Pelmar3rdLib]==> LogEvent user_click <==");
            Tap(KeyCode::J);  // through the reader: the click is sent, the attack ignored
            EXPECT_EQ(log().Count("[Pelmar3rdLib]==> LogEvent user_click <=="), clicks + 1);
            secondPressed = true;
        }
    }
    EXPECT_NEAR(first, c.from, kFrame * 1.5f);
    EXPECT_NEAR(last, c.to, kFrame * 1.5f);
    EXPECT_EQ(cat->AttacksBegun(), 1);
    EXPECT_FALSE(cat->isAttacking);
    EXPECT_EQ(Sounds("SFX_CatMewAttack2"), 1);
    EXPECT_EQ(cat->StateName(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(Forms, MeleeWindow,
                         testing::Values(MeleeCase{"TwoFoot", true, 0.3f, 1.f}, MeleeCase{"FourFoot", false, 0.f, 2.f}),
                         [](const testing::TestParamInfo<MeleeCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerTest, ACastWithNoChargeDoesNothing) {
    RecordingStrategy* strategy = GiveGrenade(0, 0.5f);
    std::vector<int> raised;
    cat->UpdateSkillInterfaceEventNoEffect->OnEventRaised.Add([&](int s) { raised.push_back(s); });
    Tap(KeyCode::U);
    Step();
    // Each effect that a successful cast has is checked for absence here: the strategy call, the
    // event, the saved amount, the attacking flag and the analytics line.
    EXPECT_TRUE(strategy->casts.empty());
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(Prefs::HasKey("SkillAmount_Grenade"));
    EXPECT_FALSE(cat->isAttacking);
    EXPECT_FALSE(log().ContainsSubstring("user_select_skill"));
}

TEST_F(PlayerTest, ACastSpendsTheChargeRaisesTheEventSendsTheSkillAndCoolsDownToIdle) {
    RecordingStrategy* strategy = GiveGrenade(1, 0.5f);
    std::vector<int> raised;
    cat->UpdateSkillInterfaceEventNoEffect->OnEventRaised.Add([&](int s) { raised.push_back(s); });
    const float pressed = Time::time();
    Tap(KeyCode::U);
    EXPECT_EQ(cat->skillData->GetCurrentSkillAmount(0), 0);
    EXPECT_TRUE(Prefs::HasKey("SkillAmount_Grenade"));
    EXPECT_EQ(Prefs::GetInt("SkillAmount_Grenade", -1), 0);
    EXPECT_EQ(raised, std::vector<int>{0});
    ASSERT_EQ(strategy->casts.size(), 1u);
    EXPECT_EQ(strategy->casts[0].first, cat->throwGrenadePoint.Get());
    EXPECT_EQ(strategy->casts[0].second, cat->transform());
    EXPECT_TRUE(cat->isAttacking);
    EXPECT_EQ(Trigger(), "skill");
    // AttacksBegun counts melee attacks only; the cast has set isAttacking, and that flag alone
    // must turn this call away.
    cat->HandleFire();
    EXPECT_EQ(cat->AttacksBegun(), 0) << "no melee during a cast";
    while (cat->isAttacking && Time::time() - pressed < 2.f) Step();
    // The loop above ends when the cast does, or after 2 s. If isAttacking never cleared, the
    // elapsed time would be 2 instead of 0.5 and this check would fail.
    EXPECT_NEAR(Time::time() - pressed, 0.5f, kFrame * 1.5f);
    EXPECT_EQ(cat->StateName(), "Idle");
    EXPECT_FALSE(AreaLive()) << "a cast leaves the volume alone";

    auto* bridge = QUAV::FireBaseBridge::TryGetInstance();
    ASSERT_TRUE(bridge);
    // The journal is read only once the bridge reports its fetch done, plus 1.5 s, so that the
    // event has time to reach it. The wait is bounded at 600 frames.
    for (int i = 0; i < 600 && !bridge->isFetchDOne(); ++i) Step();
    StepSeconds(1.5f);
    bool sent = false;
    for (auto& e : eng().Module<AnalyticsService>().Journal()) {
        if (e.name != "user_select_skill") continue;
        const AnalyticsParameter* p = e.Find("USER_Select_Skill");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Text(), "0");
        sent = true;
    }
    // Needed because the loop above passes silently when the journal holds no such event.
    EXPECT_TRUE(sent);
}

// The charge is still 1 and no key is saved, so the cast must look for its strategy before it
// spends anything. With the list cleared, the selected index 0 lies past its end.
TEST_F(PlayerTest, ACastWithoutAStrategyIsLoggedAndSpendsNothing) {
    GiveGrenade(1, 0.5f);
    cat->spellStrategies.clear();
    Tap(KeyCode::U);
    EXPECT_TRUE(log().ContainsSubstring("no spell strategy for skill Grenade"));
    EXPECT_EQ(cat->skillData->GetCurrentSkillAmount(0), 1);
    EXPECT_FALSE(Prefs::HasKey("SkillAmount_Grenade"));
    EXPECT_FALSE(cat->isAttacking);
}

// The 0.2 s cool-down ends while the cat is still rising, and the cast's end puts it in Idle in
// mid-air. The second jump shows that landing makes jumping possible again even when the cat was
// already in Idle. At 0.3 s a plain jump is about 10 x (4.8 - 1.44) = 33.6 units up, well over the
// 10 required.
TEST_F(PlayerTest, ACastEndingInMidJumpLetsTheCatJumpAgainOnceLanded) {
    GiveGrenade(1, 0.2f);
    Tap(KeyCode::Space);
    Tap(KeyCode::U);
    StepSeconds(0.3f);
    EXPECT_FALSE(cat->isAttacking);
    EXPECT_EQ(cat->StateName(), "Idle");
    EXPECT_GT(Pos().y, start.y + 10.f) << "still in the air";
    Land();
    Step(2);
    const float ground = Pos().y;
    Tap(KeyCode::Space);
    StepSeconds(0.3f);
    EXPECT_GT(Pos().y, ground + 10.f);
}

struct DeathCase {
    const char* name;
    int level;
    EGameplayMode mode;
    bool delayed;
};

class Death : public PlayerTest, public testing::WithParamInterface<DeathCase> {};

// The Die state is entered at once in every case; only the animation and sound may wait. The
// samples at 0, 0.65 and 0.75 s place a delayed death between the last two. Shakes are counted
// against the history size taken before OnDie, so earlier ones do not matter.
TEST_P(Death, BelowLevelSixTheDeathWaitsAndShakesAtSixItIsAtOnce) {
    const DeathCase& c = GetParam();
    UserData::Ins()->level = c.level;
    GM::TryGetInstance()->gameplayMode->_eGamepalyModeValue = c.mode;
    const size_t shakes = ImpulseManager::Current().history().size();
    cat->OnDie();
    EXPECT_EQ(cat->StateName(), "Die");
    EXPECT_EQ(Trigger() == "die", !c.delayed);
    EXPECT_EQ(Sounds("SFX_Dead"), c.delayed ? 0 : 1);
    StepSeconds(0.65f);
    EXPECT_EQ(Trigger() == "die", !c.delayed);
    StepSeconds(0.1f);
    EXPECT_EQ(Trigger(), "die");
    EXPECT_EQ(Sounds("SFX_Dead"), 1);
    EXPECT_EQ(ImpulseManager::Current().history().size() - shakes, c.delayed ? 1u : 0u);
    // The dead cat is not moved.
    const Vector3 at = Pos();
    input().SetKey(KeyCode::W, true);
    StepSeconds(0.5f);
    EXPECT_NEAR((Pos() - at).magnitude(), 0.f, 1e-4f);
}

// Levels 5 and 6 lie on either side of the limit. The other two cases use different modes,
// Halloween below the limit and None above it.
INSTANTIATE_TEST_SUITE_P(Levels, Death,
                         testing::Values(DeathCase{"Level5Town", 5, EGameplayMode::Normal, true},
                                         DeathCase{"Level3Halloween", 3, EGameplayMode::Halloween, true},
                                         DeathCase{"Level6Town", 6, EGameplayMode::Normal, false},
                                         DeathCase{"Level9None", 9, EGameplayMode::None, false}),
                         [](const testing::TestParamInfo<DeathCase>& i) { return std::string(i.param.name); });

// No mode has the value 7, and the exception must leave OnDie itself rather than being swallowed
// or replaced by a default.
TEST_F(PlayerTest, ADeathInAnUnknownModeIsOutOfRange) {
    GM::TryGetInstance()->gameplayMode->_eGamepalyModeValue = static_cast<EGameplayMode>(7);
    EXPECT_THROW(cat->OnDie(), std::out_of_range);
}

TEST_F(PlayerTest, TheSwitchStoresTwoFootWearsTheFormAndDoublesTheSpeed) {
    Tap(KeyCode::I);
    EXPECT_EQ(Prefs::GetInt("Two_Foot", 0), 1);
    EXPECT_TRUE(UserData::Ins()->isTwoFoot);
    EXPECT_TRUE(cat->isTwoFoot);
    ASSERT_TRUE(cat->currentSkin);
    EXPECT_EQ(cat->currentSkin->CurrentPlayerState(), cat->currentSkin->playerStates.at(1).Get());
    EXPECT_EQ(cat->StateName(), "Idle");
    EXPECT_EQ(ActiveCopies("vfx_DogSpawn"), 1);
    int mews = 0;
    // Any one of the four mews may be played, so only their sum is fixed.
    for (const char* m : {"SFX_CatMew1", "SFX_CatMew2", "SFX_CatMew3", "SFX_CatMew4"}) mews += Sounds(m);
    EXPECT_EQ(mews, 1);
    cat->OnInit();
    EXPECT_TRUE(cat->isTwoFoot) << "re-initialised in the stored form";
    Step();
    input().SetKey(KeyCode::S, true);
    StepSeconds(1.f);
    // Twice the walking speed gives 20 units in one second, towards -z for S. The 0.4 allowed is
    // little more than one frame at 20 / 60 = 0.33.
    EXPECT_NEAR(start.z - Pos().z, 20.f, 0.4f);
    EXPECT_FLOAT_EQ(cat->finalSpeed, 20.f);
}

TEST_F(PlayerTest, HidingTheCatDuringAnAttackEndsItAndTheCatAttacksAgain) {
    cat->HandleFire();
    ASSERT_TRUE(AreaLive());
    // What a teleport does: hide, move, show; no re-initialisation.
    cat->gameObject()->SetActive(false);
    Step();
    cat->Revive();
    Tap(KeyCode::J);  // a hidden cat hears no input
    Step();
    EXPECT_EQ(cat->AttacksBegun(), 1);
    cat->gameObject()->SetActive(true);
    // No frame runs between showing the cat and these checks, so the attack must already have been
    // ended by then and not by a later update.
    EXPECT_FALSE(cat->isAttacking);
    EXPECT_FALSE(AreaLive());
    Tap(KeyCode::J);
    EXPECT_EQ(cat->AttacksBegun(), 2);
    EXPECT_TRUE(AreaLive());
}

// A two-foot volume goes live 0.3 s after the press, so at 0.1 s its activation is still pending.
// IsInvoking looks it up by method name, so the string here must follow any renaming of that
// method.
TEST_F(PlayerTest, HidingTheTwoFootCatBeforeItsVolumeIsLiveCancelsTheActivation) {
    cat->isTwoFoot = true;
    cat->HandleFire();
    StepSeconds(0.1f);
    cat->gameObject()->SetActive(false);
    Step();
    cat->gameObject()->SetActive(true);
    StepSeconds(1.f);
    EXPECT_FALSE(AreaLive());
    EXPECT_FALSE(cat->IsInvoking("ActiveAttackArea"));
    EXPECT_FALSE(cat->isAttacking);
}

// No frame is stepped after either Revive, so neither gravity nor walking can blur the positions.
// With the checkpoint reset, the cat must stay exactly where it was put.
TEST_F(PlayerTest, ReviveGoesToTheCurrentCheckpointOrStaysWithoutOne) {
    CheckPointManager* checkpoints = CheckPointManager::TryGetInstance();
    Transform* road = GameObject::Find("CheckPoint_Road")->transform()->GetChild(0);
    checkpoints->currentCheckPoint = road;
    cat->Revive();
    EXPECT_NEAR((Pos() - road->position()).magnitude(), 0.f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(cat->transform()->rotation(), road->rotation()), 0.f, 0.01f);
    checkpoints->currentCheckPoint.Reset();
    cat->transform()->SetPosition({3, 1, 3});
    cat->Revive();
    EXPECT_NEAR((Pos() - Vector3{3, 1, 3}).magnitude(), 0.f, 1e-4f);
}

// The stored skin is changed first, then the old one comes off, the stored data is read and the
// new one goes on. Wearing before reading would not pick up the change.
TEST_F(PlayerTest, ReDressingPutsOnTheStoredSkin) {
    UserData::Ins()->playerSkin = CatUtilities::CatSkinType::Skin_1;
    cat->TakeOffClothes();
    cat->OnTakeClothsData();
    cat->WearClothes();
    ASSERT_TRUE(cat->currentSkin);
    EXPECT_EQ(cat->currentSkin->poolType, PoolType::Skin_1);
    EXPECT_TRUE(cat->currentSkin->transform()->IsChildOf(cat->transform()));
}

// A collider without a player and a null collider both give null, so callers can pass on whatever
// they touched and test the result.
TEST_F(PlayerTest, TheCacheFindsTheCatOnItsCollider) {
    EXPECT_EQ(Cache::GetPlayer(cat->_characterController.Get()), cat);
    auto* other = GameObject::Find("Ground")->GetComponent<Collider>();
    EXPECT_EQ(Cache::GetPlayer(other), nullptr);
    EXPECT_EQ(Cache::GetPlayer(nullptr), nullptr);
}

TEST_F(PlayerTest, TheLevelManagersInitRaisesItsEventAndPlacesTheCat) {
    LevelManager* levels = LevelManager::TryGetInstance();
    int raised = 0;
    levels->OnInitEvent->OnEventRaised.Add([&] { ++raised; });
    cat->transform()->SetPosition({5, 1, 5});
    // Set by hand, with no attack running, so only OnInit can clear it.
    cat->isAttacking = true;
    levels->OnInit();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(cat->isAttacking);
    EXPECT_NEAR(Pos().x, start.x, 1e-4f);
    EXPECT_NEAR(Pos().z, start.z, 1e-4f);
}

}  // namespace
