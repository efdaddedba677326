/*
 * Plays each shipped cut scene in the loaded town and checks what it does to the cat, the door and
 * the sofa from start to end. SetUp loads the town once per test and subscribes to the global
 * OnCutsceneEnd, while Host makes a scene, calls OnInit and then subscribes to that scene's own
 * CutSceneEnd. Both listeners append a snapshot to one shared list, so the tests can compare the
 * order of the two events and the state at each. Tests that loop over several scenes reuse the
 * same town, so each run clears the records it checks and relies on the previous scene having
 * restored its props.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Resources.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "gameplay/cutscenes/CutSceneByTimeLine.h"
#include "gameplay/cutscenes/CutSceneSPManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Which props a scene changes while it plays. With None the door stays shown. SofaThenDoor hides
// the door and swaps the sofa for its cut-scene twin, and they come back after OnCutsceneEnd. Door
// hides just the door and brings it back before CutSceneEnd.
enum class Props { None, SofaThenDoor, Door };

struct SceneCase {
    const char* name;       // class and template
    const char* skipEvent;  // its analytics event
    Props props;
    bool teleports;  // to the current checkpoint at OnInit
};

// The name serves as the template's file name and is also compared with the component's type name.
// The content test expects one file more than there are rows here, so a new template needs a row
// too.
const SceneCase kScenes[] = {
    {"CutSceneClown", "Skip_Cut_Scene_Clown", Props::None, false},
    {"CutSceneCowAppear", "Skip_Cut_Scene_Cow", Props::None, false},
    {"CutSceneDogPolice", "Skip_Cut_Scene_Dog_Police", Props::None, false},
    {"CutSceneGuardDogAppear", "Skip_Cut_Scene_Dog", Props::SofaThenDoor, false},
    {"CutSceneHouseFire", "Skip_Cut_Scene_HouseFire", Props::Door, true},
    {"CutSceneLandlayAppear", "Skip_Cut_Scene_Landlady", Props::SofaThenDoor, false},
    {"CutSceneRestaurants", "Skip_Cut_Scene_Chef", Props::None, true},
    {"CutSceneZone2Destroyed", "Skip_Cut_Scene_Zone_2_Destroyed", Props::None, false},
    {"CutSceneZone3Destroyed", "Skip_Cut_Scene_Zone_3_Destroyed", Props::None, false},
    {"CutSceneZone4Destroyed", "Skip_Cut_Scene_Zone_4_Destroyed", Props::None, false},
};

// The exact log line an analytics event leaves. The tests search for it and count it, so its text
// must match the logger's format to the letter.
std::string SkipLine(const std::string& event) { return "[Pelmar3rdLib]==> LogEvent " + event + " <=="; }

// The town, and a host that does what the spawners and zones do: instantiate the template, call
// OnInit, listen to CutSceneEnd and destroy the scene when it ends.
class CutSceneTest : public testing_support::EngineTest {
protected:
    // What was true at one moment of the end.
    struct Moment {
        std::string what;
        // True when the cat and all its descendants are back on the "Player" layer, which means
        // the scene has undone its switch to "Camera Ignore".
        bool catOnPlayer = false;
        // Stays false while skipEvent_ is empty, whatever the log holds.
        bool skipLogged = false;
        bool doorShown = false;
        bool sofaShown = false;
        // The twin is SofaCutScene, the object shown in place of the sofa during some scenes.
        bool twinShown = false;
    };

    // The global listener is added once and serves every scene hosted in the test. It calls Now,
    // which reads props_ and cat_, so no cut scene may end before both are set below.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        GM* gm = GM::TryGetInstance();
        ASSERT_TRUE(gm && gm->action);
        gm->action->OnCutsceneEnd.Add([this] { moments_.push_back(Now("OnCutsceneEnd")); });
        props_ = CutSceneSPManager::TryGetInstance();
        ASSERT_TRUE(props_ && props_->Door && props_->Sofa && props_->SofaCutScene);
        cat_ = LevelManager::TryGetInstance()->Player();
        ASSERT_TRUE(cat_);
    }

    // Called from inside the two end events, so it sees the world exactly as another listener
    // would at that moment, before any later step of the ending has run.
    Moment Now(const std::string& what) {
        Moment m{what};
        m.catOnPlayer = AllOnLayer(cat_->gameObject(), "Player");
        m.skipLogged = !skipEvent_.empty() && log().Contains(SkipLine(skipEvent_));
        // One test clears the door, so a null door reads as not shown. The sofa and its twin get
        // no such check because SetUp requires them and no test removes them.
        m.doorShown = props_->Door ? props_->Door->gameObject()->activeSelf() : false;
        m.sofaShown = props_->Sofa->activeSelf();
        m.twinShown = props_->SofaCutScene->activeSelf();
        return m;
    }

    // Walks the whole hierarchy, so a single child left on another layer makes the result false.
    // Once something is off the layer, the && stops further descent.
    static bool AllOnLayer(GameObject* root, const char* layer) {
        const int wanted = LayerMask::NameToLayer(layer);
        bool all = root->layer() == wanted;
        for (size_t i = 0; i < root->transform()->childCount(); ++i)
            all = all && AllOnLayer(root->transform()->GetChild(i)->gameObject(), layer);
        return all;
    }

    // The same walk as AllOnLayer, but it goes on past a mismatch and gathers the names, so a
    // failure can say which objects are wrong.
    static void OffLayer(GameObject* root, const char* layer, std::vector<std::string>& off) {
        if (root->layer() != LayerMask::NameToLayer(layer)) off.push_back(root->name());
        for (size_t i = 0; i < root->transform()->childCount(); ++i)
            OffLayer(root->transform()->GetChild(i)->gameObject(), layer, off);
    }

    // The subscription comes after OnInit, as with the real hosts, so a scene that raised
    // CutSceneEnd inside OnInit would go unheard. Returns null, with a failure recorded, when the
    // template has no CutScene.
    CutScene* Host(GameObject* tmpl) {
        GameObject* go = GameObject::Instantiate(tmpl);
        CutScene* scene = go->GetComponent<CutScene>();
        EXPECT_TRUE(scene) << tmpl->name();
        if (!scene) return nullptr;
        scene->OnInit();
        // The listener may run when the object is already gone, so it holds a Ref it can test
        // instead of a bare pointer.
        Ref<GameObject> self(go);
        scene->CutSceneEnd.Add([this, self] {
            // The snapshot is taken before the destroy request, so the destruction cannot affect
            // what it records.
            moments_.push_back(Now("CutSceneEnd"));
            ++ends_;
            if (self) Object::Destroy(self.Get());
        });
        return scene;
    }
    CutScene* Host(const std::string& name) {
        // Drops the event of the scene before. A test that wants skipLogged filled in must
        // therefore set skipEvent_ after this call.
        skipEvent_.clear();
        auto* tmpl = Resources::Load<GameObject>("CutScenes/" + name);
        EXPECT_TRUE(tmpl) << name;
        return tmpl ? Host(tmpl) : nullptr;
    }

    // The event names alone, in the order they were raised, for comparing with an expected list.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const Moment& m : moments_) out.push_back(m.what);
        return out;
    }

    CutSceneSPManager* props_ = nullptr;
    Player* cat_ = nullptr;
    // CutSceneEnd and OnCutsceneEnd share this list. In a full run, index 0 is the scene's own end
    // and index 1 the global one.
    std::vector<Moment> moments_;
    std::string skipEvent_;
    // Counts CutSceneEnd alone, so a second end of the same scene shows up as 2.
    int ends_ = 0;
};

// Ten scenes, each played out and then skipped, make twenty runs in one town. A prop that one run
// failed to restore would also upset the starting checks of the next.
TEST_F(CutSceneTest, EveryTemplateEndsAfterItsTimelineOrAtOnceWhenSkipped) {
    for (const SceneCase& c : kScenes) {
        for (bool skip : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (skip ? " skipped" : " played out"));
            moments_.clear();
            ends_ = 0;
            // The skip line is counted, not just looked for, so lines from earlier runs must go.
            log().Clear();
            CutScene* scene = Host(c.name);
            ASSERT_TRUE(scene);
            skipEvent_ = c.skipEvent;
            // Turns empty once the object is destroyed, which is how the end of the loop proves
            // that the host's destroy took effect.
            Ref<GameObject> sceneObject(scene->gameObject());
            auto* timeline = dynamic_cast<CutSceneByTimeLine*>(scene);
            ASSERT_TRUE(timeline && timeline->_playableDirector);
            PlayableDirector* director = timeline->_playableDirector.Get();
            EXPECT_EQ(director->state(), PlayState::Playing) << "it plays by itself when made";
            // Read now because the director goes away with the scene when it ends.
            const float duration = static_cast<float>(director->duration());
            // The main camera's mask leaves this layer out, so the cat is out of its view while
            // the scene plays.
            EXPECT_TRUE(AllOnLayer(cat_->gameObject(), "Camera Ignore"));

            if (c.props == Props::SofaThenDoor) {
                EXPECT_FALSE(props_->Door->gameObject()->activeSelf());
                EXPECT_TRUE(props_->SofaCutScene->activeSelf());
                EXPECT_FALSE(props_->Sofa->activeSelf());
            } else if (c.props == Props::Door) {
                EXPECT_FALSE(props_->Door->gameObject()->activeSelf());
                EXPECT_TRUE(props_->Sofa->activeSelf());
            } else {
                EXPECT_TRUE(props_->Door->gameObject()->activeSelf());
            }

            if (skip) {
                // Half a second is well inside the shortest timeline allowed, 3 s, so the skip
                // interrupts a scene that is still playing.
                StepSeconds(0.5f);
                UITestDriver ui(eng());
                ASSERT_TRUE(timeline->skipBtn);
                // The click must report the button itself, so a click that lands on some other
                // element fails here.
                EXPECT_EQ(ui.Click(timeline->skipBtn->gameObject()), timeline->skipBtn->gameObject());
                EXPECT_EQ(ends_, 1) << "a skip ends it at once";
                EXPECT_EQ(log().Count(SkipLine(c.skipEvent)), 1);
            } else {
                // The two waits bracket the end. A 4 s timeline is checked at 3.9 s, when nothing
                // may have ended, and at 4.1 s, when it must have.
                StepSeconds(duration - 0.1f);
                EXPECT_EQ(ends_, 0) << "still playing just before its timeline's end";
                StepSeconds(0.2f);
                EXPECT_EQ(ends_, 1);
                EXPECT_EQ(log().Count(SkipLine(c.skipEvent)), 0);
            }
            // The same end both ways, in this order.
            ASSERT_EQ(Order(), (std::vector<std::string>{"CutSceneEnd", "OnCutsceneEnd"}));
            for (const Moment& m : moments_) {
                EXPECT_TRUE(m.catOnPlayer) << m.what;
                EXPECT_EQ(m.skipLogged, skip) << "the skip's event comes before the end: " << m.what;
            }
            if (c.props == Props::SofaThenDoor) {
                // Restored after the base end, so after OnCutsceneEnd.
                EXPECT_FALSE(moments_[1].doorShown);
                EXPECT_TRUE(moments_[1].twinShown);
            }
            // Index 0 is the CutSceneEnd snapshot. This is where the house fire differs from the
            // sofa scenes, whose door is still hidden even at index 1.
            if (c.props == Props::Door) {
                EXPECT_TRUE(moments_[0].doorShown) << "the house fire's door is back before CutSceneEnd";
            }
            // No step has run since the end, so the props must be restored within the same call or
            // frame that ended the scene.
            EXPECT_TRUE(props_->Door->gameObject()->activeSelf());
            EXPECT_TRUE(props_->Sofa->activeSelf());
            EXPECT_FALSE(props_->SofaCutScene->activeSelf());
            Step(3);
            EXPECT_FALSE(sceneObject) << "the host destroyed it";
            EXPECT_EQ(ends_, 1) << "one end only";
            EXPECT_TRUE(cat_->gameObject()->activeSelf());
        }
    }
}

// The cat is moved 3 units from where it stood after loading, which the test takes as its
// checkpoint. A scene that teleports must bring it back there, and the others must leave it where
// it is.
TEST_F(CutSceneTest, TheHouseFireAndTheRestaurantBringTheCatToItsCheckpointWhenTheyStart) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        Transform* cat = cat_->transform();
        const Vector3 start = cat->position();
        cat->SetPosition(start + Vector3(3.f, 0.f, 0.f));
        CutScene* scene = Host(c.name);
        ASSERT_TRUE(scene);
        // Checked right after OnInit, before any step. Three steps later the cat must be shown
        // again in both cases.
        EXPECT_EQ(cat_->gameObject()->activeSelf(), !c.teleports) << "hidden for the teleport";
        Step(3);
        EXPECT_TRUE(cat_->gameObject()->activeSelf());
        const float moved = Vector3::Distance(cat->position(), start);
        if (c.teleports) EXPECT_LT(moved, 0.5f);
        else EXPECT_NEAR(moved, 3.f, 0.5f);
        scene->SkipBtn();
        Step();
        // Each case measures from the position it finds. Without this reset the four scenes before
        // the house fire would leave the cat about 12 units away, and its return to the checkpoint
        // would look like a large move.
        cat->SetPosition(start);
        Step(2);
    }
}

TEST_F(CutSceneTest, WithoutADoorTheDoorStepsAreSkippedAndTheSceneStillEnds) {
    for (const char* name : {"CutSceneGuardDogAppear", "CutSceneLandlayAppear", "CutSceneHouseFire"}) {
        SCOPED_TRACE(name);
        // The scenes read the door from the shared manager, so clearing it here affects each one
        // hosted afterwards.
        props_->Door = nullptr;
        moments_.clear();
        ends_ = 0;
        log().Clear();
        CutScene* scene = Host(name);
        ASSERT_TRUE(scene);
        EXPECT_TRUE(log().Contains("CutSceneSPManager 'CutSceneSPManager': no Door; the door step is skipped"));
        // Longer than the 5 s the content test allows a timeline, so each scene has time to end by
        // itself.
        StepSeconds(6.f);
        EXPECT_EQ(Order(), (std::vector<std::string>{"CutSceneEnd", "OnCutsceneEnd"}));
        EXPECT_TRUE(moments_.at(0).catOnPlayer);
        EXPECT_TRUE(props_->Sofa->activeSelf()) << "the sofa steps still run";
        EXPECT_FALSE(props_->SofaCutScene->activeSelf());
    }
}

// A scene with nothing to play ends on the next frame, after its host has subscribed.
TEST_F(CutSceneTest, ASceneWithoutATimelineEndsOnTheNextFrameAndItsHostHearsIt) {
    // Each case pairs a broken scene with the message it must log. The name in the message carries
    // "(Clone)" because the scene under test is an instance of the loaded object.
    struct Case {
        const char* name;
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"no timeline player",
         R"({"objects": [{"id": "s", "name": "Broken", "active": false, "components": [{"type": "CutSceneClown"}]}]})",
         "CutSceneByTimeLine 'Broken(Clone)': no timeline player; the scene ends on the next frame"},
        {"a player without a timeline",
         R"({"objects": [{"id": "s", "name": "Broken", "active": false,
              "components": [{"type": "PlayableDirector"}, {"type": "CutSceneClown", "_playableDirector": "#s"}]}]})",
         "CutSceneByTimeLine 'Broken(Clone)': its timeline player has no timeline; the scene ends on the next frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moments_.clear();
        ends_ = 0;
        // The log is not cleared between cases. The two messages differ, so the first cannot
        // satisfy the check for the second.
        GameObject* tmpl = LoadOne(c.json);
        ASSERT_TRUE(tmpl);
        GameObject* go = GameObject::Instantiate(tmpl);
        // The template is authored inactive, so the instance is switched on before OnInit, as a
        // scene in use would be.
        go->SetActive(true);
        auto* scene = go->GetComponent<CutScene>();
        scene->OnInit();
        EXPECT_TRUE(log().Contains(c.error));
        EXPECT_TRUE(AllOnLayer(cat_->gameObject(), "Camera Ignore"));
        // Host is not used here, since it would not activate the instance, but the order is the
        // same: OnInit first, then the subscription. An end raised at once would be missed, hence
        // the one-frame delay.
        scene->CutSceneEnd.Add([this, go] {
            moments_.push_back(Now("CutSceneEnd"));
            ++ends_;
            Object::Destroy(go);
        });
        EXPECT_EQ(ends_, 0) << "not inside OnInit";
        Step();
        EXPECT_EQ(ends_, 1);
        EXPECT_EQ(Order(), (std::vector<std::string>{"CutSceneEnd", "OnCutsceneEnd"}));
        EXPECT_TRUE(moments_.at(0).catOnPlayer);
        Step(3);
        EXPECT_EQ(ends_, 1);
        // This template was built by the test itself, so the test removes it along with the
        // instance.
        Object::Destroy(tmpl);
    }
}

TEST_F(CutSceneTest, DestroyingASceneTakesItsSkipListenerOffTheButton) {
    CutScene* scene = Host("CutSceneClown");
    ASSERT_TRUE(scene && scene->skipBtn);
    // A button of the town that the scene listens to, so it outlives the scene.
    auto* button = FindObjectOfType<ButtonBase>(true);
    ASSERT_TRUE(button);
    // The town's button may already have listeners, so the test compares against this count and
    // not against zero.
    const size_t before = button->onClick.ListenerCount();
    scene->skipBtn = button;
    // Awake is called by hand so that the scene adds its listener to the button just assigned.
    scene->Awake();
    EXPECT_EQ(button->onClick.ListenerCount(), before + 1);
    // Ends the scene, and the host's listener asks for its destruction. The step lets that happen
    // before the count is read again.
    scene->SkipBtn();
    Step();
    EXPECT_EQ(button->onClick.ListenerCount(), before) << "removed from the event list itself";
}

TEST_F(CutSceneTest, TheContentHasTenTemplatesEachWithItsClassATimelineACameraAndASkipButton) {
    size_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(CAT_CONTENT_DIR) / "resources/CutScenes"))
        files += f.path().extension() == ".json";
    EXPECT_EQ(files, std::size(kScenes) + 1) << "the ten and their base";
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        auto* tmpl = Resources::Load<GameObject>(std::string("CutScenes/") + c.name);
        ASSERT_TRUE(tmpl);
        // Examined on the template without making an instance, so nothing is played and the props
        // are left alone.
        auto* scene = dynamic_cast<CutSceneByTimeLine*>(tmpl->GetComponent<CutScene>());
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->GetType().shortName, c.name);
        ASSERT_TRUE(scene->_playableDirector);
        ASSERT_TRUE(scene->_playableDirector->playableAsset);
        // Other tests lean on these bounds: a skip at 0.5 s must fall inside the timeline, and a 6
        // s wait must outlast it.
        EXPECT_GE(scene->_playableDirector->duration(), 3.0);
        EXPECT_LE(scene->_playableDirector->duration(), 5.0);
        EXPECT_TRUE(scene->skipBtn);
        auto* camera = tmpl->GetComponentInChildren<VirtualCamera>(true);
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->priority(), 50);
    }
}

// The two halves of hiding the cat: it starts wholly on a layer the main camera draws, and the
// layer the scenes move it to is one that camera does not.
TEST_F(CutSceneTest, TheCatIsAuthoredOnPlayerAndTheMainCameraLeavesOutCameraIgnore) {
    std::vector<std::string> off;
    OffLayer(cat_->gameObject(), "Player", off);
    EXPECT_TRUE(off.empty()) << ::testing::PrintToString(off);
    Camera* main = Camera::main();
    ASSERT_TRUE(main);
    // A culling mask has one bit per layer, so layer 5, for example, would be tested with 1 << 5,
    // which is 32.
    EXPECT_EQ(main->cullingMask() & (1 << LayerMask::NameToLayer("Camera Ignore")), 0);
    EXPECT_NE(main->cullingMask() & (1 << LayerMask::NameToLayer("Player")), 0);
}

}  // namespace
