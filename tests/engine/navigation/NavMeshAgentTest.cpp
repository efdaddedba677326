#include <gtest/gtest.h>

#include "tests/engine/navigation/NavigationFixture.h"

using namespace engine;
using navtest::NavTest;

namespace {

float Horizontal(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    d.y = 0.f;
    return d.magnitude();
}

}  // namespace

TEST_F(NavTest, AgentBindsToTheMeshUnderItWithinItsHeight) {
    auto* a = MakeAgent({3, 0.8f, 5});
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.25f);  // written at mesh height
    auto* high = MakeAgent({3, 5.f, 5}, "High");
    EXPECT_FALSE(high->isOnNavMesh());
    EXPECT_FALSE(high->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log().ContainsSubstring("NavMeshAgent 'High': no navigation mesh under"));
    auto* offset = MakeAgent({-3, 0, 5}, "Offset");
    offset->SetEnabled(false);
    offset->baseOffset = 0.5f;
    offset->SetEnabled(true);
    EXPECT_NEAR(offset->transform()->position().y, 0.5f, 0.25f);
}

TEST_F(NavTest, AgentCrossesTheRampAtItsSpeedAndRestsThere) {
    auto* a = MakeAgent({-2, 0, 0});
    a->speed = 3.5f;
    const Vector3 target{12, 3, 0};
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().x, 12.f, 0.1f);
    EXPECT_GT(a->remainingDistance(), 13.f);
    float fastest = 0.f, t = 0.f;
    Vector3 last = a->transform()->position();
    while (t < 10.f && Horizontal(a->transform()->position(), target) > 0.1f) {
        Step();
        t += 1.f / 60.f;
        Vector3 now = a->transform()->position();
        fastest = std::max(fastest, Horizontal(now, last) * 60.f);
        last = now;
    }
    // About 14.5 along the path at 3.5 per second, with the start and the slow-down.
    EXPECT_GT(t, 4.0f);
    EXPECT_LT(t, 6.5f);
    EXPECT_LE(fastest, 3.5f * 1.05f);
    EXPECT_NEAR(a->transform()->position().y, 3.f, 0.25f);
    // It faces the way it walked (+x).
    EXPECT_GT(a->transform()->forward().x, 0.9f);
    StepSeconds(1.f);
    Vector3 rest = a->transform()->position();
    EXPECT_LE(Horizontal(rest, target), NavMeshAgent::kMinStoppingDistance + 0.01f);
    StepSeconds(1.f);
    EXPECT_EQ(a->transform()->position(), rest);
    EXPECT_EQ(a->velocity(), Vector3::zero());
    EXPECT_FLOAT_EQ(a->remainingDistance(), 0.f);
}

TEST_F(NavTest, AgentRestsWithinItsStoppingDistance) {
    auto* a = MakeAgent({-10, 0, -5});
    a->stoppingDistance = 2.f;
    ASSERT_TRUE(a->SetDestination({0, 0, -5}));
    StepSeconds(6.f);
    float d = Horizontal(a->transform()->position(), {0, 0, -5});
    EXPECT_LE(d, 2.f);
    EXPECT_GT(d, 1.5f);
}

TEST_F(NavTest, DisabledAgentStandsAndTimeScaleZeroHoldsIt) {
    auto* a = MakeAgent({-10, 0, -5});
    ASSERT_TRUE(a->SetDestination({10, 0, -5}));
    StepSeconds(0.5f);
    Vector3 p = a->transform()->position();
    EXPECT_GT(p.x, -10.f);

    Time::SetTimeScale(0.f);
    StepSeconds(1.f);
    EXPECT_EQ(a->transform()->position(), p);
    Time::SetTimeScale(1.f);
    StepSeconds(0.5f);
    EXPECT_GT(a->transform()->position().x, p.x);

    p = a->transform()->position();
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
    StepSeconds(1.f);
    EXPECT_EQ(a->transform()->position(), p);
    // Enabled again it binds where it stands and waits for a destination.
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    StepSeconds(0.5f);
    EXPECT_LT(Horizontal(a->transform()->position(), p), 0.01f);
}

TEST_F(NavTest, AgentIsReboundWhereCodePutsIt) {
    auto* a = MakeAgent({-10, 0, -5});
    ASSERT_TRUE(a->SetDestination({10, 0, -5}));
    StepSeconds(0.5f);
    // Teleported onto the island: re-bound there, on the island's mesh.
    a->transform()->SetPosition({60, 0.3f, 2});
    Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(Horizontal(a->transform()->position(), {60, 0, 2}), 0.5f);
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.25f);
    ASSERT_TRUE(a->SetDestination({63, 0, 2}));
    WalkUntilNear(a, {63, 0, 2}, 3.f);
    EXPECT_LT(Horizontal(a->transform()->position(), {63, 0, 2}), 0.1f);
    // Teleported back within the town while walking: it walks on from there.
    ASSERT_TRUE(a->SetDestination({60, 0, -3}));
    a->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(Horizontal(a->transform()->position(), {0, 0, 0}), 0.2f);
}

TEST_F(NavTest, CrossingAgentsKeepApart) {
    auto* a = MakeAgent({-8, 0, -6}, "A");
    auto* b = MakeAgent({8, 0, -6}, "B");
    ASSERT_TRUE(a->SetDestination({8, 0, -6}));
    ASSERT_TRUE(b->SetDestination({-8, 0, -6}));
    float closest = 100.f;
    for (int i = 0; i < 60 * 8; ++i) {
        Step();
        closest = std::min(closest, Horizontal(a->transform()->position(), b->transform()->position()));
    }
    EXPECT_GT(closest, 0.8f);  // radii 0.5 each: they step aside instead of passing through
    EXPECT_LT(Horizontal(a->transform()->position(), {8, 0, -6}), 0.3f);
    EXPECT_LT(Horizontal(b->transform()->position(), {-8, 0, -6}), 0.3f);
}

TEST_F(NavTest, AgentOffItsGoneMeshStaysAndBindsAgainLater) {
    auto* a = MakeAgent({58, 0, 0});
    ASSERT_TRUE(a->SetDestination({63, 0, 3}));
    StepSeconds(0.3f);
    Vector3 p = a->transform()->position();
    Surface("IslandMesh")->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    StepSeconds(1.f);
    EXPECT_EQ(a->transform()->position(), p);
    EXPECT_FALSE(a->SetDestination({63, 0, 3}));
    // The mesh returns: the agent binds at its next SetDestination and walks.
    Surface("IslandMesh")->SetEnabled(true);
    EXPECT_FALSE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({63, 0, 3}));
    WalkUntilNear(a, {63, 0, 3}, 4.f);
    EXPECT_LT(Horizontal(a->transform()->position(), {63, 0, 3}), 0.1f);
}

TEST_F(NavTest, AnAreaAddedOverTheTownWinsAndItsLossLeavesTheAgentOff) {
    Obj("AreaMesh")->SetActive(true);
    EXPECT_EQ(NavMeshSystem::Current().servingCount(), 3);
    auto* a = MakeAgent({-10, 0, -10});
    ASSERT_TRUE(a->isOnNavMesh());
    // The agent was bound to the area, added last: removing the area takes it off.
    Object::Destroy(Obj("AreaMesh"));
    EXPECT_FALSE(a->isOnNavMesh());
    Step();
    EXPECT_FALSE(a->isOnNavMesh());
    // Its next SetDestination binds it to the town below.
    EXPECT_TRUE(a->SetDestination({-5, 0, -5}));
    EXPECT_TRUE(a->isOnNavMesh());
}

class NavLoadTest : public testing_support::EngineTest {};

TEST_F(NavLoadTest, AnAgentAuthoredBeforeItsSurfaceBindsInTheSameLoad) {
    auto roots = LoadSnippet(R"({ "objects": [
      { "name": "Walker", "position": [0, 0.5, 0], "components": [ { "type": "NavMeshAgent" } ] },
      { "name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
      { "name": "FloorMesh", "components": [ { "type": "NavMeshSurface", "center": [0, 1, 0], "size": [10, 4, 10] } ] }
    ] })");
    EXPECT_TRUE(roots.at(0)->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

// A pool activates a copy where it lies and places it afterwards: the agent, unbound where it
// was enabled, binds where code puts it, at the next query or navigation step.
TEST_F(NavTest, AnAgentEnabledOffEveryMeshBindsWhereItIsPlacedNext) {
    auto* a = MakeAgent({0, 0, 30}, "Pooled");
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->navMeshSurface(), nullptr);
    a->transform()->SetPosition({61, 0.5f, 1});
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(a->navMeshSurface(), Surface("IslandMesh"));

    auto* b = MakeAgent({0, 0, 30}, "Stepped");
    b->transform()->SetPosition({59, 0.5f, -1});
    Step();  // the navigation step binds it without a query
    EXPECT_EQ(b->navMeshSurface(), Surface("IslandMesh"));
    EXPECT_NEAR(b->transform()->position().y, 0.f, 0.25f);

    // Ten placed in the same call that turns a mesh on over the town's corner all take that mesh.
    Obj("AreaMesh")->SetActive(true);
    std::vector<NavMeshAgent*> ten;
    for (int i = 0; i < 10; ++i) {
        auto* c = MakeAgent({0, 0, 30}, "Cat");
        c->transform()->SetPosition({-4.f - i, 0.f, -6.f - i * 0.5f});
        ten.push_back(c);
    }
    for (auto* c : ten) EXPECT_EQ(c->navMeshSurface(), Surface("AreaMesh"));
    Step();
    for (auto* c : ten) EXPECT_EQ(c->navMeshSurface(), Surface("AreaMesh"));
}
