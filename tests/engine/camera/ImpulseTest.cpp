/*
 * Fires impulses from a source and watches them shake the camera that the brain drives. The
 * fixture sets up camera, brain, virtual camera and source, then steps a frame so the rig is
 * running before the first impulse. The shake shows in the brain's transform but stays out of its
 * output state, and the shape function that scales it is also checked alone, without an engine.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ImpulseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->AddComponent<Camera>();
        brain_ = go->AddComponent<CameraBrain>();
        vcam_ = GameObject::Create("Gameplay")->AddComponent<VirtualCamera>();
        source_ = GameObject::Create("Shake Heavy")->AddComponent<ImpulseSource>();
        source_->SetShape(ImpulseShape::Bump);
        source_->SetDuration(0.5f);
        source_->SetStrength(2.f);
        Step();
    }
    float CamY() const { return brain_->transform()->position().y; }
    CameraBrain* brain_ = nullptr;
    VirtualCamera* vcam_ = nullptr;
    ImpulseSource* source_ = nullptr;
};

TEST_F(ImpulseTest, LiveCameraShakesByTheShapeAndComesToRest) {
    source_->GenerateImpulse();
    StepSeconds(0.25f);  // the top of the bump: the full strength along (0, -1, 0)
    EXPECT_NEAR(CamY(), -2.f, 0.05f);
    // 0.25 + 0.3 = 0.55 s is past the duration of 0.5 s, so the offset must be exactly zero and
    // the impulse no longer active. The history still keeps its entry, under the name of the
    // source's object.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(CamY(), 0.f);
    EXPECT_EQ(ImpulseManager::Current().activeCount(), 0u);
    ASSERT_EQ(ImpulseManager::Current().history().size(), 1u);
    EXPECT_EQ(ImpulseManager::Current().history()[0].source, "Shake Heavy");
}

TEST_F(ImpulseTest, ShakeDoesNotLeakIntoTheBlendedPose) {
    source_->GenerateImpulseWithForce(1.f);
    StepSeconds(0.25f);
    EXPECT_LT(CamY(), -0.5f);
    // The same frame shows the shake in the transform and none in the state, so the offset is
    // added on top of the pose and cannot pile up in it.
    EXPECT_FLOAT_EQ(brain_->outputState().position.y, 0.f);
}

TEST(ImpulseShapes, EveryShapeStartsAndEndsAtRest) {
    // Runs over the enum's own values, so a newly added shape is checked too.
    for (auto shape : EnumValues<ImpulseShape>()) {
        SCOPED_TRACE(EnumName(shape));
        EXPECT_FLOAT_EQ(ImpulseManager::ShapeValue(shape, 0.f), 0.f);
        EXPECT_FLOAT_EQ(ImpulseManager::ShapeValue(shape, 1.f), 0.f);
        // Times past the end must give zero as well, as a frame seldom lands exactly on 1.
        EXPECT_FLOAT_EQ(ImpulseManager::ShapeValue(shape, 1.5f), 0.f);
        float peak = 0.f;
        // Samples 0.01 to 0.99 by size, since a shape may swing below zero. A peak of at most 1
        // means the strength is the largest offset an impulse can reach.
        for (int i = 1; i < 100; ++i) peak = std::max(peak, std::fabs(ImpulseManager::ShapeValue(shape, i / 100.f)));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.f);
    }
}

}  // namespace
