/*
 * A brain on the main camera picks one of several virtual cameras and moves the real camera to it,
 * by a cut or by a blend over time. The tests change priorities, enabled flags and targets, step
 * the engine, and read the pose and field of view that result. Changes show after a step, so each
 * test steps before it checks. The blend curves are tested alone, without an engine.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraBrainTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam_ = go->AddComponent<Camera>();
        brain_ = go->AddComponent<CameraBrain>();
        // A linear blend of one second keeps the expected values simple: after n frames of 1/60 s
        // the blend stands at n / 60.
        brain_->defaultBlend() = {CameraBlendStyle::Linear, 1.f};
        // Records just the camera that becomes live, so a test can check that each switch was
        // announced once and in order.
        brain_->onCameraActivated.Connect([this](VirtualCamera* to, VirtualCamera*) { activations_.push_back(to); });
    }
    // The camera is enabled as it is added, so the order of calls decides ties in priority.
    VirtualCamera* Vcam(const char* name, int priority, Vector3 pos, float fov = 60.f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        v->lens().fieldOfView = fov;
        return v;
    }
    Vector3 CamPos() const { return cam_->transform()->position(); }

    Camera* cam_ = nullptr;
    CameraBrain* brain_ = nullptr;
    std::vector<VirtualCamera*> activations_;
};

TEST_F(CameraBrainTest, TheEnabledCameraOfHighestPriorityIsLive) {
    struct Case {
        const char* name;
        int a, b, c;
        bool bEnabled;
        const char* live;
    };
    const Case cases[] = {
        {"highest wins", 10, 30, 20, true, "B"},
        {"disabled never wins", 10, 30, 20, false, "C"},
        {"ties go to the latest enabled", 20, 10, 20, true, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = Vcam("A", c.a, {});
        auto* b = Vcam("B", c.b, {});
        auto* cc = Vcam("C", c.c, {});
        b->SetEnabled(c.bEnabled);
        Step();
        ASSERT_NE(brain_->activeVirtualCamera(), nullptr);
        EXPECT_EQ(brain_->activeVirtualCamera()->gameObject()->name(), c.live);
        // Destroyed at once, so that this row's cameras cannot compete in the next.
        for (auto* v : {a, b, cc}) GameObject::DestroyImmediate(v->gameObject());
    }
}

TEST_F(CameraBrainTest, FirstCameraCutsAndAPriorityChangeBlendsByTheDefault) {
    auto* a = Vcam("A", 10, {0, 0, 0}, 60.f);
    auto* b = Vcam("B", 5, {10, 0, 0}, 40.f);
    Step();
    EXPECT_EQ(brain_->activeVirtualCamera(), a);
    EXPECT_FALSE(brain_->isBlending());
    EXPECT_NEAR(CamPos().x, 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(cam_->fieldOfView(), 60.f);

    b->SetPriority(100);
    Step();  // B goes live; the blend starts where A left the camera
    // The incoming camera counts as active from the first frame of the blend, while the picture is
    // still at the old pose.
    EXPECT_EQ(brain_->activeVirtualCamera(), b);
    EXPECT_TRUE(brain_->isBlending());
    EXPECT_NEAR(CamPos().x, 0.f, 1e-5f);
    // Thirty frames are half a second, so the pose is halfway: x = 5 between 0 and 10, field of
    // view 50 between 60 and 40.
    Step(30);
    EXPECT_NEAR(CamPos().x, 5.f, 1e-3f);
    EXPECT_NEAR(cam_->fieldOfView(), 50.f, 1e-3f);
    // 61 frames after the start, one more than the second needs, so that rounding cannot leave the
    // blend unfinished.
    Step(31);
    EXPECT_FALSE(brain_->isBlending());
    EXPECT_FLOAT_EQ(CamPos().x, 10.f);
    EXPECT_FLOAT_EQ(cam_->fieldOfView(), 40.f);
    EXPECT_EQ(activations_, (std::vector<VirtualCamera*>{a, b}));
}

TEST_F(CameraBrainTest, CustomBlendsOverrideTheDefaultByPairThenByAnyCamera) {
    auto* settings = DataAsset::CreateInstance<CameraBlenderSettings>();
    const char* any = CameraBlenderSettings::kAnyCamera;
    // The names are matched against the virtual cameras' object names. Pairs are directed: A to B
    // is a cut, but B to A falls back to the default.
    settings->customBlends = {
        {"A", "B", {CameraBlendStyle::Cut, 0.f}},
        {any, "C", {CameraBlendStyle::Linear, 0.5f}},
    };
    brain_->SetCustomBlends(settings);
    auto* a = Vcam("A", 10, {});
    auto* b = Vcam("B", 5, {});
    auto* c = Vcam("C", 5, {});
    struct Case {
        const char* name;
        VirtualCamera *from, *to;
        CameraBlendStyle style;
        float time;
    };
    const Case cases[] = {
        {"exact pair", a, b, CameraBlendStyle::Cut, 0.f},
        {"any to C", b, c, CameraBlendStyle::Linear, 0.5f},
        {"no match: default", b, a, CameraBlendStyle::Linear, 1.f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto def = brain_->BlendFor(k.from, k.to);
        EXPECT_EQ(def.style, k.style);
        EXPECT_FLOAT_EQ(def.time, k.time);
    }
    // The first step makes A live. Raising B then runs a real switch from A to B, showing that the
    // brain uses the rule just looked up.
    Step();
    b->SetPriority(50);
    Step();
    EXPECT_EQ(brain_->activeVirtualCamera(), b);
    EXPECT_FALSE(brain_->isBlending());  // the authored cut
}

TEST_F(CameraBrainTest, WithoutALiveCameraTheCameraKeepsItsPose) {
    auto* a = Vcam("A", 10, {3, 0, 0});
    Step();
    a->SetEnabled(false);
    // With no candidate left the brain leaves the real camera where it was, at x = 3.
    Step();
    EXPECT_EQ(brain_->activeVirtualCamera(), nullptr);
    EXPECT_FLOAT_EQ(CamPos().x, 3.f);
    // Moved while disabled, so the return can be told apart: a blend would still show x near 3, a
    // cut shows 7 at once.
    a->transform()->SetPosition({7, 0, 0});
    a->SetEnabled(true);
    Step();
    EXPECT_FALSE(brain_->isBlending());  // back from nothing is a cut
    EXPECT_FLOAT_EQ(CamPos().x, 7.f);
}

TEST_F(CameraBrainTest, FollowAndLookAtPlaceTheVirtualCamera) {
    auto* target = GameObject::Create("Cat");
    target->transform()->SetPosition({0, 0, 10});
    auto* v = Vcam("Chase", 10, {});
    v->SetFollow(target->transform());
    v->SetFollowOffset({0, 0, -5});
    v->SetLookAt(target->transform());
    v->SetTrackedObjectOffset({0, 5, 0});
    Step();
    // The follow offset is added to the target's position: z = 10 - 5 = 5.
    EXPECT_EQ(CamPos(), Vector3(0, 0, 5));
    // The aim point is the target plus its offset, (0, 5, 10). Seen from (0, 0, 5) the direction
    // is (0, 5, 5), which normalises to the square root of one half on both axes.
    Vector3 f = cam_->transform()->forward();
    EXPECT_NEAR(f.y, std::sqrt(0.5f), 1e-4f);  // aiming 5 up over 5 ahead
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
}

TEST(CameraBlendDefinition, EasesStartAtZeroAndEndAtOne) {
    // Goes through the enumeration itself, so a newly added style is tested without changing this
    // test.
    for (auto style : EnumValues<CameraBlendStyle>()) {
        SCOPED_TRACE(EnumName(style));
        CameraBlendDefinition d{style, 1.f};
        if (style == CameraBlendStyle::Cut) {
            EXPECT_TRUE(d.IsCut());
            // A cut has no curve to sample, so being recognised as a cut is what is checked for
            // it.
            continue;
        }
        EXPECT_FLOAT_EQ(d.Evaluate(0.f), 0.f);
        EXPECT_FLOAT_EQ(d.Evaluate(1.f), 1.f);
        // Past its end the curve holds at 1, so a late frame cannot overshoot the target pose.
        EXPECT_FLOAT_EQ(d.Evaluate(2.f), 1.f);
        EXPECT_GT(d.Evaluate(0.5f), 0.f);
        EXPECT_LT(d.Evaluate(0.5f), 1.f);
    }
}

}  // namespace
