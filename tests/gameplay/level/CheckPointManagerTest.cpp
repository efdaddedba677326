/*
 * Checks how the checkpoint manager chooses, stores and restores a spot. The state lies in four
 * places: the current and previous slots, the Have_a_CheckPoint flag in Prefs and checkpoint.json.
 * Loading reads the file when the flag is set; without the flag, or when reading fails, the range
 * holding the stored level supplies a default, which is saved. SetCurrentCheckPoint moves the old
 * current spot into the previous slot and writes the file if its second argument is true.
 * Level-ups arrive through an event channel, and the Halloween tests add a hub whose mode decides
 * which slot a level-up changes.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "gameplay/level/CheckPointManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The exact file text for spot A, compared as a string: no spaces, and whole numbers written with
// a decimal, as in 1.0. The position must match that of object A in the snippet below.
constexpr const char* kA = R"({"position":{"x":1.0,"y":0.0,"z":2.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})";
constexpr const char* kB = R"({"position":{"x":10.0,"y":0.0,"z":-5.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})";

// A manager with the ranges 1-3 (spot A) and 4-99 (spot B), listening to the level-up event.
class CheckPointManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the manager is created, so that it comes up with level 1 already stored.
        SetLevel(1);
        LoadSnippet(R"({"objects": [
          { "id": "cpm", "name": "CheckPointManager",
            "components": [ { "type": "CheckPointManager", "OnLevelUp": "@Events/OnLevelUpEvent",
              "checkPointFollowLevels": [ { "levelStart": 1, "levelEnd": 3, "checkPoint": "#a" },
                                          { "levelStart": 4, "levelEnd": 99, "checkPoint": "#b" } ] } ],
            "children": [ { "id": "a", "name": "A", "position": [1, 0, 2] },
                          { "id": "b", "name": "B", "position": [10, 0, -5] } ] } ] })");
        cpm_ = CheckPointManager::TryGetInstance();
        ASSERT_TRUE(cpm_);
        a_ = GameObject::Find("A")->transform();
        b_ = GameObject::Find("B")->transform();
        levelUp_ = Resources::Load<IntEventChannelSO>("Events/OnLevelUpEvent");
        // Messages from loading the snippet are dropped, because several tests count log lines.
        log().Clear();
    }
    // The default range is chosen by this level, so a test sets it before asking for a default.
    void SetLevel(int level) {
        UserData* d = UserData::Ins();
        d->SetIntData(UserData::Key_Level, d->level, level);
    }
    std::filesystem::path File() const { return dataDir() / "checkpoint.json"; }
    // Returns nullopt when the file can't be opened and an empty string when it is there without
    // content. Binary mode keeps the bytes as written, so the text can be compared exactly.
    std::optional<std::string> FileText() const {
        std::ifstream in(File(), std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager reads it. Earlier content is replaced.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    // The hub with its gameplay mode, for the Halloween cases.
    GM_GameplayMode* Mode() {
        // The snippet has no hub, so this one is built by hand and its action and gameplayMode
        // fields are filled here. Tests that don't call Mode() run without it.
        GameObject* hub = GameObject::Create("GM");
        GM* gm = hub->AddComponent<GM>();
        gm->action = hub->AddComponent<GM_Action>();
        gm->gameplayMode = hub->AddComponent<GM_GameplayMode>();
        return gm->gameplayMode.Get();
    }

    // Borrowed pointers: the manager and the two spots belong to the loaded scene, and the channel
    // to Resources.
    CheckPointManager* cpm_ = nullptr;
    Transform* a_ = nullptr;
    Transform* b_ = nullptr;
    IntEventChannelSO* levelUp_ = nullptr;
};

TEST_F(CheckPointManagerTest, ThePathIsSetWhenTheManagerIsCreated) {
    EXPECT_EQ(std::filesystem::path(cpm_->CheckpointFilePath()), File());
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), nullptr) << "unset until the first load";
}

TEST_F(CheckPointManagerTest, StartUpChoosesTheStoredPoseOrTheDefaultOfTheLevelRange) {
    struct Case {
        const char* name;
        // Whether Have_a_CheckPoint is set before the load.
        bool marker;
        // File content before the load; nullopt means no file, which differs from the empty string
        // of the empty file case.
        std::optional<std::string> file;
        std::string log;          // a line that must appear (a prefix for failures)
        bool loaded;              // the stored pose on a new "LoadedCheckPoint"
        Vector3 position;
        // Unchanged after a successful load, and kA wherever the default was saved over it.
        std::optional<std::string> fileAfter;
    };
    const std::string path = File().string();
    // The w of 2.0 is deliberate: the quaternion has length 2 and becomes the identity once it is
    // divided by that length.
    const std::string valid = R"({"position":{"x":-4.5,"y":1.0,"z":7.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":2.0}})";
    // In the first two cases the flag is unset, so even a valid file is ignored and overwritten.
    // From the third on the flag is set and the file is read. Each unreadable form must log its
    // own reason and still end at spot A, since the level is 1. The value 1e39 is valid JSON but
    // lies beyond the largest float, about 3.4e38, so it is refused instead of turning into
    // infinity.
    const std::vector<Case> cases = {
        {"first start", false, std::nullopt, "Using checkpoint for level range 1-3", false, {1, 0, 2}, kA},
        {"first start over an old file", false, valid, "Using checkpoint for level range 1-3", false, {1, 0, 2}, kA},
        {"valid file", true, valid, "Checkpoint loaded from: " + path, true, {-4.5f, 1, 7}, valid},
        {"missing file", true, std::nullopt, "Failed to load checkpoint: file not found: " + path, false, {1, 0, 2}, kA},
        {"broken JSON", true, R"({"position":{"x":1,)", "Failed to load checkpoint: broken", false, {1, 0, 2}, kA},
        {"empty file", true, "", "Failed to load checkpoint: empty", false, {1, 0, 2}, kA},
        {"NaN", true, R"({"position":{"x":NaN,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
         "Failed to load checkpoint: broken", false, {1, 0, 2}, kA},
        {"no position", true, R"({"rotation":{"x":0,"y":0,"z":0,"w":1}})",
         "Failed to load checkpoint: position: missing in " + path, false, {1, 0, 2}, kA},
        {"no rotation", true, R"({"position":{"x":1,"y":0,"z":0}})",
         "Failed to load checkpoint: rotation: missing in " + path, false, {1, 0, 2}, kA},
        {"no w", true, R"({"position":{"x":1,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0}})",
         "Failed to load checkpoint: rotation.w", false, {1, 0, 2}, kA},
        {"zero quaternion", true, R"({"position":{"x":1,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":0}})",
         "Failed to load checkpoint: rotation: zero-length quaternion in " + path, false, {1, 0, 2}, kA},
        {"past the float range", true, R"({"position":{"x":1e39,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1}})",
         "Failed to load checkpoint: position.x: number out of range", false, {1, 0, 2}, kA},
        {"not an object", true, "[1,2,3]", "Failed to load checkpoint: expected a JSON object", false, {1, 0, 2}, kA},
    };
    for (const auto& c : cases) {
        // Cases share one data directory, so the file left by the case before has to go first.
        std::filesystem::remove(File());
        if (c.file) WriteFile(*c.file);
        if (c.marker) Prefs::SetInt("Have_a_CheckPoint", 1);
        else Prefs::DeleteKey("Have_a_CheckPoint");
        // An empty current slot and B as previous tell the two paths apart: a default pushes the
        // empty slot into previous, while a load from the file leaves B there.
        cpm_->currentCheckPoint.Reset();
        cpm_->previousCheckPoint = b_;
        log().Clear();

        cpm_->LoadCurrentCheckPoint();

        bool seen = false;
        // One matching line anywhere is enough, because a fallback also logs the range it used and
        // the save.
        for (auto& l : log().Lines()) seen |= l.text.rfind(c.log, 0) == 0;
        EXPECT_TRUE(seen) << c.name << ": no line starting with " << c.log;
        // The expected number of errors follows from the message: one for texts that begin with
        // Failed, otherwise none. The fallback itself adds no error.
        EXPECT_EQ(log().CountAtLevel(LogLevel::Error), c.log.rfind("Failed", 0) == 0 ? 1 : 0) << c.name;
        // Holds for the first starts too, so choosing a default sets the flag and the next load
        // will read the file.
        EXPECT_TRUE(Prefs::HasKey("Have_a_CheckPoint")) << c.name;
        Transform* current = cpm_->GetCurrentCheckPoint();
        ASSERT_TRUE(current) << c.name;
        EXPECT_EQ(current->position(), c.position) << c.name;
        if (c.loaded) {
            EXPECT_EQ(current->gameObject()->name(), "LoadedCheckPoint");
            EXPECT_EQ(current->rotation(), Quaternion::identity()) << "the stored quaternion is normalised";
            EXPECT_EQ(cpm_->previousCheckPoint.Get(), b_) << "a load leaves the previous checkpoint";
        } else {
            EXPECT_EQ(current, a_) << c.name;
            EXPECT_EQ(cpm_->previousCheckPoint.Get(), nullptr) << c.name;
            EXPECT_TRUE(log().Contains("Checkpoint saved to: " + path)) << c.name;
        }
        EXPECT_EQ(FileText(), c.fileAfter) << c.name;
    }
}

TEST_F(CheckPointManagerTest, TheFileIsCompactWithKeysInFieldOrderAndReadsBack) {
    // A quarter turn about y gives y and w of about 0.7071, which puts a value with many digits
    // into the file.
    b_->SetPositionAndRotation({12.5f, 0, -3.25f}, Quaternion::Euler(0, 90, 0));
    cpm_->SetCurrentCheckPoint(b_, true);
    const std::string text = FileText().value();
    // The prefix ends at 0.70710, so the digits after it are left open.
    EXPECT_EQ(text.rfind(R"({"position":{"x":12.5,"y":0.0,"z":-3.25},"rotation":{"x":0.0,"y":0.70710)", 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Searching for z from the end finds the one in the rotation, not the one in the position. It
    // must stand before w, which occurs once.
    const size_t w = text.find("\"w\":"), z = text.rfind("\"z\":");
    EXPECT_LT(z, w) << text;

    // The save above left the flag unset, so this load takes the default and writes A over the
    // pose of B. The second load reads A back and makes the first LoadedCheckPoint. After B is
    // saved again, the third load makes the second one.
    cpm_->LoadCurrentCheckPoint();  // first start: the default
    cpm_->LoadCurrentCheckPoint();
    EXPECT_TRUE(log().Contains("Checkpoint loaded from: " + File().string()));
    cpm_->SetCurrentCheckPoint(b_, true);
    cpm_->LoadCurrentCheckPoint();
    Transform* loaded = cpm_->GetCurrentCheckPoint();
    EXPECT_EQ(loaded->position(), b_->position());
    EXPECT_EQ(loaded->rotation(), b_->rotation());
    int made = 0;
    // The comparison adds 1 for each object of that name.
    for (Transform* t : FindObjectsOfType<Transform>()) made += t->gameObject()->name() == "LoadedCheckPoint";
    EXPECT_EQ(made, 2) << "each load makes one more object";
}

TEST_F(CheckPointManagerTest, ALevelUpAppliesEveryRangeStartingThereInAuthoredOrder) {
    LoadSnippet(R"({"objects": [
      { "id": "x", "name": "X", "position": [3, 0, 0] }, { "id": "y", "name": "Y", "position": [4, 0, 0] },
      { "id": "z", "name": "Z", "position": [5, 0, 0] } ] })");
    Transform* x = GameObject::Find("X")->transform();
    Transform* y = GameObject::Find("Y")->transform();
    Transform* z = GameObject::Find("Z")->transform();
    // The ranges overlap on purpose: level 4 starts two of them, level 5 starts one while lying
    // inside the others, and level 6 starts none.
    cpm_->checkPointFollowLevels = {{4, 6, x}, {4, 99, y}, {5, 9, z}};
    // Not saved, so the missing file below proves that level 6 wrote nothing.
    cpm_->SetCurrentCheckPoint(a_, false);

    levelUp_->RaiseEvent(6);  // inside two ranges, but none starts at 6
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), a_);
    EXPECT_FALSE(FileText());

    // X is applied first and Y after it, each with its own save. That leaves Y as current, X as
    // previous and two saved lines in the log.
    levelUp_->RaiseEvent(4);
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), y);
    EXPECT_EQ(cpm_->previousCheckPoint.Get(), x);
    EXPECT_EQ(log().Count("Checkpoint saved to: " + File().string()), 2);
    CheckPointData stored;
    // Both saves went to the same file, so it holds the later pose, that of Y.
    ASSERT_TRUE(JsonUtility::FromJson(FileText().value(), stored));
    EXPECT_EQ(stored.position, y->position());

    cpm_->SetEnabled(false);
    // Level 5 would select Z if the manager were still listening.
    levelUp_->RaiseEvent(5);
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), y) << "a disabled manager does not listen";
    cpm_->SetEnabled(true);
    levelUp_->RaiseEvent(5);
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), z);
}

TEST_F(CheckPointManagerTest, TheLevelOutsideEveryRangeUsesTheFirstRange) {
    // Level 0 lies below both ranges, which forces the fallback to the first entry; level 7 then
    // falls within 4-99.
    SetLevel(0);
    cpm_->LoadDefaultCheckPoint();
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), a_);
    EXPECT_TRUE(log().Contains("No checkpoint file found and no matching level range. Using default checkpoint."));
    SetLevel(7);
    cpm_->LoadDefaultCheckPoint();
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), b_);
    EXPECT_TRUE(log().Contains("Using checkpoint for level range 4-99"));
    EXPECT_EQ(FileText(), kB);
}

TEST_F(CheckPointManagerTest, TheHalloweenCheckpointIsNotSavedAndTheTownOneComesBack) {
    GM_GameplayMode* mode = Mode();
    // Starts from the town default: A becomes current, kA goes to the file and the flag is set.
    cpm_->LoadCurrentCheckPoint();
    Transform* halloween = GameObject::Create("HalloweenCheckPoint")->transform();
    halloween->SetPosition({5, -1000, 60});

    mode->SeteGameplayMode(EGameplayMode::Halloween);
    // Passing false keeps the Halloween pose out of the file, while A moves into the previous
    // slot.
    cpm_->SetCurrentCheckPoint(halloween, false);
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), halloween);
    EXPECT_EQ(FileText(), kA) << "the file keeps the town checkpoint";

    mode->SeteGameplayMode(EGameplayMode::Normal);
    // The first load already logged the same saved line, so the log is cleared to make sure the
    // one checked below comes from the reset.
    log().Clear();
    // The two slots trade places: A returns as current, the Halloween spot becomes previous, and
    // the town pose is saved.
    cpm_->ResetPreviousCheckPoint();
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), a_);
    EXPECT_EQ(cpm_->previousCheckPoint.Get(), halloween);
    EXPECT_TRUE(log().Contains("Checkpoint saved to: " + File().string()));
    EXPECT_EQ(FileText(), kA);
}

TEST_F(CheckPointManagerTest, ALevelUpInTheHalloweenWorldMovesOnlyTheTownSlotAndTheFile) {
    GM_GameplayMode* mode = Mode();
    cpm_->LoadCurrentCheckPoint();
    Transform* halloween = GameObject::Create("HalloweenCheckPoint")->transform();
    halloween->SetPosition({5, -1000, 60});
    mode->SeteGameplayMode(EGameplayMode::Halloween);
    cpm_->SetCurrentCheckPoint(halloween, false);

    // Level 4 starts the range of B. In Halloween mode B replaces A in the previous slot and in
    // the file, while the current spot stays where it is.
    levelUp_->RaiseEvent(4);
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), halloween) << "a revive stays in the Halloween world";
    EXPECT_EQ(cpm_->previousCheckPoint.Get(), b_);
    EXPECT_EQ(FileText(), kB) << "the file holds a town pose";

    mode->SeteGameplayMode(EGameplayMode::Normal);
    cpm_->ResetPreviousCheckPoint();
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), b_);
    // The flag has been set since the first load, so this reads the file and makes a new object.
    // That is why positions are compared here and not pointers.
    cpm_->LoadCurrentCheckPoint();
    EXPECT_EQ(cpm_->GetCurrentCheckPoint()->position(), b_->position());
}

TEST_F(CheckPointManagerTest, ADestroyedPreviousCheckpointFallsBackToTheDefault) {
    // Level 5 makes B the default, so falling back to it can't be confused with simply keeping A.
    SetLevel(5);
    GameObject* gone = GameObject::Create("HalloweenCheckPoint");
    cpm_->SetCurrentCheckPoint(gone->transform(), false);
    // Moves the transform of the object about to be destroyed into the previous slot.
    cpm_->SetCurrentCheckPoint(a_, false);
    Object::DestroyImmediate(gone);  // its scene was unloaded
    EXPECT_FALSE(cpm_->previousCheckPoint);
    // With nothing in the previous slot the reset chooses by level instead, and saves that choice.
    cpm_->ResetPreviousCheckPoint();
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), b_);
    EXPECT_TRUE(log().Contains("Using checkpoint for level range 4-99"));
    EXPECT_EQ(FileText(), kB);
}

TEST_F(CheckPointManagerTest, SaveFailuresAreLoggedAndChangeNothing) {
    // The current slot is still empty here, so there is no pose to write and no file is made.
    cpm_->SaveCurrentCheckPoint();
    EXPECT_TRUE(log().Contains("Failed to save checkpoint: no checkpoint is set"));
    EXPECT_FALSE(FileText());

    // A directory that isn't empty now occupies the path of the file, so writing there fails.
    std::filesystem::create_directories(File() / "in-the-way");
    log().Clear();
    // The spot still becomes current although the save fails: the slot doesn't depend on the disk.
    cpm_->SetCurrentCheckPoint(a_, true);
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), a_);
    EXPECT_TRUE(log().Contains("Failed to save checkpoint: could not write " + File().string()));
    EXPECT_FALSE(log().ContainsSubstring("Checkpoint saved to: "));
}

// Uses the plain engine fixture because the SetUp of CheckPointManagerTest would already create a
// manager with two ranges.
class EmptyRangesTest : public testing_support::EngineTest {};

TEST_F(EmptyRangesTest, NoRangesLogAnErrorAndKeepTheCurrentCheckpoint) {
    LoadSnippet(R"({"objects": [ { "name": "CheckPointManager",
      "components": [ { "type": "CheckPointManager", "OnLevelUp": "@Events/OnLevelUpEvent", "checkPointFollowLevels": [] } ] } ] })");
    CheckPointManager* cpm = CheckPointManager::TryGetInstance();
    cpm->LoadCurrentCheckPoint();
    EXPECT_EQ(cpm->GetCurrentCheckPoint(), nullptr);
    EXPECT_TRUE(log().ContainsSubstring("checkPointFollowLevels is empty"));
    Transform* spot = GameObject::Create("Spot")->transform();
    // Gives the manager something to lose, so the checks below can show that neither call clears
    // or replaces it.
    cpm->SetCurrentCheckPoint(spot, false);
    log().Clear();
    Resources::Load<IntEventChannelSO>("Events/OnLevelUpEvent")->RaiseEvent(4);
    cpm->ResetPreviousCheckPoint();  // no previous: the default, which has no range either
    EXPECT_EQ(cpm->GetCurrentCheckPoint(), spot);
    // One error comes from the level-up and one from the reset.
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 2);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "checkpoint.json"));
}

}  // namespace
