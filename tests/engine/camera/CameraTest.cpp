/*
 * Projects world points to screen pixels and back, and picks the main camera, with every expected
 * value worked out by hand. The fixture builds one camera tagged MainCamera at the origin on a
 * 1000 by 500 screen. The tests then move it, resize the screen, disable it or add a second
 * camera, and read the result at once without stepping a frame.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The size must be in settings_ before the base SetUp brings up the engine. 1000 by 500
        // gives the aspect of 2 that the table below counts on.
        settings_.screenWidth = 1000;
        settings_.screenHeight = 500;
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam_ = go->AddComponent<Camera>();
        cam_->SetFieldOfView(90.f);  // tan(45°) = 1 keeps the numbers plain
    }
    Camera* cam_ = nullptr;
};

TEST_F(CameraTest, WorldToScreenPointMapsTheViewOntoThePixelsOfTheScreen) {
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    };
    // At depth 10 the view is 10 high each way and 20 wide each way (aspect 2).
    const Case cases[] = {
        {"centre", {0, 0, 10}, {500, 250, 10}},
        {"right edge", {20, 0, 10}, {1000, 250, 10}},
        {"bottom left", {-20, -10, 10}, {0, 0, 10}},
        {"top, nearer", {0, 5, 5}, {500, 500, 5}},
        {"behind", {0, 0, -4}, {500, 250, -4}},
    };
    // For "top, nearer" the view at depth 5 reaches 5 up, so y = 5 is the upper edge: 250 + 5/5 *
    // 250 = 500. A point behind the camera keeps its negative depth in z, which is how a caller
    // can tell it from one in front.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 s = cam_->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, FollowsItsPoseAndTheScreenSize) {
    cam_->transform()->SetPosition({5, 0, 0});
    cam_->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
    Vector3 s = cam_->WorldToScreenPoint({15, 0, 0});
    EXPECT_NEAR(s.x, 500.f, 1e-3f);
    EXPECT_NEAR(s.z, 10.f, 1e-4f);
    // The camera is not touched after this, so the projection has to pick up the new size by
    // itself: the centre moves to (100, 50).
    Screen::SetResolution(200, 100);
    s = cam_->WorldToScreenPoint({15, 0, 0});
    EXPECT_NEAR(s.x, 100.f, 1e-3f);
    EXPECT_NEAR(s.y, 50.f, 1e-3f);
}

TEST_F(CameraTest, ScreenToWorldPointAndRayInvertTheProjection) {
    cam_->transform()->SetPosition({1, 2, 3});
    cam_->transform()->SetRotation(Quaternion::Euler(10, 30, 0));
    Vector3 world(4, 1, 12);
    Vector3 s = cam_->WorldToScreenPoint(world);
    // s.z carries the depth, which fixes one point on the line through the pixel. The ray below
    // gets only x and y, so only its direction can be compared.
    Vector3 back = cam_->ScreenToWorldPoint(s);
    EXPECT_NEAR((back - world).magnitude(), 0.f, 1e-3f);
    Ray r = cam_->ScreenPointToRay({s.x, s.y});
    Vector3 toWorld = (world - Vector3(1, 2, 3)).normalized();
    EXPECT_NEAR((r.direction - toWorld).magnitude(), 0.f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam_);
    cam_->SetEnabled(false);
    // The second camera is enabled but still untagged, so it does not step in and the answer is
    // null. Tagging it later is enough for it to be found.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
}

}  // namespace
