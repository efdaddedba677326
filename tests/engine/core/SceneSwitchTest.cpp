/*
 * Walks through switching between scenes: load one, add another on top from inside a frame, make
 * it active, and unload it through an awaited task. Two small JSON scenes, each with a Recorder,
 * are written to a content folder, and the shared journal shows which scene's hooks ran. The tests
 * step the engine between requests because loads made in a frame and unloads finish as frames
 * pass. They also follow which scene is active, since new objects are created in it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

namespace {

// The side-world switch the game makes: a town, a world loaded on top of it from inside a
// frame, made active, then unloaded by an awaited background unload.
class SceneSwitch : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        // "Tests.Recorder" is registered in LifecycleTest.cpp, so that file must be built into the
        // same test program.
        WriteContent("scenes/Town.json",
                     R"({"objects":[{"name":"TownRoot","components":[{"type":"Tests.Recorder","label":"town"}]}]})");
        WriteContent("scenes/World.json",
                     R"({"objects":[{"id":"w","name":"WorldRoot","components":[{"type":"Tests.Recorder","label":"world"}],
                        "children":[{"name":"Spot","position":[0,-1000,0]}]}]})");
    }
    void SetUp() override {
        ContentFolderTest::SetUp();
        Recorder::Journal().clear();
    }
    static bool Saw(const std::string& entry) {
        auto& j = Recorder::Journal();
        return std::find(j.begin(), j.end(), entry) != j.end();
    }
    // Gives the journal's size for a missing entry, so a less-than check with a missing left side
    // fails.
    static size_t IndexOf(const std::string& entry) {
        auto& j = Recorder::Journal();
        return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
    }
};

// Loads the world additively from an update, as an entrance volume does.
struct WorldOpener : Behaviour {
    bool opened = false;
    bool loadedInFrame = true;
    void Update() override {
        // Later frames must not load the world again.
        if (opened) return;
        opened = true;
        SceneManager::LoadScene("World", LoadSceneMode::Additive);
        // Looks the scene up right after asking for it, to record whether the load happened at
        // once or was put off.
        loadedInFrame = SceneManager::GetSceneByName("World") != nullptr;
    }
};

TEST_F(SceneSwitch, AnAdditiveLoadAndAnAwaitedUnloadKeepTheTownActiveAndItsObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("Town"));
    Step();
    Scene* town = SceneManager::GetSceneByName("Town");
    ASSERT_TRUE(town);
    auto* opener = GameObject::Create("Opener")->AddComponent<WorldOpener>();
    Recorder::Journal().clear();

    Step();  // the load is asked for inside this frame
    EXPECT_FALSE(opener->loadedInFrame) << "the switch waits for the frame's end";
    Scene* world = SceneManager::GetSceneByName("World");
    ASSERT_TRUE(world) << "loaded at the end of the frame";
    EXPECT_EQ(SceneManager::GetActiveScene(), town) << "an additive load leaves the active scene";
    EXPECT_TRUE(Saw("world.Awake"));
    // The scene arrived at the end of the frame, after the updates, so its Start waits for the
    // next one.
    EXPECT_FALSE(Saw("world.Start"));
    Step();
    ASSERT_TRUE(Saw("world.Start"));
    EXPECT_LT(IndexOf("world.Start"), IndexOf("world.Update")) << "the new scene starts before its first update";

    // Made active, new objects go to it; a reference into it reads empty once it is gone.
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("World")));
    GameObject* made = GameObject::Create("MadeInWorld");
    EXPECT_EQ(made->scene(), world);
    Ref<GameObject> spot(GameObject::Find("Spot"));
    ASSERT_TRUE(spot);

    std::vector<std::string> trace;
    // The list is passed as a parameter, not captured. The lambda object dies at the end of this
    // statement, and a capture read after the co_await would dangle, while the parameter is kept
    // in the coroutine's frame.
    auto flow = [](std::vector<std::string>& trace) -> Task<void> {
        co_await SceneManager::UnloadSceneAsync("World");
        trace.push_back(std::string("after unload, active ") + SceneManager::GetActiveScene()->name());
        GameObject* loaded = GameObject::Create("LoadedAfter");
        trace.push_back(std::string("created in ") + loaded->scene()->name());
    }(trace);
    // Cleared after the unload is asked for, so the OnDestroy found below must have come from the
    // steps that follow.
    Recorder::Journal().clear();
    Step(2);
    ASSERT_TRUE(flow.IsCompleted());
    EXPECT_TRUE(Saw("world.OnDestroy")) << "the unload runs the destroyed hooks";
    EXPECT_FALSE(Saw("town.OnDestroy"));
    // By the time the awaiting code resumes, the active scene has already fallen back to Town, so
    // what it creates lands there.
    EXPECT_EQ(trace, (std::vector<std::string>{"after unload, active Town", "created in Town"}));
    EXPECT_EQ(SceneManager::GetSceneByName("World"), nullptr);
    EXPECT_FALSE(spot) << "a reference into the unloaded scene reads empty";
    EXPECT_NE(SceneManager::GetActiveScene(), SceneManager::keptScene());
    EXPECT_TRUE(GameObject::Find("TownRoot"));
}

TEST_F(SceneSwitch, UnloadingTheActiveSceneNeverMakesTheKeptObjectsSceneActive) {
    ASSERT_TRUE(SceneManager::LoadScene("World"));
    // Puts an object in the kept scene, so that scene exists and could be picked by mistake.
    GameObject::DontDestroyOnLoad(GameObject::Create("Kept"));
    auto un = SceneManager::UnloadSceneAsync("World");
    Step();
    ASSERT_TRUE(un->isDone());
    Scene* active = SceneManager::GetActiveScene();
    ASSERT_TRUE(active);
    // No ordinary scene is left after the unload, yet there must be an active one, and it may not
    // be the kept scene, where new objects would outlive later scene changes.
    EXPECT_NE(active, SceneManager::keptScene());
    EXPECT_EQ(GameObject::Create("Later")->scene(), active);
}

}  // namespace
