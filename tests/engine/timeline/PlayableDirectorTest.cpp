/*
 * Checks how a timeline director plays, ends and drives its bound objects inside a running test
 * engine. The fixture reads a one-second timeline and an animator controller from JSON, builds an
 * inactive scene around them and counts stopped events. A test adjusts the director or its
 * objects, activates the root or calls Play, steps time, and then looks at the objects, the event
 * count and the timeline system. Activation starts a play at once, so bindings and playOnAwake
 * have to be set before it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// 1 s: "Prop" active in [0.25, 0.75), "Cam" moved along x from 0 to 10, and three triggers on
// "Prop"'s animator at 0.1, 0.2 and 0.3 s.
const char* kTimeline = R"({
  "duration": 1.0,
  "tracks": [
    {"name": "Prop", "kind": "Activation", "ranges": [{"start": 0.25, "end": 0.75}]},
    {"name": "Cam", "kind": "Transform", "transforms": [
      {"property": "LocalPosition", "x": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}]},
    {"name": "Body", "kind": "Animator", "animatorKeys": [
      {"time": 0.3, "trigger": "c"}, {"time": 0.1, "trigger": "a"}, {"time": 0.2, "integer": "n", "value": 7}]}
  ]
})";

// Declares a parameter for each key of the "Body" track: "a" and "c", which that track sets as
// triggers, and the integer "n".
const char* kController = R"({
  "parameters": [{"name": "a"}, {"name": "c"}, {"name": "n", "type": "Int"}],
  "defaultState": "idle", "states": [{"name": "idle"}]
})";

class PlayableDirectorTest : public testing_support::EngineTest {
public:
    // Public because the table of end cases steps time through a PlayableDirectorTest reference,
    // and a derived test class cannot reach protected members through a reference to its base.
    void Advance(float seconds) { StepSeconds(seconds); }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // A fresh inactive "Scene" with its director and three bound children.
    void Build() {
        // Build can run several times in one test, so the count starts again here. Objects from
        // the earlier build are not destroyed; only the pointers move on to the new ones.
        stops_ = 0;
        auto* asset = DataAsset::CreateInstance<TimelineAsset>();
        asset->SetName("TestTimeline");
        ContentLoader::ReadFields(*asset, nlohmann::json::parse(kTimeline), "test timeline", "");
        // The assets are filled by hand, so OnEnable here and Resolve on the controller are called
        // by hand too, each after its fields have been read.
        asset->OnEnable();
        auto* controller = DataAsset::CreateInstance<AnimatorController>();
        ContentLoader::ReadFields(*controller, nlohmann::json::parse(kController), "test controller", "");
        controller->Resolve();

        root_ = GameObject::Create("Scene");
        // Inactive before the director is added, so that nothing plays until the test has finished
        // its own setup and activates the root.
        root_->SetActive(false);
        prop_ = GameObject::Create("Prop");
        prop_->transform()->SetParent(root_->transform(), false);
        cam_ = GameObject::Create("Cam");
        cam_->transform()->SetParent(root_->transform(), false);
        body_ = GameObject::Create("Body");
        body_->transform()->SetParent(root_->transform(), false);
        body_->AddComponent<Animator>()->controller = controller;
        director_ = root_->AddComponent<PlayableDirector>();
        director_->playableAsset = asset;
        // The keys are the track names in kTimeline; a track whose name is not found here gets
        // skipped.
        director_->bindings = {{"Prop", prop_}, {"Cam", cam_}, {"Body", body_}};
        director_->stopped.Add([this](PlayableDirector* d) {
            // director_ is the one from the latest Build, so an event from a director of an
            // earlier build would fail here.
            EXPECT_EQ(d, director_);
            ++stops_;
        });
    }
    float CamX() const { return cam_->transform()->localPosition().x; }

    GameObject* root_ = nullptr;
    GameObject* prop_ = nullptr;
    GameObject* cam_ = nullptr;
    GameObject* body_ = nullptr;
    PlayableDirector* director_ = nullptr;
    int stops_ = 0;
};

// Activating starts a play at 0 and deactivating ends it without an event. The second activation
// does not resume at 0.5 s: time and the camera are back at 0 before a frame has run, which shows
// that the first instant is applied inside the activation.
TEST_F(PlayableDirectorTest, PlaysWhenActivatedAndFromZeroAgainAfterADeactivation) {
    EXPECT_EQ(director_->state(), PlayState::Paused) << "nothing plays before its object is active";
    root_->SetActive(true);
    EXPECT_EQ(director_->state(), PlayState::Playing);
    EXPECT_EQ(TimelineSystem::Current().FirstPlaying(), director_);
    StepSeconds(0.5f);
    EXPECT_NEAR(director_->time(), 0.5, 1e-4);
    EXPECT_NEAR(CamX(), 5.f, 0.01f);

    root_->SetActive(false);
    EXPECT_EQ(director_->state(), PlayState::Paused);
    EXPECT_EQ(TimelineSystem::Current().FirstPlaying(), nullptr);
    root_->SetActive(true);
    EXPECT_EQ(director_->time(), 0.0) << "a new play starts over";
    EXPECT_NEAR(CamX(), 0.f, 1e-4);
    StepSeconds(0.2f);
    EXPECT_NEAR(director_->time(), 0.2, 1e-4);
    EXPECT_EQ(stops_, 0) << "a deactivation raises no stop";
}

// The flag is cleared before activation, since activation is the moment it is looked at. Half a
// second passes without a play, then an explicit Play starts one.
TEST_F(PlayableDirectorTest, WithoutPlayOnAwakeItWaitsForPlay) {
    director_->playOnAwake = false;
    root_->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_EQ(director_->state(), PlayState::Paused);
    director_->Play();
    EXPECT_EQ(director_->state(), PlayState::Playing);
}

// How a play ends: the event count, and whether it came inside the call that ended it.
struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the fixture,
    // director and root as arguments.
    void (*end)(PlayableDirectorTest&, PlayableDirector*, GameObject*);
    int stops;
};

// Reaching the duration and calling Stop raise the event once, and a second Stop adds none.
// Deactivating, disabling or destroying raise none. The first case steps to 0.3 + 1.2 = 1.5 s,
// well past the end at 1 s.
TEST_F(PlayableDirectorTest, EachWayOfEndingRaisesStoppedOnlyWhenItShould) {
    const EndCase cases[] = {
        {"at its duration", [](PlayableDirectorTest& t, PlayableDirector*, GameObject*) { t.Advance(1.2f); }, 1},
        {"Stop() inside the call", [](PlayableDirectorTest&, PlayableDirector* d, GameObject*) { d->Stop(); }, 1},
        {"Stop() twice", [](PlayableDirectorTest&, PlayableDirector* d, GameObject*) { d->Stop(); d->Stop(); }, 1},
        {"deactivation", [](PlayableDirectorTest&, PlayableDirector*, GameObject* root) { root->SetActive(false); }, 0},
        {"director disabled", [](PlayableDirectorTest&, PlayableDirector* d, GameObject*) { d->SetEnabled(false); }, 0},
        {"destruction", [](PlayableDirectorTest& t, PlayableDirector*, GameObject* root) { Object::Destroy(root); t.Advance(1.f / 60.f); }, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        root_->SetActive(true);
        StepSeconds(0.3f);
        c.end(*this, director_, root_);
        EXPECT_EQ(stops_, c.stops);
        // Longer than the whole timeline, so a play that had wrongly survived would reach its end
        // and raise another event. After the destruction case the checks use only the count and
        // the system, not director_ or root_.
        StepSeconds(1.5f);
        EXPECT_EQ(stops_, c.stops) << "nothing more later";
        EXPECT_EQ(TimelineSystem::Current().PlayingCount(), 0u);
    }
}

TEST_F(PlayableDirectorTest, TheEndAppliesTheLastInstantBeforeStopped) {
    // A value the track never produces, so the later check also proves that the handler ran.
    float xAtStop = -1.f;
    director_->stopped.Add([&](PlayableDirector*) { xAtStop = CamX(); });
    root_->SetActive(true);
    StepSeconds(0.9f);
    EXPECT_EQ(stops_, 0);
    // Ten frames of 1/60 s take the time from 0.9 to about 1.07 s, past the end. The camera must
    // still stand at exactly 10 when the handler reads it, not at the value of the frame before.
    Step(10);
    EXPECT_EQ(stops_, 1);
    EXPECT_FLOAT_EQ(xAtStop, 10.f);
    EXPECT_EQ(director_->state(), PlayState::Paused);
    // A stop handler may play it again: a fresh play from 0.
    director_->stopped.Add([](PlayableDirector* d) { d->Play(); });
    director_->Play();
    // The second play ends at 1 s and raises the second event; the handler starts a third play,
    // which is about 0.1 s in when the state is checked.
    StepSeconds(1.1f);
    EXPECT_EQ(stops_, 2);
    EXPECT_EQ(director_->state(), PlayState::Playing);
}

TEST_F(PlayableDirectorTest, TimeScaleZeroHoldsIt) {
    root_->SetActive(true);
    StepSeconds(0.4f);
    const double held = director_->time();
    Time::SetTimeScale(0.f);
    // Three seconds would end the play three times over at normal speed. With the scale at 0 the
    // time must not move at all, hence the exact comparison; afterwards 0.4 + 0.7 = 1.1 s reaches
    // the end.
    StepSeconds(3.f);
    EXPECT_EQ(director_->time(), held);
    EXPECT_EQ(stops_, 0);
    Time::SetTimeScale(1.f);
    StepSeconds(0.7f);
    EXPECT_EQ(stops_, 1);
}

TEST_F(PlayableDirectorTest, ActivationObjectsGetTheirStateBackWhenAPlayEnds) {
    // Inactive before: shown only inside its range, hidden again after.
    prop_->SetActive(false);
    root_->SetActive(true);
    EXPECT_FALSE(prop_->activeSelf()) << "outside its range at 0";
    StepSeconds(0.5f);
    EXPECT_TRUE(prop_->activeSelf());
    StepSeconds(0.4f);
    EXPECT_FALSE(prop_->activeSelf());
    StepSeconds(0.2f);
    EXPECT_EQ(stops_, 1);
    EXPECT_FALSE(prop_->activeSelf());

    // Active before: back on after a stop in the middle of the range, and after a deactivation.
    prop_->SetActive(true);
    // Play applies time 0 at once, and 0 lies before the range that starts at 0.25, so "Prop" goes
    // off without a frame.
    director_->Play();
    EXPECT_FALSE(prop_->activeSelf());
    StepSeconds(0.5f);
    director_->Stop();
    EXPECT_TRUE(prop_->activeSelf());
    // At 0.5 s the range itself had "Prop" on. This play is ended at 0, where the track has it
    // off, so being active afterwards can only come from the restored state.
    director_->Play();
    EXPECT_FALSE(prop_->activeSelf());
    director_->SetEnabled(false);
    EXPECT_TRUE(prop_->activeSelf());
}

// The JSON lists the keys as 0.3, 0.1, 0.2, yet "a" must be set before "c". The first short frame
// stays before 0.1 s; the long one then crosses all three keys together, two triggers and one
// integer.
TEST_F(PlayableDirectorTest, AFrameStepOverSeveralKeysSetsThemAllInTimeOrder) {
    auto& rec = AnimatorSystem::Current().StartRecording();
    root_->SetActive(true);
    Step();
    EXPECT_EQ(rec.Count(AnimatorRecordKind::TriggerSet), 0);
    eng().Step(0.32f);  // one frame over the three keys
    auto sets = rec.Of(AnimatorRecordKind::TriggerSet);
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "a");
    EXPECT_EQ(sets[1].name, "c");
    EXPECT_EQ(body_->GetComponent<Animator>()->GetInteger("n"), 7);
    StepSeconds(1.f);
    EXPECT_EQ(rec.Count(AnimatorRecordKind::TriggerSet), 2) << "each key once per play";
}

TEST_F(PlayableDirectorTest, ATrackWithoutABoundObjectIsSkippedWithAWarning) {
    // Replaces the fixture's bindings before activation, leaving "Prop" and "Body" unbound. The
    // camera track must still run.
    director_->bindings = {{"Cam", cam_}};
    root_->SetActive(true);
    EXPECT_TRUE(log().Contains("PlayableDirector 'Scene': track 'Prop' of 'TestTimeline' has no bound object; it is skipped"));
    StepSeconds(0.5f);
    EXPECT_NEAR(CamX(), 5.f, 0.01f);
}

TEST_F(PlayableDirectorTest, DirectorsStepAfterTheTweensAndBeforeTheAnimatorsAndTheLateUpdates) {
    std::vector<std::string> seen;
    root_->SetActive(true);
    Step();
    // Each hook notes its phase when it runs. Comparing the whole list after one Step proves the
    // order and also that no phase ran twice.
    eng().AddPhaseHook(FramePhase::Tweens, [&] { seen.push_back("tweens"); });
    eng().AddPhaseHook(FramePhase::Timeline, [&] { seen.push_back("timeline"); });
    eng().AddPhaseHook(FramePhase::Animation, [&] { seen.push_back("animation"); });
    eng().AddPhaseHook(FramePhase::Navigation, [&] { seen.push_back("navigation"); });
    eng().AddPhaseHook(FramePhase::Camera, [&] { seen.push_back("camera"); });
    Step();
    std::vector<std::string> timelineFirst{"tweens", "timeline", "animation", "navigation", "camera"};
    // The system's own hook runs first in its phase; the test's hooks show the order of phases.
    EXPECT_EQ(seen, timelineFirst);
}

}  // namespace
