/*
 * Checks the tutorial hints one component at a time in small hand-built scenes: the counted hand
 * and its fade, the guide line, the attack hint and the level label. The builders keep an object
 * inactive while its components are added and wired, then activate it, so that its first enable
 * sees complete fields. Tests that depend on the level or a stored key set it before building,
 * because the components act on it in their first frame. After that they drive events directly or
 * step frames and read the active flags, Prefs and renderer state.
 */
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/VoidEventChannelSO.h"
#include "engine/input/OnScreenButton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/data/UserData.h"
#include "gameplay/items/Item.h"
#include "gameplay/tutorial/AttackTutorial.h"
#include "gameplay/tutorial/HandTutorial.h"
#include "gameplay/tutorial/ItemTutorial.h"
#include "gameplay/tutorial/LineRendererTutorial.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TutorialHints : public testing_support::EngineTest {
protected:
    // Without a UserData instance this does nothing, and the level stays what it was.
    void SetLevel(int level) {
        if (UserData* d = UserData::Ins()) d->level = level;
    }
};

// Each switch from inactive to active counts once and deactivating adds nothing, which is why the
// count is read on both sides of SetActive(false).
TEST_F(TutorialHints, FlickerHandShowsOnSixEnablesAndHidesFromTheSeventh) {
    auto* go = GameObject::Create("Hand");
    go->SetActive(false);
    auto* group = go->AddComponent<CanvasGroup>();
    auto* hand = go->AddComponent<HandTutorialFlicker>();
    hand->canvasGroup = Ref<CanvasGroup>(group);
    for (int n = 1; n <= 6; ++n) {
        go->SetActive(true);
        Step();
        EXPECT_TRUE(go->activeSelf()) << n;
        EXPECT_EQ(Prefs::GetInt("HandTutorialEnableCallCount"), n);
        go->SetActive(false);
        EXPECT_EQ(Prefs::GetInt("HandTutorialEnableCallCount"), n);
    }
    // No Step follows: the seventh enable hides the object inside the SetActive call itself, and
    // still raises the count to 7.
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(Prefs::GetInt("HandTutorialEnableCallCount"), 7);
}

TEST_F(TutorialHints, HandFadeLastsOneOverSpeedAndLandsOnItsTarget) {
    struct Case {
        bool flicker;
        int frames;  // 1 / speed at 60 frames a second
    };
    // 30 frames are half a second, a speed of 2; 60 frames are one second, a speed of 1.
    for (Case c : {Case{false, 30}, Case{true, 60}}) {
        // The flicker hand counts its enables in Prefs, so each case starts from an empty store.
        Prefs::DeleteAll();
        auto* go = GameObject::Create("Hand");
        go->SetActive(false);
        auto* group = go->AddComponent<CanvasGroup>();
        // The alpha the group has before activation is the low end that the fade is later expected
        // to return to.
        group->SetAlpha(0.3f);
        HandTutorial* hand = c.flicker ? go->AddComponent<HandTutorialFlicker>() : go->AddComponent<HandTutorial>();
        hand->canvasGroup = Ref<CanvasGroup>(group);
        go->SetActive(true);
        // Stays -1 if full alpha never comes, which then fails the frame check below.
        int reached = -1;
        float lowest = 1.f;
        // Long enough for one fade up and one back down with five frames to spare: 2 * 30 + 5 = 65
        // for the plain hand.
        for (int frame = 1; frame <= 2 * c.frames + 5; ++frame) {
            Step();
            if (reached < 0 && group->alpha() == 1.f) reached = frame;
            // Recorded only once the top is reached, so the 0.3 at the start cannot pass for the
            // end of the downward fade.
            if (reached > 0) lowest = std::min(lowest, group->alpha());
        }
        EXPECT_NEAR(reached, c.frames, 1) << c.flicker;
        EXPECT_NEAR(lowest, 0.3f, 1e-5f) << c.flicker;  // the next fade heads back down to minAlpha
        Object::DestroyImmediate(go);
    }
}

// The guide line over a crate at (0, 0, 4) with the cat at the origin.
class GuideLine : public TutorialHints {
protected:
    // Call SetLevel and store any key before this, since activating the crate at the end lets the
    // line start on them. The crate holds both the item and the line, so hiding it hides both.
    void Build(bool isStart = true) {
        channel_ = DataAsset::CreateInstance<VoidEventChannelSO>();
        cat_ = GameObject::Create("Cat");
        cat_->SetTag("Player");
        cat_->AddComponent<BoxCollider>();
        crate_ = GameObject::Create("Crate");
        crate_->SetActive(false);
        crate_->transform()->SetPosition({0, 0, 4});
        item_ = crate_->AddComponent<Item>();
        line_ = crate_->AddComponent<LineRendererTutorial>();
        line_->lineName = "Tutorial_Line_1";
        line_->isStart = isStart;
        line_->item = Ref<Item>(item_);
        line_->player = Ref<Transform>(cat_->transform());
        line_->AttackTutorialEvent = Ref<VoidEventChannelSO>(channel_);
        crate_->SetActive(true);
    }
    // The line can go in two ways, by its renderer being disabled or by the crate being
    // deactivated, and both count as not drawn.
    bool LineDrawn() const {
        auto* lr = crate_->GetComponent<LineRenderer>();
        return lr && lr->enabled() && crate_->activeInHierarchy();
    }
    VoidEventChannelSO* channel_ = nullptr;
    GameObject* cat_ = nullptr;
    GameObject* crate_ = nullptr;
    Item* item_ = nullptr;
    LineRendererTutorial* line_ = nullptr;
};

TEST_F(GuideLine, FreshStoreRunsFromTheCrateToTheCatUntilTheCrateDies) {
    SetLevel(1);
    Build();
    Step();
    auto* lr = crate_->GetComponent<LineRenderer>();
    ASSERT_NE(lr, nullptr);
    EXPECT_EQ(lr->positionCount(), 2);
    EXPECT_FLOAT_EQ(lr->startWidth, 0.1f);
    EXPECT_EQ(lr->sortingOrder, 5);
    EXPECT_EQ(lr->GetPosition(0), Vector3(0, 0, 4));
    // The second point is refreshed as frames run, so the move shows after a Step. It sits 0.1
    // above the cat: (1, 0, 0) gives (1, 0.1, 0).
    cat_->transform()->SetPosition({1, 0, 0});
    Step();
    EXPECT_EQ(lr->GetPosition(1), Vector3(1, 0.1f, 0));
    EXPECT_TRUE(LineDrawn());

    int died = 0;
    line_->OnLineDie.AddListener([&died] { ++died; });
    item_->OnItemDie();
    EXPECT_EQ(died, 1);
    EXPECT_EQ(Prefs::GetInt("Tutorial_Line_1"), 1);
    EXPECT_FALSE(LineDrawn());
    item_->OnItemDie();
    EXPECT_EQ(died, 1);  // unsubscribed at its first death
}

// Passing level 1 stores the same key as breaking the crate does, so the line counts as finished
// although the item never died.
TEST_F(GuideLine, AtLevelTwoTheLineGoesInItsFirstFrame) {
    SetLevel(2);
    Build();
    Step();
    EXPECT_FALSE(crate_->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Tutorial_Line_1"), 1);
}

TEST_F(GuideLine, StoredKeyEndsTheLineAtInit) {
    SetLevel(1);
    // Written before Build, so the line finds it when it initialises.
    Prefs::SetInt("Tutorial_Line_1", 1);
    Build();
    Step();
    EXPECT_FALSE(crate_->activeSelf());
    EXPECT_FALSE(LineDrawn());
}

// The trigger handler is called directly, so no physics step is needed. The dog carries neither
// the Player tag nor the line's player reference; the cat has both.
TEST_F(GuideLine, VolumeRaisesTheHintForTheCatOnly) {
    SetLevel(1);
    Build();
    int raised = 0;
    channel_->OnEventRaised.Add([&raised] { ++raised; });
    auto* dog = GameObject::Create("Dog");
    line_->OnTriggerEnter(dog->AddComponent<BoxCollider>());
    EXPECT_EQ(raised, 0);
    line_->OnTriggerEnter(cat_->GetComponent<BoxCollider>());
    EXPECT_EQ(raised, 1);
}

TEST_F(TutorialHints, AttackHintShowsOnTheEventAndHidesOnAPressTheButtonTakes) {
    auto* channel = DataAsset::CreateInstance<VoidEventChannelSO>();
    auto* hint = GameObject::Create("Hint");
    auto* buttonGo = GameObject::Create("Attack");
    // The button gets its path, position and size while inactive, so it is enabled with its final
    // touch area.
    buttonGo->SetActive(false);
    auto* button = buttonGo->AddComponent<OnScreenButton>();
    button->controlPath = "<Gamepad>/buttonWest";
    button->screenPosition = {1700, 200};
    button->size = {200, 200};
    buttonGo->SetActive(true);
    auto* display = GameObject::Create("Display");
    display->SetActive(false);
    auto* at = display->AddComponent<AttackTutorial>();
    at->AttackTutorialEvent = Ref<VoidEventChannelSO>(channel);
    at->tutorial = Ref<GameObject>(hint);
    at->attackButton = Ref<OnScreenControl>(button);
    display->SetActive(true);
    Step();
    EXPECT_FALSE(hint->activeSelf());  // hidden at its start
    // The hint appears within the call, with no frame in between.
    channel->RaiseEvent();
    EXPECT_TRUE(hint->activeSelf());

    // 1300 pixels left of the button's position, far beyond its 200 pixel width, so the button
    // does not take this press.
    input().SetPointerPosition({400, 400});  // a press elsewhere
    input().SetMouseButton(0, true);
    Step();
    input().SetMouseButton(0, false);
    Step();
    EXPECT_TRUE(hint->activeSelf());

    input().SetPointerPosition({1700, 200});
    // Down and up each get their own Step, so the press is seen in one frame and the release in
    // the next.
    input().SetMouseButton(0, true);
    Step();
    input().SetMouseButton(0, false);
    Step();
    EXPECT_FALSE(hint->activeSelf());
}

class LevelLabel : public TutorialHints {
protected:
    void Build(int itemLevel) {
        auto* crate = GameObject::Create("Statue");
        crate->SetActive(false);
        item_ = crate->AddComponent<Item>();
        item_->level = itemLevel;
        label_ = GameObject::Create("Label");
        // Moved under the inactive crate before ItemTutorial is added, so the label's component
        // waits for the crate's activation and finds levelText already set.
        label_->transform()->SetParent(crate->transform());
        text_ = label_->AddComponent<WorldText>();
        label_->AddComponent<ItemTutorial>()->levelText = Ref<WorldText>(text_);
        crate->SetActive(true);
        Step();
    }
    Item* item_ = nullptr;
    GameObject* label_ = nullptr;
    WorldText* text_ = nullptr;
};

// The cat's level equals the item's here, 3 and 3, the highest level at which the label still
// shows; the next test goes above it with 5.
TEST_F(LevelLabel, ShowsTheRequiredLevelUntilTheItemDies) {
    SetLevel(3);
    Build(3);
    EXPECT_TRUE(label_->activeSelf());
    EXPECT_EQ(text_->text(), "Level 3");
    item_->OnItemDie();
    EXPECT_FALSE(label_->activeSelf());
}

TEST_F(LevelLabel, HiddenWhenTheCatIsAboveTheItemsLevel) {
    SetLevel(5);
    Build(3);
    EXPECT_FALSE(label_->activeSelf());
}

}  // namespace
