/*
 * Casts the black hole through its strategy and checks its stages: the scan at the cast, the pull
 * on pieces, the swallowing on touch, and the kills and blast when its time is up. Cast returns
 * the unit the pool lists last as active, and the tests then step time against the shared tuning
 * values. Where only the pull or the ending matters, the hole's SphereCollider is switched off
 * right after the cast, because a swallowed piece could no longer be measured.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/storage/Prefs.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/items/ExplosionForce.h"
#include "gameplay/skills/BlackHole.h"
#include "gameplay/skills/BlackHoleStrategy.h"
#include "SkillKit.h"

using namespace engine;

namespace {

// The shipped black hole strategy cast at a point 1.5 above the ground.
class BlackHoleTest : public skills_test::SkillKitTest {
protected:
    void SetUp() override {
        SkillKitTest::SetUp();
        strategy_ = Resources::Load<BlackHoleStrategy>("SpellStrategies/BlackHoleStrategy");
        ASSERT_TRUE(strategy_);
        point_ = Point("BlackHolePoint", {0, 1.5f, 0});
    }
    // CastSpell hands nothing back, so the hole is looked up as the last active unit of its pool;
    // the result is null when none is active, which callers assert against.
    BlackHole* Cast() {
        strategy_->CastSpell(point_, nullptr);
        auto active = SimplePool::GetAllUnitIsActive(PoolType::BlackHole);
        return active.empty() ? nullptr : dynamic_cast<BlackHole*>(active.back());
    }
    static bool Remembers(const BlackHole* hole, const Item* item) {
        return std::any_of(hole->disableItem.begin(), hole->disableItem.end(), [item](auto& r) { return r.Get() == item; });
    }
    // Steps frames until one physics step has run.
    void OnePhysicsStep() {
        // A frame may pass without a physics step, so frames are stepped until the fixed clock
        // moves.
        const float before = Time::fixedTime();
        while (Time::fixedTime() == before) Step();
    }
    static Rigidbody* PieceBody(Item* item, int i) {
        return item->transform()->GetChild(static_cast<size_t>(i))->GetComponent<Rigidbody>();
    }
    BlackHoleStrategy* strategy_ = nullptr;
    Transform* point_ = nullptr;
};

// The pull is 500 times the distance, capped at 500: at 4 units it is the full 500, at 0.5 units
// it is 250. The velocity is expected along negative x because the piece stands on the positive
// side of the hole.
TEST_F(BlackHoleTest, ABodyBeyondOneUnitIsPulledWithFiveHundredAndCloserInLess) {
    struct Case {
        const char* name;
        float distance;
        float force;
    };
    tuning_->blackHoleRadius = 5.f;  // both bodies inside
    int n = 0;
    for (const Case c : {Case{"Far", 4.f, 500.f}, Case{"Near", 0.5f, 250.f}}) {
        // Each case gets its own place along z: the first item is at 0, the second at 10. As n has
        // already been raised here, the hole's z below uses n - 1 to land on the same place, and
        // the earlier crate stays outside the radius of 5.
        const std::string at = "[" + std::to_string(c.distance) + ", 1.5, " + std::to_string(10 * n++) + "]";
        point_->SetPosition({0, 1.5f, 10.f * static_cast<float>(n - 1)});
        LoadItems(ItemJson(c.name, 1, "Type_1", 1, "", at));
        Rigidbody* piece = PieceBody(ItemById(c.name), 0);
        BlackHole* hole = Cast();
        ASSERT_TRUE(hole);
        hole->GetComponent<SphereCollider>()->SetEnabled(false);  // nothing swallowed meanwhile
        EXPECT_FALSE(piece->isKinematic()) << c.name << ": released for the pull";
        EXPECT_TRUE(piece->useGravity());
        OnePhysicsStep();
        // One step of the continuous force on a body of mass 1.
        EXPECT_NEAR(piece->velocity().x, -c.force * Time::fixedDeltaTime(), 0.05f) << c.name;
        // Ends this hole ahead of its time, so that it is not still pulling when the next case
        // casts.
        hole->DisableObject();
        StepSeconds(0.1f);
    }
    EXPECT_FLOAT_EQ(strategy_->GetCoolDown(), tuning_->blackHoleTimeDisable);
    EXPECT_EQ(SoundCount("SFX_AttackBlackhole"), 2);
}

// Three items tell the rules apart: Early is scanned at the cast and within the cat's level, High
// is scanned but needs level 5, and Late comes inside only after the scan. Only the first may die.
TEST_F(BlackHoleTest, ItemsOfTheFirstScanDieAtTheEndWithoutTheirOwnExplosion_TooHighAndLateOnesLive) {
    // Early's middle and right pieces stand outside the radius: only its own explosion would free them.
    LoadItems(ItemJson("Early", 1, "Type_1", 3, "", "[-1.2, 1.5, 0]") + "," +
              ItemJson("High", 5, "Type_1", 1, "", "[0, 1.5, 0.7]") + "," +
              ItemJson("Late", 1, "Type_2", 1, "", "[4, 1.5, 0]"));
    Item* early = ItemById("Early");
    Item* high = ItemById("High");
    Item* late = ItemById("Late");
    const Vector3 highAt = PieceBody(high, 0)->position();
    BlackHole* hole = Cast();
    ASSERT_TRUE(hole);
    hole->GetComponent<SphereCollider>()->SetEnabled(false);
    const float cast = Time::time();
    // No frame has been stepped since the cast, so the list must already have been filled by the
    // cast itself.
    EXPECT_TRUE(Remembers(hole, early));
    EXPECT_TRUE(Remembers(hole, high)) << "remembered before the level test";
    EXPECT_FALSE(Remembers(hole, late));
    EXPECT_FALSE(PieceBody(early, 2)->isKinematic()) << "the piece inside the radius is pulled";
    EXPECT_TRUE(PieceBody(early, 0)->isKinematic());

    StepSeconds(0.5f);
    // At this place Late is about 0.72 from the hole, near enough to be pulled by a later scan,
    // yet it does not join the list of items to kill.
    late->transform()->SetPosition({0.6f, 1.5f, -0.4f});  // a late entrant
    StepSeconds(0.5f);
    EXPECT_FALSE(PieceBody(late, 0)->isKinematic()) << "a late entrant is pulled";
    EXPECT_TRUE(PieceBody(high, 0)->isKinematic()) << "too high: left alone";
    EXPECT_EQ(PieceBody(high, 0)->position(), highAt);

    while (Time::time() < cast + tuning_->blackHoleTimeDisable - 0.05f) Step();
    // The end is bracketed: Early is still alive about 0.05 s before the hole's time runs out, and
    // the next 0.1 s carries the clock past it.
    EXPECT_FALSE(early->IsDead());
    StepSeconds(0.1f);
    EXPECT_FALSE(hole->gameObject()->activeSelf()) << "back to its pool";
    EXPECT_TRUE(early->IsDead());
    EXPECT_EQ(Prefs::GetInt("XP"), 5) << "Early's experience only";
    EXPECT_TRUE(PieceBody(early, 0)->isKinematic()) << "no explosion of its own";
    EXPECT_FALSE(high->IsDead());
    EXPECT_FALSE(late->IsDead());
    // The hole is pooled, so names left in the list would be carried into its next cast.
    EXPECT_TRUE(hole->disableItem.empty());
}

TEST_F(BlackHoleTest, ItSwallowsTheItemPiecesItTouchesAndNeverTheCatOrAnythingElse) {
    LoadItems(ItemJson("Crate", 1, "Type_1", 1, "", "[0, 1.5, 0.9]"));
    Rigidbody* piece = PieceBody(ItemById("Crate"), 0);
    // Builds a loose sphere of radius 0.2 without gravity, so that it stays at the hole's height
    // instead of falling away. An empty tag leaves the object with its default one.
    auto body = [this](const char* name, const char* tag, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        if (*tag) go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.2f);
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
        return go;
    };
    // Both already touch the black hole's sphere where it appears.
    GameObject* cat = body("Cat", "Player", {0.45f, 1.5f, 0});
    GameObject* ball = body("Ball", "", {-0.45f, 1.5f, 0});
    ASSERT_TRUE(Cast());
    StepSeconds(1.f);
    EXPECT_FALSE(piece->gameObject()->activeSelf()) << "the pulled piece is swallowed";
    EXPECT_TRUE(cat->activeSelf()) << "never the cat";
    EXPECT_TRUE(ball->activeSelf()) << "nothing that is no item piece";
}

// The probe starts 0.6 to the left of each place and must be blown further left. A blast centre
// kept from the first cast at x 0 would show on the second, where the probe at 9.4 would be pushed
// to the right instead.
TEST_F(BlackHoleTest, TheSamePooledBlackHoleCastAtTwoPlacesBlastsFromEach) {
    GameObject* probeObject = GameObject::Create("Probe");
    probeObject->AddComponent<SphereCollider>()->SetRadius(0.05f);
    auto* probe = probeObject->AddComponent<Rigidbody>();
    const Vector3 places[] = {{0, 1.5f, 0}, {10, 1.5f, 0}};
    BlackHole* first = nullptr;
    for (const Vector3& place : places) {
        point_->SetPosition(place);
        probeObject->transform()->SetPosition(place + Vector3{-0.6f, 0, 0});
        probe->SetUseGravity(false);
        // The first blast leaves the probe moving left, which alone would satisfy the velocity
        // check of the second pass, so it starts each pass at rest.
        probe->SetVelocity(Vector3::zero());
        BlackHole* hole = Cast();
        ASSERT_TRUE(hole);
        if (!first) first = hole;
        EXPECT_EQ(hole, first) << "the pool hands out the same black hole";
        // Makes the probe the only body in the explosion's list, set after the cast and before the
        // hole's time ends.
        hole->explosionForce->rigidbodies = {Ref<Rigidbody>(probe)};
        StepSeconds(tuning_->blackHoleTimeDisable + 0.1f);
        EXPECT_FALSE(hole->gameObject()->activeSelf());
        EXPECT_LT(probe->velocity().x, -0.01f) << "blown away from " << place;
        EXPECT_EQ(hole->explosionForce->realExplosionPos, Vector3::zero()) << "nothing stored";
    }
}

}  // namespace
