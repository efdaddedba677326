/*
 * Checks a pool that hands out cells in slot order by means of a running index. OnInit prepares
 * ten inactive cells under a parent, each Spawn takes the slot at the index and activates it, and
 * a Spawn past the end adds a cell. Collect deactivates the cells and rewinds the index, while
 * Release destroys them and empties the list.
 */
#include "engine/core/GameObject.h"
#include "foundation/pools/GameUnit.h"
#include "foundation/pools/MiniPool.h"
#include "support/EngineFixture.h"

using namespace engine;

class MiniPoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto roots = LoadSnippet(R"({ "objects": [
            { "name": "Cell", "active": false, "components": [ { "type": "GameUnit" } ] },
            { "name": "Content" } ] })");
        cell = roots[0]->GetComponent<GameUnit>();
        content = roots[1]->transform();
        // Runs after the snippet has loaded, because the pool needs both the template cell and the
        // parent.
        pool.OnInit(cell, 10, content);
    }
    GameUnit* cell = nullptr;
    Transform* content = nullptr;
    MiniPool<GameUnit> pool;
};

TEST_F(MiniPoolTest, PreparedCellsComeFirstThenNewOnesAndCollectStartsOver) {
    auto prepared = pool.Ts();
    ASSERT_EQ(prepared.size(), 10u);
    for (auto* c : prepared) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(c->transform()->parent(), content);
    }
    for (size_t i = 0; i < 10; ++i) {
        GameUnit* c = pool.Spawn();
        EXPECT_EQ(c, prepared[i]);
        EXPECT_TRUE(c->gameObject()->activeSelf());
    }
    // The index has passed the ten prepared cells, so this one is created and appended as the last
    // slot.
    GameUnit* eleventh = pool.Spawn();
    EXPECT_EQ(pool.Ts().size(), 11u);
    EXPECT_EQ(pool.Ts().back(), eleventh);
    pool.Collect();
    EXPECT_EQ(pool.index, 0);
    for (auto* c : pool.Ts()) EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(pool.Spawn(), prepared[0]);
}

TEST_F(MiniPoolTest, ADestroyedCellIsReplacedInPlace) {
    auto prepared = pool.Ts();
    // The id is read before the destruction, since the cell must not be used afterwards.
    const uint64_t destroyedId = prepared[0]->GetInstanceID();
    Object::DestroyImmediate(prepared[0]->gameObject());
    GameUnit* c = pool.Spawn();
    ASSERT_TRUE(c);
    EXPECT_NE(c->GetInstanceID(), destroyedId);
    // The replacement takes the dead cell's slot, so the order is kept and the next Spawn returns
    // slot 1.
    EXPECT_EQ(pool.Ts()[0], c);
    EXPECT_EQ(pool.Spawn(), prepared[1]);
}

TEST_F(MiniPoolTest, ReleaseDestroysEveryCell) {
    Ref<GameUnit> first(pool.Ts()[0]);
    // The first Spawn takes slot 0, which is the cell the Ref watches.
    pool.Spawn(Vector3(1, 0, 0), Quaternion::identity());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 0, 0));
    pool.Despawn(first.Get());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    pool.Release();
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(pool.Ts().empty());
    EXPECT_EQ(pool.index, 0);
}
