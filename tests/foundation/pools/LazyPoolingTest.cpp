/*
 * Exercises a pool that makes copies on demand and treats a copy's own inactive flag as the sign
 * that it is free. The fixture loads the pool with its two holders and an inactive template, and
 * the tests then request, free, destroy and request again to see which copy comes back. GetGameObj
 * serves whole objects and getObj serves components, both taking the first live free copy before
 * making a new one. New copies normally come back active and reused ones inactive, so a caller has
 * to activate what it takes.
 */
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "foundation/pools/LazyPooling.h"
#include "support/EngineFixture.h"

using namespace engine;
using PelmarLib::LazyPooling;

class LazyPoolingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The returned roots follow the JSON order and leave out children, so roots[1] is Hit. Its
        // inactive state makes the later checks on active copies meaningful: activation comes from
        // the pool and not from the template.
        auto roots = LoadSnippet(R"({ "objects": [
            { "id": "lazy", "name": "LazyPooling",
              "components": [ { "type": "PelmarLib.LazyPooling", "holder": "#holder", "VFX_Holder": "#vfx" } ],
              "children": [ { "id": "holder", "name": "holder" }, { "id": "vfx", "name": "VFX_Holder" } ] },
            { "name": "Hit", "active": false, "components": [ { "type": "ParticleSystem" } ] } ] })");
        lazy = LazyPooling::Instant();
        hit = roots[1];
    }
    // The default scale is zero, which the pool treats as one, so callers that don't care about
    // scale get normal size.
    GameObject* Get(const Vector3& pos, const Vector3& scale = Vector3::zero()) {
        return lazy->GetGameObj(hit, pos, Quaternion::identity(), scale, false);
    }
    LazyPooling* lazy = nullptr;
    GameObject* hit = nullptr;
};

TEST_F(LazyPoolingTest, RequestsWhileCopiesAreInUseMakeNewOnesAndFreeOnesAreReusedFirst) {
    ASSERT_TRUE(lazy);
    GameObject* a = Get(Vector3(1, 0, 0));
    GameObject* b = Get(Vector3(2, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf()) << "a new copy comes back active";
    EXPECT_EQ(a->transform()->parent(), lazy->VFX_Holder.Get());
    EXPECT_EQ(b->transform()->position(), Vector3(2, 0, 0));

    // Both copies are freed so that the choice between them shows the order: a was made first and
    // is returned first.
    a->SetActive(false);
    b->SetActive(false);
    GameObject* again = Get(Vector3(7, 0, 0), Vector3(2, 2, 2));
    EXPECT_EQ(again, a) << "the first free copy";
    EXPECT_FALSE(again->activeSelf()) << "a free copy comes back inactive: the caller activates it";
    EXPECT_EQ(again->transform()->position(), Vector3(7, 0, 0));
    EXPECT_EQ(again->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(LazyPoolingTest, AZeroScaleMeansOne) {
    GameObject* a = Get(Vector3::zero());
    EXPECT_EQ(a->transform()->localScale(), Vector3::one());
}

TEST_F(LazyPoolingTest, ACopyUnderAnInactiveParentIsStillInUse) {
    GameObject* a = Get(Vector3::zero());
    // Disabling the parent hides the copy but leaves its own active flag set. Testing the flag in
    // the hierarchy instead would hand out a copy that is still in use.
    lazy->VFX_Holder->gameObject()->SetActive(false);
    EXPECT_NE(Get(Vector3::zero()), a) << "free means inactive in itself";
}

TEST_F(LazyPoolingTest, DestroyedCopiesAreDroppedFromTheWalk) {
    GameObject* a = Get(Vector3::zero());
    GameObject* b = Get(Vector3::zero());
    b->SetActive(false);
    // Destroyed at once, so the next walk meets a dead entry in front of b and has to pass over
    // it.
    Object::DestroyImmediate(a);
    EXPECT_EQ(Get(Vector3::zero()), b);
}

TEST_F(LazyPoolingTest, ComponentCopies) {
    auto* ps = hit->GetComponent<ParticleSystem>();
    ParticleSystem* plain = lazy->getObj(ps);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    // The overload decides the parent: without a position the copy is a root, with a position it
    // goes under holder, and with an explicit parent it goes there and stays inactive.
    EXPECT_EQ(plain->transform()->parent(), nullptr);
    ParticleSystem* placed = lazy->getObj(ps, Vector3(0, 3, 0), Quaternion::identity());
    EXPECT_EQ(placed->transform()->parent(), lazy->holder.Get());
    EXPECT_TRUE(placed->gameObject()->activeSelf());
    Transform* parent = GameObject::Create("Parent")->transform();
    ParticleSystem* under = lazy->getObj(ps, Vector3(0, 4, 0), Quaternion::identity(), parent);
    EXPECT_EQ(under->transform()->parent(), parent);
    EXPECT_FALSE(under->gameObject()->activeSelf()) << "made under a parent, not activated";

    // Frees the copies made from this template. The copy named plain is the earliest of them, so
    // the next request returns it, moved to the new position.
    lazy->resetObj(ps);
    EXPECT_FALSE(plain->gameObject()->activeSelf());
    EXPECT_EQ(lazy->getObj(ps, Vector3(0, 9, 0), Quaternion::identity()), plain);
    EXPECT_EQ(plain->transform()->position(), Vector3(0, 9, 0));
    plain->gameObject()->SetActive(true);
    // Needs no template, unlike resetObj.
    lazy->OnDespawnAll();
    EXPECT_FALSE(plain->gameObject()->activeSelf());
}

// The component walk drops copies whose object or component went away and reuses a free one.
TEST_F(LazyPoolingTest, DestroyedComponentCopiesAreDroppedFromTheWalk) {
    auto* ps = hit->GetComponent<ParticleSystem>();
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        // Frees what the first pass left active, so both requests of the second pass reuse copies.
        lazy->OnDespawnAll();
        // A reused copy comes back inactive: the caller activates what it takes.
        ParticleSystem* a = lazy->getObj(ps);
        // Without this, the second pass would get the same inactive copy for a and for b, and the
        // check that they differ would fail.
        a->gameObject()->SetActive(true);
        ParticleSystem* b = lazy->getObj(ps);
        b->gameObject()->SetActive(true);
        ASSERT_NE(a, b);
        b->gameObject()->SetActive(false);
        a->gameObject()->SetActive(false);
        if (wholeObject) Object::DestroyImmediate(a->gameObject());
        else Object::DestroyImmediate(a);
        EXPECT_EQ(lazy->getObj(ps), b) << "the first live free copy";
        // With b in use and a gone no free copy is left, so the next request has to make a new,
        // active one.
        b->gameObject()->SetActive(true);
        ParticleSystem* fresh = lazy->getObj(ps);
        ASSERT_TRUE(fresh);
        EXPECT_NE(fresh, b);
        EXPECT_TRUE(fresh->gameObject()->activeSelf());
    }
}

TEST_F(LazyPoolingTest, ASecondInstanceLosesItsObjectAndBothSurviveSceneLoads) {
    GameObject* second =
        LoadOne(R"({ "objects": [ { "name": "Other", "components": [ { "type": "PelmarLib.LazyPooling" } ] } ] })");
    Ref<GameObject> ref(second);
    EXPECT_EQ(lazy->gameObject()->scene(), SceneManager::keptScene());
    // The duplicate's object goes away when the frame ends, and the first instance stays
    // registered.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(LazyPooling::Instant(), lazy);
}

// Uses a bare Engine because the fixture would place a pool. Instant returns null here and does
// not create one, so callers have to check the result.
TEST(LazyPoolingWithoutEngineScene, InstantIsNullWhenNoneWasPlaced) {
    Engine eng;
    EXPECT_EQ(LazyPooling::Instant(), nullptr);
}
