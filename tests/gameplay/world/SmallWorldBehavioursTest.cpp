/*
 * Runs small behaviours one at a time on bare objects and steps to moments just before and just
 * after each expected change. FramesFor turns seconds into frame counts, so the timings are exact
 * numbers of 0.02 s frames. The tests cover respawning, delayed destruction, a rotation tween, a
 * blink sequence and a sprite shadow. Ref handles are used where an object is expected to vanish,
 * since they turn false once it is destroyed.
 */
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/world/AutoRotate.h"
#include "gameplay/world/BlinkAndDisappear.h"
#include "gameplay/world/DestroyByTime.h"
#include "gameplay/world/ShadowController.h"
#include "gameplay/world/SpawnItem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A 0.02 s frame, so each frame runs one physics step.
class SmallWorldBehaviours : public testing_support::EngineTest {
protected:
    void SetUp() override {
        settings_.fixedFrameTime = 0.02f;
        EngineTest::SetUp();
    }
    // The added half rounds to the nearest frame. A quotient such as 3.9 / 0.02 may come out
    // slightly below 195, and plain truncation would then lose a frame.
    static int FramesFor(float seconds) { return static_cast<int>(seconds / 0.02f + 0.5f); }
};

TEST_F(SmallWorldBehaviours, SpawnItemBringsACopyAfter4sAndAgain4sAfterItIsGone) {
    auto* crate = GameObject::Create("Crate");
    crate->SetActive(false);
    auto* spawner = GameObject::Create("Spawner");
    spawner->transform()->SetPosition({2, 0, 1});
    auto* s = spawner->AddComponent<SpawnItem>();
    s->Item = Ref<GameObject>(crate);
    // 3.9 s here and 0.2 s more below close in on the 4 s spawn time from both sides.
    Step(FramesFor(3.9f));
    EXPECT_EQ(s->currentItem(), nullptr);
    Step(FramesFor(0.2f));
    GameObject* first = s->currentItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->position(), Vector3(2, 0, 1));
    // Long enough for two more spawns if the clock ran on while the copy is alive.
    Step(FramesFor(10.f));
    EXPECT_EQ(s->currentItem(), first);  // a live copy holds the clock
    Object::Destroy(first);
    // The wait starts over when the copy is gone: still nothing at 3.8 s, and a new copy by 4.2 s.
    Step(FramesFor(3.8f));
    EXPECT_EQ(s->currentItem(), nullptr);
    Step(FramesFor(0.4f));
    EXPECT_NE(s->currentItem(), nullptr);
}

TEST_F(SmallWorldBehaviours, SpawnItemWithoutTemplateWarns) {
    GameObject::Create("Spawner")->AddComponent<SpawnItem>();
    // Just past the first spawn time, when the missing template is noticed.
    Step(FramesFor(4.1f));
    EXPECT_TRUE(log().Contains("Please add a item to spawn."));
}

TEST_F(SmallWorldBehaviours, DestroyByTimeRemovesItsObjectAfterTheTimeEvenWhileInactive) {
    auto* fx = GameObject::Create("Break");
    fx->AddComponent<DestroyByTime>()->TimeToDestroy = 1.f;
    Ref<GameObject> ref(fx);
    Step(FramesFor(0.5f));
    // Switched off halfway: 0.9 s have passed at the next check and 1.1 s at the last, around the
    // limit of 1 s. The countdown must therefore not depend on the object's own updates.
    fx->SetActive(false);
    Step(FramesFor(0.4f));
    EXPECT_TRUE(ref);
    Step(FramesFor(0.2f));
    EXPECT_FALSE(ref);
}

TEST_F(SmallWorldBehaviours, AutoRotateTurnsLinearlyAboutItsLocalAxisAndStopsWhenDisabled) {
    auto* fan = GameObject::Create("Fan");
    auto* r = fan->AddComponent<AutoRotate>();
    r->rotationSpeed = 90.f;
    // The component was already enabled when it was added, before the speed was set; switching it
    // off and on builds the tween with 90 degrees per second.
    r->OnDisable();
    r->OnEnable();
    Step(FramesFor(1.f));
    // One second at 90 degrees per second. The tolerance of 2 degrees is a little more than one
    // frame's turn of 1.8.
    EXPECT_NEAR(Quaternion::Angle(fan->transform()->localRotation(), Quaternion::Euler(0, 0, 90)), 0.f, 2.f);
    Step(FramesFor(4.f));  // past a full turn it goes on
    EXPECT_TRUE(r->rotateTween.IsActive());
    // Deactivating the object ends the tween at once, without a step in between.
    fan->SetActive(false);
    EXPECT_FALSE(r->rotateTween.IsActive());

    auto* still = GameObject::Create("Still");
    auto* s = still->AddComponent<AutoRotate>();
    s->rotationSpeed = 0.f;
    s->OnDisable();
    // With a speed of 0 enabling starts no tween at all.
    s->OnEnable();
    EXPECT_FALSE(s->rotateTween.IsActive());
}

TEST_F(SmallWorldBehaviours, BlinkAndDisappearBlinksThenHides) {
    auto* go = GameObject::Create("Group");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* b = go->AddComponent<BlinkAndDisappear>();
    b->canvasGroup = Ref<CanvasGroup>(group);
    // Hidden first, to show that OnInit itself switches the object on.
    go->SetActive(false);
    b->OnInit();
    EXPECT_TRUE(go->activeSelf());
    // Checks fall in the middle of the phases: hidden at 0.1 s, visible at 0.3 s. Three blinks of
    // 0.4 s and the final half second end at about 1.7 s, so the object is still on at 1.5 s and
    // off at 2.1 s.
    Step(FramesFor(0.1f));
    EXPECT_EQ(group->alpha(), 0.f);
    Step(FramesFor(0.2f));
    EXPECT_EQ(group->alpha(), 1.f);
    Step(FramesFor(0.2f * 4 + 0.4f));
    EXPECT_TRUE(go->activeSelf());
    Step(FramesFor(0.6f));  // each wait resumes in the update step after it ends
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SmallWorldBehaviours, ShadowIsAChildCopyOfTheSpriteHeldAtItsOffset) {
    auto* go = GameObject::Create("Poster");
    go->SetLayer(3);
    go->transform()->SetPosition({5, 1, 2});
    auto* own = go->AddComponent<SpriteRenderer>();
    // The sprite is set before the first step because the shadow copies it when it is made.
    own->sprite = Resources::Load<Sprite>("Sprites/HUD/star_exp");
    ASSERT_TRUE(own->sprite);
    auto* material = Resources::Load<Material>("Materials/Town_Concrete");
    auto* sc = go->AddComponent<ShadowController>();
    sc->offset = {0.1f, -0.1f, 0.05f};
    sc->ShadowColor = Color{0, 0, 0, 0.4f};
    sc->shadowMaterial = Ref<Material>(material);
    Step();
    GameObject* shadow = sc->shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->transform()->parent(), go->transform());
    EXPECT_EQ(shadow->layer(), 3);
    // The object's position plus the offset: 5 + 0.1, 1 - 0.1 and 2 + 0.05.
    EXPECT_EQ(shadow->transform()->position(), (Vector3{5.1f, 0.9f, 2.05f}));
    auto* sr = shadow->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sprite.Get(), own->sprite.Get());
    EXPECT_EQ(sr->sharedMaterial(), material);
    EXPECT_FLOAT_EQ(sr->color.a, 0.4f);
    shadow->transform()->SetLocalPosition({3, 3, 3});
    Step();
    EXPECT_EQ(shadow->transform()->localPosition(), sc->offset) << "put back every frame";
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0);
}

TEST_F(SmallWorldBehaviours, ShadowOfAnObjectWithoutASpriteRendererIsEmptyAndSaysWhy) {
    auto* sc = GameObject::Create("Bare")->AddComponent<ShadowController>();
    Step();
    ASSERT_NE(sc->shadow(), nullptr);
    // The child and its renderer are still made, so code that reads them needs no special case;
    // just the sprite is empty.
    EXPECT_FALSE(sc->shadow()->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(log().Count("ShadowController on Bare: no SpriteRenderer to cast a shadow of"), 1);
}

}  // namespace
