/*
 * Tests calls that a behaviour schedules by method name, either once after a delay or repeatedly
 * at a period. The methods under test append a label with the current frame to a list. Tests
 * schedule a call, advance frames with Step or StepSeconds, and compare that list, which shows
 * what ran, how often and on which frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/InvokeScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Screen : public Behaviour {
public:
    std::vector<std::string> calls;
    void Record(const std::string& what) { calls.push_back(what + "@" + std::to_string(Time::frameCount())); }
    virtual void CloseDirectly() { Record("base-close"); }
    void Refresh() {
        Record("refresh");
        // The size already includes the call just recorded, so with stopAfter at 2 the second call
        // cancels the repetition from inside itself. Zero turns this off. Earlier records count
        // too, so clear the list before setting a limit.
        if (stopAfter && static_cast<int>(calls.size()) >= stopAfter) CancelInvoke("Refresh");
    }
    void Explode() { throw std::runtime_error("kaboom"); }
    void Takes(int) {}
    int stopAfter = 0;
};

class Shop : public Screen {
public:
    void CloseDirectly() override { Record("shop-close"); }
};

ENGINE_REGISTER_TYPE(Screen, Behaviour, "Tests.Async.Screen");
ENGINE_REGISTER_TYPE(Shop, Screen, "Tests.Async.Shop");
// Registered on Screen only: a lookup on a Shop has to find this base entry and then dispatch
// virtually for the override to run.
ENGINE_REGISTER_METHOD(Screen, CloseDirectly);
ENGINE_REGISTER_METHOD(Screen, Refresh);
ENGINE_REGISTER_METHOD(Screen, Explode);
ENGINE_REGISTER_METHOD(Screen, Takes);

class Invokes : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go_ = GameObject::Create("UIShop");
        shop_ = go_->AddComponent<Shop>();
    }
    GameObject* go_ = nullptr;
    Shop* shop_ = nullptr;
};

TEST_F(Invokes, ADelayedCallReachesTheOverrideAndSurvivesDeactivation) {
    shop_->Invoke("CloseDirectly", 0.f);
    go_->SetActive(false);
    EXPECT_TRUE(shop_->calls.empty());  // never inline
    EXPECT_TRUE(shop_->IsInvoking("CloseDirectly"));
    Step();
    EXPECT_EQ(shop_->calls, (std::vector<std::string>{"shop-close@1"}));
    EXPECT_FALSE(shop_->IsInvoking());
}

TEST_F(Invokes, DelaysCountScaledTime) {
    struct Case {
        float delay;
        float scale;
        int frames;  // -1: not called within 200 frames
    };
    // 0.5 s at normal speed takes 30 frames, so a frame is 1/60 s. At half speed each frame adds
    // half as much and the count doubles to 60. At scale 0 the delay never elapses and the loop
    // runs to its limit.
    for (Case c : {Case{0.5f, 1.f, 30}, Case{0.5f, 0.5f, 60}, Case{0.1f, 0.f, -1}}) {
        SCOPED_TRACE(c.delay);
        Time::SetTimeScale(c.scale);
        shop_->calls.clear();
        shop_->CancelInvoke();
        shop_->Invoke("CloseDirectly", c.delay);
        int frames = 0;
        while (shop_->calls.empty() && frames < 200) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames < 0 ? 200 : c.frames);
    }
}

TEST_F(Invokes, CancelledOnDestroyAndByName) {
    shop_->Invoke("CloseDirectly", 0.1f);
    shop_->Invoke("Refresh", 0.1f);
    shop_->CancelInvoke("Refresh");
    EXPECT_TRUE(shop_->IsInvoking());
    EXPECT_FALSE(shop_->IsInvoking("Refresh"));
    Step(10);
    EXPECT_EQ(shop_->calls, (std::vector<std::string>{"shop-close@6"}));

    shop_->Invoke("CloseDirectly", 0.1f);
    Object::Destroy(shop_);
    Step(10);
    EXPECT_EQ(eng().Module<InvokeScheduler>().pendingCount(), 0u);
}

TEST_F(Invokes, RepeatingCallsKeepTheirPeriodUntilCancelled) {
    shop_->InvokeRepeating("Refresh", 0.f, 0.1f);
    StepSeconds(0.35f);
    // Due times count from the start, not from the previous run: 0.1, 0.2 and 0.3 s fall on frames
    // 6, 12 and 18. Counting from the first run on frame 1 would give 7, 13 and 19.
    EXPECT_EQ(shop_->calls, (std::vector<std::string>{"refresh@1", "refresh@6", "refresh@12", "refresh@18"}));
    shop_->CancelInvoke();
    Step(20);
    EXPECT_EQ(shop_->calls.size(), 4u);

    // Cancelling itself from inside the call.
    shop_->calls.clear();
    shop_->stopAfter = 2;
    shop_->InvokeRepeating("Refresh", 0.05f, 0.05f);
    Step(30);
    EXPECT_EQ(shop_->calls.size(), 2u);
    EXPECT_FALSE(shop_->IsInvoking("Refresh"));

    shop_->InvokeRepeating("Refresh", 0.f, 0.f);
    EXPECT_FALSE(shop_->IsInvoking());
    EXPECT_TRUE(log().ContainsSubstring("Invoke repeat rate has to be larger than 0.00001"));
}

TEST_F(Invokes, UnknownMethodsAndThrowingCallsAreLogged) {
    shop_->Invoke("Missing", 0.f);
    shop_->Invoke("Takes", 0.f);
    EXPECT_TRUE(log().Contains("Trying to Invoke method: Shop.Missing couldn't be called."));
    EXPECT_TRUE(log().Contains("Trying to Invoke method: Shop.Takes couldn't be called."));
    EXPECT_FALSE(shop_->IsInvoking());

    shop_->Invoke("Explode", 0.f);
    // Due in the same frame as the throwing call, so its record shows that one exception does not
    // keep other due calls from running.
    shop_->Invoke("CloseDirectly", 0.f);
    Step();
    EXPECT_TRUE(log().Contains("Explode of Shop on 'UIShop' threw: kaboom"));
    EXPECT_EQ(shop_->calls, (std::vector<std::string>{"shop-close@1"}));
}

}  // namespace
