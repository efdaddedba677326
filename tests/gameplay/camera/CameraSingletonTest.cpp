/*
 * Checks how CameraSingleton hands the view between a free-look rig and three fixed cameras, and
 * how it zooms, aims, moves the rig and passes blend settings on. The fixture puts the camera, its
 * brain and the singleton on one object, with the rig at priority 100 and the fixed cameras at 10,
 * 11 and 12. Tests call the singleton, step whole frames, and read the brain, the cameras or the
 * log. The zoom checks count frames exactly, so they depend on the fixture's frame time.
 */
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "gameplay/camera/CameraSingleton.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraSingletonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which starts the engine with these settings. As a power of
        // two, 1/64 has an exact binary form, so 32 steps add up to exactly 0.5.
        settings_.fixedFrameTime = 1.f / 64.f;  // sums of frame times stay exact
        EngineTest::SetUp();
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        brain_ = cam->AddComponent<CameraBrain>();
        // With a cut there is no blend to wait for, and the brain's choice can be checked after a
        // single step.
        brain_->defaultBlend() = {CameraBlendStyle::Cut, 0.f};
        cams_ = cam->AddComponent<CameraSingleton>();
        cat_ = GameObject::Create("Cat");
        rig_ = GameObject::Create("FreeLook")->AddComponent<FreeLookCamera>();
        rig_->SetFollow(cat_->transform());
        rig_->SetPriority(100);
        cams_->freeLookRig = rig_;
        for (int i = 0; i < 3; ++i) {
            auto* v = GameObject::Create("Cam" + std::to_string(i))->AddComponent<VirtualCamera>();
            v->SetPriority(10 + i);
            cams_->virtualCameras.emplace_back(v);
        }
        Step();
    }
    VirtualCamera* Cam(int i) { return cams_->virtualCameras[static_cast<size_t>(i)].Get(); }
    std::vector<bool> Enabled() {
        std::vector<bool> out;
        for (auto& c : cams_->virtualCameras) out.push_back(c->enabled());
        return out;
    }

    CameraBrain* brain_ = nullptr;
    CameraSingleton* cams_ = nullptr;
    GameObject* cat_ = nullptr;
    FreeLookCamera* rig_ = nullptr;
};

TEST_F(CameraSingletonTest, FreeLookPriorityHandsTheViewToTheHighestEnabledCamera) {
    EXPECT_EQ(brain_->activeVirtualCamera(), rig_);
    // The rig drops to priority 0, below the lowest fixed camera at 10, so the view falls to the
    // highest of them, Cam(2) at 12.
    cams_->RemoveFreeLookCamera();
    Step();
    EXPECT_EQ(rig_->priority(), 0);
    EXPECT_EQ(brain_->activeVirtualCamera(), Cam(2));  // the highest of the fixed cameras
    // Cam(0) has the lowest priority of the three and gets the view only because the switch
    // disables the other two.
    cams_->SwitchToCamera(Cam(0));
    Step();
    EXPECT_EQ(brain_->activeVirtualCamera(), Cam(0));
    cams_->SetCameraFreeLook();
    Step();
    EXPECT_EQ(rig_->priority(), 100);
    EXPECT_EQ(brain_->activeVirtualCamera(), rig_);
}

TEST_F(CameraSingletonTest, SwitchToCameraByIndexChecksTheRange) {
    struct Case {
        int index;
        std::vector<bool> enabled;
        const char* warning;
    };
    // The cases run in order on the same cameras. An index out of range must leave the previous
    // choice alone, so -1 and 3 still expect the flags that the first case set.
    const Case cases[] = {
        {1, {false, true, false}, nullptr},
        {-1, {false, true, false}, "Camera index out of range: -1"},
        {3, {false, true, false}, "Camera index out of range: 3"},
        {0, {true, false, false}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Cleared for each case, so a warning from the one before cannot satisfy or spoil the
        // check.
        log().Clear();
        cams_->SwitchToCamera(c.index);
        EXPECT_EQ(Enabled(), c.enabled);
        if (c.warning) EXPECT_TRUE(log().Contains(c.warning));
        else EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0);
    }
}

TEST_F(CameraSingletonTest, IndexedCallsWarnLikeSwitchToCameraOutOfRange) {
    struct Case {
        const char* name;
        void (*call)(CameraSingleton&, Transform*);
    };
    const Case cases[] = {
        {"SwitchLookUpCamera", [](CameraSingleton& s, Transform* t) { s.SwitchLookUpCamera(5, t); }},
        {"ZoomCamera", [](CameraSingleton& s, Transform*) { s.ZoomCamera(5, 30.f, 1.f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        c.call(*cams_, cat_->transform());
        EXPECT_TRUE(log().Contains("Camera index out of range: 5"));
        // A call with index 5 must not fall back to some other camera: none of the three gains a
        // target, and each keeps its field of view of 60.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Cam(i)->lookAt(), nullptr);
            EXPECT_FLOAT_EQ(Cam(i)->lens().fieldOfView, 60.f);
        }
    }
    cams_->SwitchLookUpCamera(2, cat_->transform());
    EXPECT_EQ(Cam(2)->lookAt(), cat_->transform());
}

TEST_F(CameraSingletonTest, ZoomReachesItsTargetExactlyAndEndsTheFrameAfter) {
    cams_->ZoomCamera(1, 40.f, 0.5f);  // the first step runs at once with the last frame's time
    // A reference into the live lens, so each read shows the current value and the test can write
    // over it.
    float& fov = Cam(1)->lens().fieldOfView;
    // The field of view goes from 60 to 40 in 0.5 s. After 16 steps 0.25 s have passed, half the
    // time, which gives 50.
    Step(15);  // 16 steps of 1/64 s: a quarter of a second
    EXPECT_FLOAT_EQ(fov, 50.f);
    Step(15);
    // 31 steps make about 0.484 s, so the value is near 40.6 and the target is not reached yet.
    EXPECT_GT(fov, 40.f);
    Step(1);  // 0.5 s elapsed
    EXPECT_EQ(fov, 40.f);
    fov = 41.f;  // shows whether the routine still runs
    Step(1);
    EXPECT_EQ(fov, 40.f);  // the last step sets the target and ends
    fov = 41.f;
    Step(3);
    // The value written by the test survives three frames, so the routine has ended and no longer
    // sets the lens.
    EXPECT_EQ(fov, 41.f);
}

TEST_F(CameraSingletonTest, ZoomWithoutDurationSetsTheTargetAtOnce) {
    // Zero and negative durations leave no time to interpolate over, so the target must be set
    // within the call, without a step.
    for (float d : {0.f, -1.f}) {
        SCOPED_TRACE(d);
        Cam(0)->lens().fieldOfView = 60.f;
        cams_->ZoomCamera(0, 35.f, d);
        EXPECT_FLOAT_EQ(Cam(0)->lens().fieldOfView, 35.f);
    }
}

TEST_F(CameraSingletonTest, AdjustFovChecksItsInputsThenAimsAndInterpolates) {
    cams_->StartCoroutine(cams_->AdjustFOV(nullptr, 30.f, 1.f));
    EXPECT_TRUE(log().Contains("AdjustFOV: the virtual camera is missing."));
    // A duration of 0 is refused here with a message and the lens stays at 60, unlike ZoomCamera,
    // which jumps to its target.
    cams_->StartCoroutine(cams_->AdjustFOV(Cam(0), 30.f, 0.f));
    EXPECT_TRUE(log().Contains("Duration must be greater than 0."));
    EXPECT_FLOAT_EQ(Cam(0)->lens().fieldOfView, 60.f);

    cams_->StartCoroutine(cams_->AdjustFOV(Cam(0), 45.f, 0.25f));
    EXPECT_EQ(Cam(0)->trackedObjectOffset(), Vector3(0, 0.5f, 0));
    // Together with the step taken at the start this makes 8 of 16 steps, so 60 has gone half the
    // way to 45, which is 52.5.
    Step(7);  // half way
    EXPECT_FLOAT_EQ(Cam(0)->lens().fieldOfView, 52.5f);
    // Runs past the end of the 0.25 s; the exact comparison then shows that the routine finishes
    // on the target itself and does not overshoot.
    Step(10);
    EXPECT_EQ(Cam(0)->lens().fieldOfView, 45.f);
    EXPECT_TRUE(log().Contains("Adjust FOV to: 45"));
}

TEST_F(CameraSingletonTest, RepositioningHidesTheRigAcrossTwoEndsOfFrame) {
    cams_->SetPositionFreeLookCamera({5, 0, 5});
    GameObject* go = rig_->gameObject();
    EXPECT_FALSE(go->activeSelf());
    // Read between the call and the first step: the rig is hidden at once but moved later. The
    // first step moves it while it is still hidden, and the second shows it again.
    Vector3 before = go->transform()->position();
    Step();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->position(), Vector3(5, 0, 5));
    EXPECT_NE(before, Vector3(5, 0, 5));
    Step();
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(CameraSingletonTest, SetTransformCopiesTheTargetsLocalPose) {
    cams_->SetTransform(nullptr);
    EXPECT_TRUE(log().Contains("Target transform is null."));
    auto* parent = GameObject::Create("Rig Parent");
    // The parent's offset separates the two poses: the mark's world position is (101, 2, 3) and
    // its local one (1, 2, 3). The singleton has no parent, so finding it at (1, 2, 3) proves that
    // the local pose was copied.
    parent->transform()->SetPosition({100, 0, 0});
    auto* mark = GameObject::Create("Mark");
    mark->transform()->SetParent(parent->transform(), false);
    mark->transform()->SetLocalPosition({1, 2, 3});
    mark->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    cams_->SetTransform(mark->transform());
    EXPECT_EQ(cams_->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(cams_->transform()->eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(CameraSingletonTest, BlendSettingsGoToTheBrainOnTheSameObject) {
    auto* settings = DataAsset::CreateInstance<CameraBlenderSettings>();
    cams_->SetCameraBleanderSettings(settings);
    EXPECT_EQ(brain_->customBlends(), settings);
    // The singleton also keeps the brain it found in blendController.
    EXPECT_EQ(cams_->blendController.Get(), brain_);

    auto* lone = GameObject::Create("Lone");
    auto* other = lone->AddComponent<CameraSingleton>();  // a duplicate: its object goes at the end of the frame
    other->SetCameraBleanderSettings(settings);
    EXPECT_TRUE(log().Contains("CameraSingleton: no camera brain on 'Lone' to take the blends"));
}

}  // namespace
