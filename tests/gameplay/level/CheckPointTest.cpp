/*
 * Walks a tagged controller through a trigger volume and checks when the volume passes its spot to
 * the checkpoint manager. That takes the Player tag and a stored level no lower than the volume's.
 * Results are read from the manager's slots and from the number of save messages, so a test sets
 * the level first and then walks.
 */
#include <filesystem>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "foundation/data/UserData.h"
#include "gameplay/level/CheckPoint.h"
#include "gameplay/level/CheckPointManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A checkpoint volume of level 2 across the x axis and movers walking through it.
class CheckPointTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Assigned before the base SetUp, so the value is already in place when the engine is set
        // up.
        settings_.fixedFrameTime = 0.02f;  // one physics step per frame
        EngineTest::SetUp();
        // This manager is given no ranges, so the spot can't come from a level default.
        cpm_ = GameObject::Create("CheckPointManager")->AddComponent<CheckPointManager>();
        GameObject* volume = GameObject::Create("CheckPoint");
        volume->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
        volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
        CheckPoint* cp = volume->AddComponent<CheckPoint>();
        cp->level = 2;
        spot_ = GameObject::Create("Spot")->transform();
        // Away from the volume, so the checkpoint is seen to be this spot and not the place of the
        // trigger.
        spot_->SetPosition({0, 0, 3});
        cp->position = spot_;
        Step();
    }
    void SetLevel(int level) {
        UserData* d = UserData::Ins();
        d->SetIntData(UserData::Key_Level, d->level, level);
    }
    // Walks a controller tagged `tag` from x = -4 to x = 4 through the volume.
    void WalkThrough(const char* tag) {
        GameObject* mover = GameObject::Create(tag);
        mover->SetTag(tag);
        mover->transform()->SetPosition({-4, 0, 0});
        auto* cc = mover->AddComponent<CharacterController>();
        // Sixteen moves of 0.5 cover the 8 units. The volume reaches from x = -0.5 to 0.5, so a
        // mover can't jump over it between two steps.
        for (int i = 0; i < 16; ++i) {
            cc->Move({0.5f, 0, 0});
            Step();
        }
        // Removing the mover and stepping once more ends the contact, so the next walk counts as a
        // new entry.
        Object::DestroyImmediate(mover);
        Step();
    }
    int Saves() { return log().Count("Checkpoint saved to: " + (dataDir() / "checkpoint.json").string()); }

    CheckPointManager* cpm_ = nullptr;
    Transform* spot_ = nullptr;
};

TEST_F(CheckPointTest, AVolumeAboveTheCatsLevelDoesNothing) {
    SetLevel(1);
    WalkThrough("Player");
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), nullptr);
    EXPECT_EQ(Saves(), 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "checkpoint.json"));
}

TEST_F(CheckPointTest, TheCatTakesTheCheckpointAndEveryEntrySavesAgain) {
    SetLevel(2);
    WalkThrough("Player");
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), spot_);
    EXPECT_EQ(Saves(), 1);
    WalkThrough("Player");
    EXPECT_EQ(Saves(), 2);
    // The second entry set the same spot again, which pushed it into the previous slot as well.
    EXPECT_EQ(cpm_->previousCheckPoint.Get(), spot_);
}

TEST_F(CheckPointTest, OtherCollidersPassingThroughAreIgnored) {
    // Level 5 is high enough for the volume, so the tag is the one thing that can turn these
    // movers away.
    SetLevel(5);
    WalkThrough("Bot");
    WalkThrough("Untagged");
    EXPECT_EQ(cpm_->GetCurrentCheckPoint(), nullptr);
    EXPECT_EQ(Saves(), 0);
}

}  // namespace
