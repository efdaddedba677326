/*
 * Checks a static particle pool that keeps one set of copies for each template system and picks a
 * copy that is not playing. The first Play makes the pool by itself, with ten copies below a
 * shared ParticlePool object, while Init lets a caller choose count and parent. If every copy is
 * playing, Play adds one more. Shortcuts map a ParticleType to a template so that effects can be
 * played by type.
 */
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/pools/ParticlePool.h"
#include "support/EngineFixture.h"

using namespace engine;

class ParticlePoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The duration of 1 second sets how long a copy stays busy. playOnAwake is on so that a
        // test can show the pool's copies are stopped all the same.
        fx = LoadOne(R"({ "objects": [ { "name": "Smoke", "active": false,
            "components": [ { "type": "ParticleSystem", "duration": 1, "playOnAwake": true } ] } ] })")
                 ->GetComponent<ParticleSystem>();
    }
    ParticleSystem* fx = nullptr;
};

TEST_F(ParticlePoolTest, APoolWhoseCopiesAllPlayGrowsByOneEachPlay) {
    ParticlePool::Play(fx, Vector3(1, 0, 0), Quaternion::identity());
    GameObject* holder = GameObject::Find("ParticlePool");
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->transform()->Find("VFX_Smoke"));
    ParticlePool::Pool* pool = ParticlePool::GetPool(fx);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->Count(), 10);
    // Nine more plays use up the ten copies, since no time passes and none finishes. The two plays
    // after them find no free copy and raise the count to 12.
    for (int i = 0; i < 9; ++i) ParticlePool::Play(fx, Vector3::zero(), Quaternion::identity());
    EXPECT_EQ(pool->Count(), 10) << "ten copies serve ten plays";
    ParticlePool::Play(fx, Vector3::zero(), Quaternion::identity());
    ParticlePool::Play(fx, Vector3::zero(), Quaternion::identity());
    EXPECT_EQ(pool->Count(), 12);
}

TEST_F(ParticlePoolTest, CopiesAreMadeStoppedAndFinishedOnesAreReused) {
    Transform* parent = GameObject::Create("Parent")->transform();
    ParticlePool::Init(fx, 2, parent);
    ParticlePool::Pool* pool = ParticlePool::GetPool(fx);
    for (size_t i = 0; i < parent->childCount(); ++i)
        EXPECT_FALSE(parent->GetChild(i)->GetComponent<ParticleSystem>()->isPlaying());
    ParticlePool::Play(fx, Vector3::zero(), Quaternion::identity());
    // 1.1 seconds is longer than the duration of 1, so the copy is free again. Both following
    // plays then fit into two copies; without reuse the second would raise the count to 3.
    StepSeconds(1.1f);
    ParticlePool::Play(fx, Vector3::zero(), Quaternion::identity());
    ParticlePool::Play(fx, Vector3::zero(), Quaternion::identity());
    EXPECT_EQ(pool->Count(), 2);
}

TEST_F(ParticlePoolTest, AnEmptyPoolGrowsInsteadOfFailing) {
    // A count of zero is accepted, and the first Play grows the pool to 1.
    ParticlePool::Init(fx, 0, GameObject::Create("Parent")->transform());
    ParticlePool::Play(fx, Vector3::zero(), Quaternion::identity());
    EXPECT_EQ(ParticlePool::GetPool(fx)->Count(), 1);
}

TEST_F(ParticlePoolTest, ShortcutsAndRelease) {
    ParticlePool::Shortcut(ParticleType{}, fx);
    // Registering the same type again is reported in the log and does not throw.
    ParticlePool::Shortcut(ParticleType{}, fx);
    EXPECT_TRUE(log().ContainsSubstring("already registered"));
    // Playing by type looks up the registered template and creates its pool on the way.
    ParticlePool::Play(ParticleType{}, Vector3::zero(), Quaternion::identity());
    ASSERT_TRUE(ParticlePool::GetPool(fx));
    ParticlePool::Release(fx);
    EXPECT_EQ(ParticlePool::GetPool(fx), nullptr);
    // Release removes the copies at once, with no frame step, but leaves the VFX_Smoke holder in
    // place.
    EXPECT_EQ(GameObject::Find("ParticlePool")->transform()->Find("VFX_Smoke")->childCount(), 0u);
    // A type without a shortcut is logged and nothing is played.
    ParticlePool::Play(static_cast<ParticleType>(3), Vector3::zero(), Quaternion::identity());
    EXPECT_TRUE(log().ContainsSubstring("no particle system registered"));
}
