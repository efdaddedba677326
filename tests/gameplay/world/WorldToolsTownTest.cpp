// The small world behaviours as the shipped town places them.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/GameDataSO.h"
#include "gameplay/tutorial/ItemTutorial.h"
#include "gameplay/world/BlinkAndDisappear.h"
#include "gameplay/world/FaceCamera.h"
#include "gameplay/world/ShadowController.h"
#include "gameplay/world/SpawnItem.h"
#include "gameplay/world/ThrowObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TownFixture.h"

using namespace engine;

namespace {

class WorldToolsTownTest : public testing_support::EngineTest {
protected:
    // Level and XP are saved before the scene loads, because its objects read the stored progress
    // as they start. The three frames after the load let them start and run their first updates.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::SeedInts(dataDir(), {{"Level", 1}, {"XP", 0}});
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
    }
};

TEST_F(WorldToolsTownTest, TownLabelsTurnWithTheCameraAndItemLabelsNameTheLevelTheyNeed) {
    for (const char* name : {"ShopLabel", "BakeryLabel"}) {
        SCOPED_TRACE(name);
        FaceCamera* label = testing_support::FindNamed<FaceCamera>(name);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(Camera::main(), nullptr);
        // Comparing rotations means that a label copies the camera's orientation; one turned
        // towards the camera's position would differ by where it stands.
        EXPECT_LT(Quaternion::Angle(label->transform()->rotation(), Camera::main()->transform()->rotation()), 0.5f);
    }
    // Both levels lie above the seeded level 1, so both labels must still be showing.
    const struct {
        const char* item;
        const char* text;
    } labels[] = {{"Stall", "Level 3"}, {"Statue", "Level 5"}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.item);
        Item* item = testing_support::FindNamed<Item>(l.item);
        ASSERT_NE(item, nullptr);
        // The argument includes inactive children, so a label wrongly switched off fails at the
        // active check below and not as a missing component.
        ItemTutorial* tut = item->GetComponentInChildren<ItemTutorial>(true);
        ASSERT_NE(tut, nullptr);
        EXPECT_TRUE(tut->gameObject()->activeSelf()) << "the cat is at level 1";
        EXPECT_EQ(tut->levelText->text(), l.text);
    }
}

TEST_F(WorldToolsTownTest, TheBreakEffectHidesAfterItsPlayAndIsGoneFiveSecondsAfterItStarted) {
    Item* vase = testing_support::FindNamed<Item>("Vase");
    ASSERT_NE(vase, nullptr);
    vase->OnHit(100.f);
    GameObject* holder = GameObject::Find("VFX_Holder");
    ASSERT_NE(holder, nullptr);
    // A Ref, because the effect is destroyed during the test and a raw pointer could not be tested
    // afterwards.
    Ref<GameObject> effect;
    // The copy's name continues after the template's name, so rfind from position 0 is used as a
    // test for the prefix. If several children match, the last one is kept.
    for (size_t i = 0; i < holder->transform()->childCount(); ++i)
        if (GameObject* go = holder->transform()->GetChild(i)->gameObject(); go->name().rfind("vfx_Break", 0) == 0)
            effect = Ref<GameObject>(go);
    ASSERT_TRUE(effect);
    // Hidden by 1.6 s but not yet destroyed; the 3.6 s below bring the total to 5.2 s, just past
    // the 5 s limit.
    StepSeconds(1.6f);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->activeSelf());
    StepSeconds(3.6f);
    EXPECT_FALSE(effect) << "destroyed by its delayed call while inactive";
}

TEST_F(WorldToolsTownTest, BreakingTheGuideLinesCrateBlinksTheDoneGroupThenHidesIt) {
    BlinkAndDisappear* done = testing_support::FindNamed<BlinkAndDisappear>("TutorialDone");
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->gameObject()->activeSelf());
    Item* crate = testing_support::FindNamed<Item>("Crate_1");
    ASSERT_NE(crate, nullptr);
    // The damage comes from the level 1 game data and not from a fixed number, so the test keeps
    // working when the balance changes, as long as ten hits are enough.
    const float damage = static_cast<float>(LevelManager::TryGetInstance()->GameDataSO()->GetDamage(1));
    // Stops at the hit that breaks the crate, and after ten hits at the latest, so a crate that
    // cannot break fails the next assertion and does not loop forever.
    for (int i = 0; i < 10 && !crate->IsDead(); ++i) crate->OnHit(damage);
    ASSERT_TRUE(crate->IsDead());
    // No step lies between the last hit and this check: breaking the crate shows the group within
    // the same call.
    EXPECT_TRUE(done->gameObject()->activeSelf());
    Step();
    EXPECT_EQ(done->canvasGroup->alpha(), 0.f) << "the first blink";
    // The sequence takes 3 * 0.4 + 0.5 = 1.7 s, so 2 s leaves some room for waits that resume a
    // frame late.
    StepSeconds(2.f);  // three blinks of 0.2 s off and on, then half a second
    EXPECT_FALSE(done->gameObject()->activeSelf());
}

TEST_F(WorldToolsTownTest, ThePostersShadowIsItsCoinInTheShadowsColourJustBehindIt) {
    ShadowController* poster = testing_support::FindNamed<ShadowController>("CoinPoster");
    ASSERT_NE(poster, nullptr);
    ASSERT_NE(poster->shadow(), nullptr);
    auto* sr = poster->shadow()->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    ASSERT_TRUE(sr->sprite);
    // The shadow holds the poster's own sprite, so this also fixes which picture the scene gives
    // the poster.
    EXPECT_EQ(sr->sprite->path(), "Sprites/HUD/coin");
    EXPECT_FLOAT_EQ(sr->color.a, 0.45f);
    // The offset is compared in local space, because the shadow is a child of the poster.
    EXPECT_EQ(poster->shadow()->transform()->localPosition(), poster->offset);
    EXPECT_EQ(log().Count("ShadowController on CoinPoster: no SpriteRenderer to cast a shadow of"), 0);
}

// The crate spawner's copy stands 4 s into the run and again 4 s after it is gone.
TEST_F(WorldToolsTownTest, TheCrateSpawnersCopyStandsAfter4sAndAgain4sAfterItIsGone) {
    SpawnItem* spawner = testing_support::FindNamed<SpawnItem>("CrateSpawner");
    ASSERT_NE(spawner, nullptr);
    // The three frames of SetUp already count towards the first 4 s, but are far too few to reach
    // them.
    EXPECT_EQ(spawner->currentItem(), nullptr);
    StepSeconds(4.1f);
    GameObject* first = spawner->currentItem();
    ASSERT_NE(first, nullptr);
    // Checked through the whole hierarchy, since a copy that is switched on under an inactive
    // parent would still not be seen.
    EXPECT_TRUE(first->activeInHierarchy()) << "a crate to see";
    EXPECT_EQ(first->transform()->position(), spawner->transform()->position());
    Object::Destroy(first);
    // The clock starts again when the copy is gone, so nothing stands at 3.8 s and a new crate
    // does at 4.2 s.
    StepSeconds(3.8f);
    EXPECT_EQ(spawner->currentItem(), nullptr);
    StepSeconds(0.4f);
    ASSERT_NE(spawner->currentItem(), nullptr);
    EXPECT_TRUE(spawner->currentItem()->activeInHierarchy());
}

// The launcher's end point lies to its left: the ball it fires flies left and up, in its plane.
TEST_F(WorldToolsTownTest, TheLaunchersBallFliesLeftAndUpInItsPlane) {
    ThrowObject* launcher = testing_support::FindNamed<ThrowObject>("Launcher");
    ASSERT_NE(launcher, nullptr);
    GameObject* ball = launcher->Fire();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->activeInHierarchy());
    // Taken before any step, so it is the point of launch that the later position is compared
    // with.
    const Vector3 start = ball->transform()->position();
    // The launch force needs a physics step before it shows as velocity. Six frames also let the
    // ball travel a little while it is still rising.
    Step(6);
    auto* body = ball->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // Gravity changes y alone, so the sideways speed is still the launch value V times cos 45,
    // negative for a flight to the left.
    EXPECT_NEAR(body->velocity().x, -launcher->V * Mathf::Cos(45.f * Mathf::Deg2Rad), 0.05f) << "launched at V";
    EXPECT_GT(body->velocity().y, 0.f);
    EXPECT_LT(ball->transform()->position().x, start.x);
    EXPECT_NEAR(ball->transform()->position().z, start.z, 1e-4f);
    // A negative angle marks a throw to the left, as it does in the mirrored rows of the CalV
    // test.
    EXPECT_LT(launcher->Angle_Rad, 0.f);
}

}  // namespace
