/*
 * Drives an orbiting camera rig that follows and looks at one object, and checks where it ends up.
 * Two axes place the rig on its orbit: the horizontal one is an angle in degrees, the vertical one
 * runs up to 1 at the top ring. Tests set an axis value, an input value or the pointer, step
 * frames and then read the axis or the pose.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class FreeLookCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cat_ = GameObject::Create("Cat");
        rig_ = GameObject::Create("FreeLook")->AddComponent<FreeLookCamera>();
        rig_->SetFollow(cat_->transform());
        rig_->SetLookAt(cat_->transform());
        rig_->xAxis().maxSpeed = 60.f;  // one unit of input turns 1 degree a frame at 1/60 s
        // The step that follows takes in this pointer position, so later moves are measured from
        // (100, 100).
        input().SetPointerPosition({100, 100});
        Step();
    }
    GameObject* cat_ = nullptr;
    FreeLookCamera* rig_ = nullptr;
};

TEST_F(FreeLookCameraTest, OrbitsTheTargetOnItsMiddleRingAtRest) {
    EXPECT_EQ(rig_->transform()->position(), Vector3(0, 2.5f, -3));
    rig_->xAxis().Value = 90.f;
    rig_->yAxis().Value = 1.f;
    cat_->transform()->SetPosition({1, 0, 0});
    Step();
    // On the top ring the radius is 1.75 and the height 4.5. Turning by 90 degrees carries the rig
    // from behind the cat (-z) to its -x side, and the cat stands at x = 1, hence 1 - 1.75.
    EXPECT_EQ(rig_->transform()->position(), Vector3(1 - 1.75f, 4.5f, 0));
    Vector3 f = rig_->transform()->forward();
    EXPECT_GT(f.x, 0.f);  // faces the cat
}

TEST_F(FreeLookCameraTest, NamedAxesFollowThePointerAndStopWithIt) {
    float x0 = rig_->xAxis().Value;
    input().SetPointerPosition({110, 100});  // 10 px right: "Mouse X" reads 1
    Step();
    EXPECT_FLOAT_EQ(rig_->xAxis().inputAxisValue, 1.f);
    EXPECT_NEAR(rig_->xAxis().Value, x0 + 1.f, 1e-4f);
    Step(5);  // the pointer rests: no drift
    EXPECT_NEAR(rig_->xAxis().Value, x0 + 1.f, 1e-4f);
}

TEST_F(FreeLookCameraTest, UnboundAxisKeepsTheValueItWasGivenUntilZeroed) {
    rig_->xAxis().inputAxisName = "";
    rig_->xAxis().inputAxisValue = 2.f;
    input().SetPointerPosition({500, 500});  // ignored while unbound
    Step(3);
    // An input of 2 turns 2 degrees a frame, so three frames make 6.
    EXPECT_NEAR(rig_->xAxis().Value, 6.f, 1e-4f);
    rig_->xAxis().inputAxisValue = 0.f;
    Vector3 at = rig_->transform()->position();
    Step(3);
    // Compared exactly: once the input is zero, no leftover speed may move the rig.
    EXPECT_EQ(rig_->transform()->position(), at);
}

TEST_F(FreeLookCameraTest, HorizontalAxisWrapsAndVerticalAxisClamps) {
    rig_->xAxis().inputAxisName = "";
    rig_->yAxis().inputAxisName = "";
    rig_->xAxis().Value = 179.f;
    rig_->xAxis().inputAxisValue = 3.f;
    rig_->yAxis().inputAxisValue = 60.f;  // 2 a frame at the default speed
    Step();
    // 179 + 3 = 182 passes the half turn and comes back as 182 - 360 = -178. The vertical axis has
    // no such wrap and stops at 1.
    EXPECT_NEAR(rig_->xAxis().Value, -178.f, 1e-3f);
    EXPECT_FLOAT_EQ(rig_->yAxis().Value, 1.f);
}

}  // namespace
