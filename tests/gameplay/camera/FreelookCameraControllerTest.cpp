/*
 * Checks that dragging the pointer over one screen area orbits a free-look camera rig, and that
 * letting go stops it. The fixture builds a cat, a rig that follows it, a singleton that holds the
 * rig, and a controller on the area. The tests then feed pointer moves through the driver and read
 * the axis names and values on the rig, which show whether the area has hold of it.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/core/Transform.h"
#include "gameplay/camera/CameraSingleton.h"
#include "gameplay/camera/FreelookCameraController.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class FreelookCameraControllerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* cat = GameObject::Create("Cat");
        rig_ = GameObject::Create("FreeLook")->AddComponent<FreeLookCamera>();
        rig_->SetFollow(cat->transform());
        rig_->xAxis().inputAxisName = "";  // authored unbound: only drags on the area steer
        rig_->yAxis().inputAxisName = "";
        auto* cams = GameObject::Create("Main Camera")->AddComponent<CameraSingleton>();
        // Set before the Step below, because the controller takes its rig from the singleton when
        // it starts.
        cams->freeLookRig = rig_;
        area_ = MakeImage(root(), "CamControlArea", {480, 0}, {960, 1080});  // the right half
        ctrl_ = area_->gameObject()->AddComponent<FreelookCameraController>();
        ctrl_->imgCamControlArea = area_;
        Step();
    }
    FreeLookCamera* rig_ = nullptr;
    Image* area_ = nullptr;
    FreelookCameraController* ctrl_ = nullptr;
};

TEST_F(FreelookCameraControllerTest, TakesTheRigFromTheCameraSingletonAtStart) {
    EXPECT_EQ(ctrl_->camFreeLook.Get(), rig_);
    EXPECT_EQ(ctrl_->strMouseX, "Mouse X");
    EXPECT_EQ(ctrl_->strMouseY, "Mouse Y");
}

TEST_F(FreelookCameraControllerTest, DragOnTheAreaOrbitsAndReleaseStopsAtOnce) {
    float x0 = rig_->xAxis().Value;
    driver().PointerDownAt({1400, 500});
    driver().MoveTo({1450, 500});
    driver().MoveTo({1500, 520});
    EXPECT_EQ(rig_->xAxis().inputAxisName, "Mouse X");
    EXPECT_EQ(rig_->yAxis().inputAxisName, "Mouse Y");
    driver().MoveTo({1550, 540});
    EXPECT_GT(rig_->xAxis().Value, x0);
    float y = rig_->yAxis().Value;
    EXPECT_NE(y, 0.5f);

    driver().PointerUp();
    EXPECT_EQ(rig_->xAxis().inputAxisName, "");
    EXPECT_EQ(rig_->yAxis().inputAxisName, "");
    // Unbinding the names is not enough here; the input left by the last move must be zeroed as
    // well.
    EXPECT_FLOAT_EQ(rig_->xAxis().inputAxisValue, 0.f);
    EXPECT_FLOAT_EQ(rig_->yAxis().inputAxisValue, 0.f);
    Vector3 at = rig_->transform()->position();
    float x = rig_->xAxis().Value;
    driver().MoveTo({1700, 900});  // the pointer roams freely after the release
    Step(5);
    EXPECT_EQ(rig_->xAxis().Value, x);
    EXPECT_EQ(rig_->transform()->position(), at);
}

TEST_F(FreelookCameraControllerTest, DragOutsideTheAreaLeavesTheRigAlone) {
    float x0 = rig_->xAxis().Value;
    // The area begins at x = 960, so a drag from 300 to 600 stays outside it from press to
    // release.
    driver().Drag({300, 500}, {600, 500});
    EXPECT_EQ(rig_->xAxis().inputAxisName, "");
    EXPECT_EQ(rig_->xAxis().Value, x0);
}

}  // namespace
