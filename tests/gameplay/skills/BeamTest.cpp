/*
 * Drives the laser beam skill one frame at a time and reads what each frame left behind: the item
 * it struck, the two ends of its line, its particles and its texture tiling. Beam takes a Laze
 * from the pool at the eye that SetUp places, and OnInit tells it whether it may hit, so both have
 * to come before the first Step. The last test goes through the spell strategy instead, which does
 * the spawning itself for two eyes.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/pools/SimplePool.h"
#include "engine/storage/Prefs.h"
#include "gameplay/skills/Hovl_Laser.h"
#include "screens/display/TalkType.h"
#include "gameplay/skills/Laze.h"
#include "gameplay/skills/LazeSpellStrategy.h"
#include "SkillKit.h"

using namespace engine;

namespace {

// The shipped beam from an eye at (0, 0.5, 0) facing +z.
class BeamTest : public skills_test::SkillKitTest {
protected:
    void SetUp() override {
        SkillKitTest::SetUp();
        eye_ = Point("Eye", {0, 0.5f, 0});
    }
    Laze* Beam(bool canHit) {
        Laze* laze = SimplePool::Spawn<Laze>(PoolType::Laze, eye_);
        if (laze) laze->OnInit(canHit);
        return laze;
    }
    Transform* eye_ = nullptr;
};

TEST_F(BeamTest, AnItemOfSufficientLevelDiesInTheFirstFrameOfContactWhateverItsHealth) {
    LoadItems(ProudItemJson("Safe", 1, "Type_1", 3, "[0, 0.5, 4]"));
    Item* safe = ItemById("Safe");
    safe->SetData(500000.f, 5, TalkType{});
    Laze* laze = Beam(true);
    ASSERT_TRUE(laze);
    Step();
    EXPECT_TRUE(safe->IsDead());
    EXPECT_EQ(Prefs::GetInt("XP"), 5);
    Hovl_Laser* beam = laze->hovl_Laser.Get();
    ASSERT_TRUE(beam->Laser);
    EXPECT_TRUE(beam->Laser->enabled());
    // The item stands at z 4 and its face towards the eye is at 3.45, so the line has to stop
    // there and not at the item's centre.
    EXPECT_NEAR(beam->Laser->GetPosition(1).z, 3.45f, 1e-3f) << "on the item's near face";
    // The eye is at z 0, which makes the end's z the beam's length too: the tiling is 3.45 times
    // the texture factor.
    EXPECT_NEAR(beam->Length.x, 3.45f * beam->MainTextureLength, 1e-3f);
    for (auto& ps : beam->Effects) EXPECT_TRUE(ps->isPlaying()) << "its own particles play while it hits";
}

TEST_F(BeamTest, ATooHighItemIsHitAndLogsTheLevelItNeedsEveryFrameButLives) {
    LoadItems(ProudItemJson("High", 5, "Type_1", 3, "[0, 0.5, 4]"));
    Item* high = ItemById("High");
    ASSERT_TRUE(Beam(true));
    Step(5);
    EXPECT_FALSE(high->IsDead());
    // Five frames give five logs, so contact with a surviving item counts anew in each frame.
    EXPECT_EQ(log().Count("Level too low. Required level: 5"), 5);
    EXPECT_EQ(log().Count("Item -> OnHit"), 5);
}

TEST_F(BeamTest, AMissDrawsTheFullLengthOnItsOwnMaterialAndStopsTheHitParticles) {
    Laze* laze = Beam(false);
    ASSERT_TRUE(laze);
    Hovl_Laser* beam = laze->hovl_Laser.Get();
    // Started by hand, so that finding them stopped below proves the miss stopped them.
    for (auto& ps : beam->Hit) ps->Play();
    Step(2);
    LineRenderer* line = beam->Laser.Get();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), eye_->position());
    const Vector3 end = eye_->position() + Vector3::forward() * beam->MaxLength;
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), end), 1e-4f);
    EXPECT_LT(Vector3::Distance(beam->HitEffect->transform()->position(), end), 1e-4f);
    for (auto& ps : beam->Hit) EXPECT_FALSE(ps->isPlaying());
    EXPECT_FLOAT_EQ(beam->Length.x, beam->MaxLength * beam->MainTextureLength);
    EXPECT_FLOAT_EQ(beam->Length.z, beam->MaxLength * beam->NoiseTextureLength);
    EXPECT_TRUE(beam->LaserSaver);
    EXPECT_EQ(line->drawnMaterial()->mainTextureScale, (Vector2{beam->Length.x, beam->Length.y}))
        << "\"_MainTex\" tiles with the beam's length";
    EXPECT_EQ(line->sharedMaterial()->mainTextureScale, Vector2::one()) << "the asset is untouched";

    beam->DisablePrepare();
    // Two more updates run after the switch-off, since an update that enabled the line again would
    // undo it.
    Step(2);
    EXPECT_FALSE(line->enabled()) << "switched on only once";
    for (auto& ps : beam->Effects) EXPECT_FALSE(ps->isPlaying());
    StepSeconds(3.f);
    EXPECT_FALSE(laze->gameObject()->activeSelf()) << "back to its pool after lazeTimeDisable";
}

TEST_F(BeamTest, TheStrategyCastsOneBeamFromEachEye) {
    auto* strategy = Resources::Load<LazeSpellStrategy>("SpellStrategies/LazeSpellStrategy");
    ASSERT_TRUE(strategy);
    Transform* right = Point("EyeR", {0.2f, 0.5f, 0});
    strategy->CastSpell(eye_, right);
    auto beams = SimplePool::GetAllUnitIsActive(PoolType::Laze);
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_EQ(beams[0]->transform()->parent(), eye_);
    EXPECT_EQ(beams[1]->transform()->parent(), right);
    EXPECT_TRUE(dynamic_cast<Laze*>(beams[0])->hovl_Laser->canHit);
    // One muzzle sound for the cast, although two beams were spawned.
    EXPECT_EQ(SoundCount("SFX_AttackLazeMuzzle"), 1);
    EXPECT_FLOAT_EQ(strategy->GetCoolDown(), tuning_->lazeCoolDown);
}

}  // namespace
