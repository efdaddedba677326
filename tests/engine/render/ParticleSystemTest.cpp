/*
 * Steps particle systems through exact frames and counts what is alive. The systems come from JSON
 * and stay stopped until Play, after which a frame of 1/60 s both moves the clock and emits. Most
 * of the timing depends on the first frame after Play emitting at time zero with age zero, so the
 * flight time is one step less than the steps made. Further tests cover stopping, restarting,
 * inactive objects and the look-up of systems on an object and its children.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
protected:
    // A system with no steady rate: only what the test authors is emitted.
    ParticleSystem* Burst(const std::string& extra) {
        // The extra text is pasted after the last field, so it must start with a comma. It may
        // repeat a field given here, such as startLifetime; the later value wins, and tests with a
        // lifetime of 10 rely on that.
        GameObject* go = LoadOne(R"({"objects": [{"name": "Fx", "position": [1, 2, 3], "components": [
            {"type": "ParticleSystem", "rateOverTime": 0, "startLifetime": 0.5, "startSpeed": 4,
             "startSize": 0.3, "startColor": [1, 0.5, 0, 1])" + extra + "}]}]}");
        return go->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountAtItsTimeAndEachParticleLivesItsLifetime) {
    ParticleSystem* ps = Burst(R"(, "bursts": [{"time": 0, "count": 12}, {"time": 0.25, "count": 5}])");
    EXPECT_EQ(ps->particleCount(), 0) << "copies start stopped";
    ps->Play();
    Step();
    ASSERT_EQ(ps->particleCount(), 12);
    for (const Particle& p : ps->particles()) {
        EXPECT_FLOAT_EQ(p.size, 0.3f);
        EXPECT_EQ(p.color, (Color{1, 0.5f, 0, 1}));
        // The direction varies within the cone but the speed does not, so the length of the
        // velocity is compared with startSpeed.
        EXPECT_NEAR(p.velocity.magnitude(), 4.f, 1e-4f);
        EXPECT_GT(p.velocity.z, 0.f) << "along the forward, within the cone";
        EXPECT_LT(p.age, 1e-6f);
    }
    Step(15);  // 0.25 s: the second burst
    EXPECT_EQ(ps->particleCount(), 17);
    // 15 + 14 steps after the emitting one make 29 / 60 = 0.4833 s, just under the lifetime of 0.5
    // s.
    Step(14);  // the first burst is 0.4833 s old
    EXPECT_EQ(ps->particleCount(), 17);
    Step();    // 0.5 s
    EXPECT_EQ(ps->particleCount(), 5) << "the first burst's lifetime is over";
    // The second burst was emitted at 0.25 s, so at 0.75 s it reaches its lifetime too. The system
    // still plays, since having no particles does not end it.
    Step(15);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    // 0.75 + 0.3 = 1.05 s, past the duration of 1 s that applies as the JSON gives none.
    StepSeconds(0.3f);
    EXPECT_FALSE(ps->isPlaying()) << "a non-looping system of 1 s has stopped";
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, ParticlesMoveWithTheirSpeedAndGravityInScaledTime) {
    // A zero cone angle sends the particle straight along z, which makes its path predictable.
    ParticleSystem* ps = Burst(R"(, "shapeAngle": 0, "gravityModifier": 1, "startLifetime": 5,
        "bursts": [{"time": 0, "count": 1}])");
    ps->Play();
    // This step emits the particle at age zero; the six that follow are its 0.1 s of flight, hence
    // 4 * 0.1 = 0.4 along z.
    Step();
    Step(6);  // 0.1 s of flight
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 1.f, 1e-4f);
    EXPECT_NEAR(p.position.z, 3.f + 0.4f, 1e-3f);
    EXPECT_LT(p.position.y, 2.f) << "falling";
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.1f, 1e-3f);
    Time::SetTimeScale(0.f);
    // Held by value, so the comparison is with the place at the moment of the pause.
    const Vector3 held = p.position;
    Step(10);
    EXPECT_EQ(ps->particles()[0].position, held) << "a paused game holds them";
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycleAndTheRateEmitsSteadily) {
    ParticleSystem* ps = Burst(R"(, "loop": true, "duration": 0.5, "startLifetime": 10,
        "bursts": [{"time": 0.1, "count": 3, "cycles": 2, "interval": 0.1}])");
    ps->Play();
    // Bursts fall at 0.1 and 0.2 s of each 0.5 s cycle, so at 0.1, 0.2, 0.6 and 0.7 s: four times
    // 3 is 12. The next would come at 1.1 s, safely after 1.01 s.
    StepSeconds(1.01f);
    EXPECT_EQ(ps->particleCount(), 12) << "two cycles of two bursts of 3";
    ps->Stop();
    StepSeconds(1.f);
    EXPECT_EQ(ps->particleCount(), 12) << "a stopped system emits no more; its particles live on";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);

    ParticleSystem* steady = Burst(R"(, "rateOverTime": 20, "startLifetime": 10, "duration": 2)");
    steady->Play();
    StepSeconds(1.f);
    // A rate of 20 over one second; the tolerance of one allows for where the frame boundaries
    // fall.
    EXPECT_NEAR(steady->particleCount(), 20, 1);
    steady->maxParticles = 25;
    // Another second would bring the total to about 40, and with a lifetime of 10 s none has died,
    // so the limit alone holds it at 25.
    StepSeconds(1.f);
    EXPECT_EQ(steady->particleCount(), 25) << "never more than maxParticles";
}

TEST_F(ParticleSystemTest, RestartClearsAndEmitsAgainAndAnInactiveObjectIsNotSimulated) {
    ParticleSystem* ps = Burst(R"(, "startLifetime": 10, "bursts": [{"time": 0, "count": 4}])");
    ps->Play();
    Step(3);
    ASSERT_EQ(ps->particleCount(), 4);
    // The lifetime of 10 s keeps the old particles from expiring, so without the clearing there
    // would be 8.
    ps->Restart();
    Step();
    EXPECT_EQ(ps->particleCount(), 4) << "the old ones cleared, the burst again";
    const float age = ps->particles()[0].age;
    ps->gameObject()->SetActive(false);
    Step(10);
    EXPECT_FLOAT_EQ(ps->particles()[0].age, age);
}

TEST_F(ParticleSystemTest, TheLookUpFindsTheObjectsSystemsAndThoseOfItsActiveDirectChildren) {
    GameObject* root = LoadOne(R"({"objects": [{"name": "Effect", "components": [{"type": "ParticleSystem"}],
        "children": [
          {"name": "A", "components": [{"type": "ParticleSystem"}],
           "children": [{"name": "Deep", "components": [{"type": "ParticleSystem"}]}]},
          {"name": "Off", "active": false, "components": [{"type": "ParticleSystem"}]},
          {"name": "B", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystem"}]}]}]})");
    std::vector<std::string> names;
    for (ParticleSystem* ps : ParticleSystem::OnObjectAndActiveChildren(root)) names.push_back(ps->gameObject()->name());
    // The object's own system comes first, then those of its children in order. "B" appears twice
    // for its two systems, "Deep" is left out as a grandchild and "Off" as inactive.
    EXPECT_EQ(names, (std::vector<std::string>{"Effect", "A", "B", "B"}));
    EXPECT_TRUE(ParticleSystem::OnObjectAndActiveChildren(nullptr).empty());
}

}  // namespace
