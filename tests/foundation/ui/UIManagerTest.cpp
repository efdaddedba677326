/*
 * Tests the screen manager from template choice to closing, using small screen types that are
 * registered by name and matched with templates from the content fixture. Getting a screen creates
 * or reuses its instance, opening makes it visible and puts it on the back stack, and closing
 * either hides or destroys it. Immediate, delayed and awaitable forms are covered, along with back
 * key handling, the fade transition and clicks on a button inside a screen. Overridden closes
 * write to a shared journal, which shows the override that ran.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenTransition.h"
#include "foundation/ui/ButtonBase.h"
#include "tests/foundation/ui/UiContentFixture.h"

using namespace engine;
using ui_content::UiContentTest;

namespace {

// Function-local static storage outlives a single test, so the fixture's SetUp empties it before
// each one.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class BaseScreen : public UICanvas {
public:
    int backKeys = 0;
    void BackKey() override { ++backKeys; }
    void CloseDirectly() override {
        Journal().push_back("base close");
        UICanvas::CloseDirectly();
    }
};
ENGINE_REGISTER_TYPE(BaseScreen, UICanvas, "Tests.BaseScreen");

class DerivedScreen : public BaseScreen {
public:
    void CloseDirectly() override {
        Journal().push_back("derived close");
        // Calls UICanvas directly and skips BaseScreen, so a close through this type leaves
        // "derived close" in the journal and no "base close".
        UICanvas::CloseDirectly();
    }
};
ENGINE_REGISTER_TYPE(DerivedScreen, BaseScreen, "Tests.DerivedScreen");

class DestroyPopup : public UICanvas {};
ENGINE_REGISTER_TYPE(DestroyPopup, UICanvas, "Tests.DestroyPopup");

class MenuScreen : public UICanvas {};
ENGINE_REGISTER_TYPE(MenuScreen, UICanvas, "Tests.MenuScreen");

// Registered but without a template, which makes it the type for the failure cases.
class UnlistedScreen : public UICanvas {};
ENGINE_REGISTER_TYPE(UnlistedScreen, UICanvas, "Tests.UnlistedScreen");

class UIManagerTest : public UiContentTest {
protected:
    void SetUp() override {
        UiContentTest::SetUp();
        Journal().clear();
    }
};

TEST_F(UIManagerTest, TheFirstTemplateThatIsOrDerivesFromTheTypeIsChosenOncePerType) {
    BaseScreen* a = ui().GetUI<BaseScreen>();
    ASSERT_NE(a, nullptr);
    // The request names the base type, yet the instance is a DerivedScreen, because a template of
    // a derived type also matches.
    EXPECT_NE(dynamic_cast<DerivedScreen*>(a), nullptr) << "the derived template comes first in resource order";
    EXPECT_EQ(ui().GetUI<BaseScreen>(), a);
    EXPECT_EQ(a->transform()->parent(), ui().CanvasParentTF.Get());
    EXPECT_FALSE(ui().IsOpened<BaseScreen>()) << "getting a screen does not open it";
    // Each requested type has its own instance.
    DerivedScreen* d = ui().GetUI<DerivedScreen>();
    // The instance is stored under the type asked for, not the type it turned out to be, so this
    // is a second DerivedScreen beside the one in a.
    EXPECT_NE(static_cast<BaseScreen*>(d), a);
    EXPECT_EQ(ui().uiResources.size(), 4u);
    EXPECT_EQ(ui().GetUI<MenuScreen>()->gameObject()->name(), "MenuScreen(Clone)");
    EXPECT_EQ(ui().uiResources.size(), 4u);
}

TEST_F(UIManagerTest, ATypeWithoutTemplateIsAKeyNotFoundErrorNamingIt) {
    try {
        ui().GetUI<UnlistedScreen>();
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("UnlistedScreen"), std::string::npos) << e.what();
    }
    // The awaitable form does not throw from the call itself; the error is held in the task and
    // thrown again by GetResult().
    Task<UnlistedScreen*> t = ui().OpenUI<UnlistedScreen>();
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.GetResult(), std::out_of_range);
    EXPECT_FALSE(ui().IsLoaded<UnlistedScreen>());
}

TEST_F(UIManagerTest, OpeningByRegisteredNameIsTheSameScreenAsOpeningByType) {
    // The full and the short name both resolve; the screen is the one the typed calls reach.
    UICanvas* byName = ui().OpenUI_Immediately("Tests.BaseScreen");
    ASSERT_NE(byName, nullptr);
    EXPECT_NE(dynamic_cast<DerivedScreen*>(byName), nullptr) << "the same template choice as the typed form";
    EXPECT_EQ(ui().GetUI<BaseScreen>(), byName);
    EXPECT_TRUE(ui().IsOpened<BaseScreen>());
    EXPECT_EQ(ui().BackTopUI(), byName);
    EXPECT_EQ(ui().OpenUI_Immediately("MenuScreen"), ui().GetUI<MenuScreen>());
    // Opening by name logged this line once; the GetUI calls above add nothing, as they do not
    // open the screen.
    EXPECT_EQ(log().Count("screen which is open: DerivedScreen(Clone)"), 1);
    // Unknown, not a screen, no template: each names what was asked for.
    struct Bad {
        const char* name;
        // The text the error must contain. For the last row it is the short type name, although
        // the full registered name was asked for.
        const char* named;
    } bads[] = {{"NoSuchScreen", "NoSuchScreen"}, {"UIManager", "UIManager"}, {"Tests.UnlistedScreen", "UnlistedScreen"}};
    for (const Bad& b : bads) {
        try {
            ui().OpenUI_Immediately(b.name);
            ADD_FAILURE() << b.name << ": no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(b.named), std::string::npos) << e.what();
        }
    }
}

TEST_F(UIManagerTest, OpeningTwiceKeepsOneBackEntryAndLogsTwice) {
    BaseScreen* s = ui().OpenUI_Immediately<BaseScreen>();
    ui().OpenUI_Immediately<BaseScreen>();
    // The second open logs again but adds no second back entry, so a single close below is enough
    // to leave the back stack without a top screen.
    EXPECT_EQ(ui().backCanvas.size(), 1u);
    EXPECT_EQ(ui().BackTopUI(), s);
    EXPECT_EQ(log().Count("screen which is open: DerivedScreen(Clone)"), 2);
    EXPECT_TRUE(ui().IsOpened<BaseScreen>());
    ui().CloseUI_Directly<BaseScreen>();
    EXPECT_TRUE(log().Contains("screen which is closing: DerivedScreen(Clone)"));
    EXPECT_EQ(ui().BackTopUI(), nullptr);
    EXPECT_FALSE(ui().IsOpened<BaseScreen>());
    // Closing what is not open does nothing.
    ui().CloseUI_Directly<BaseScreen>();
    EXPECT_EQ(log().Count("screen which is closing: DerivedScreen(Clone)"), 1);
}

TEST_F(UIManagerTest, AScreenDestroyedOnCloseIsMadeAnew) {
    DestroyPopup* first = ui().OpenUI_Immediately<DestroyPopup>();
    // The id is taken while the object still exists. Comparing pointers later would prove nothing,
    // as a new object may get the old address.
    uint64_t firstId = first->GetInstanceID();
    ui().CloseUI_Directly<DestroyPopup>();
    EXPECT_FALSE(ui().IsLoaded<DestroyPopup>());
    Step();
    // Checked again a step later, so the answer holds both right after the close and once a frame
    // has passed.
    EXPECT_FALSE(ui().IsLoaded<DestroyPopup>());
    DestroyPopup* second = ui().GetUI<DestroyPopup>();
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_TRUE(ui().IsLoaded<DestroyPopup>());
}

TEST_F(UIManagerTest, CloseWithDelayReachesTheDerivedCloseInGameTime) {
    BaseScreen* s = ui().OpenUI_Immediately<BaseScreen>();
    s->Close(0.3f);
    // The delay is 0.3 s: at 0.25 s the screen is still open, and at 0.35 s it has closed.
    StepSeconds(0.25f);
    EXPECT_TRUE(ui().IsOpened<BaseScreen>());
    StepSeconds(0.1f);
    EXPECT_FALSE(ui().IsOpened<BaseScreen>());
    // A single entry shows that the delayed close went through the virtual call to the most
    // derived override, and went there once.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"derived close"}));

    ui().OpenUI_Immediately<BaseScreen>();
    Time::SetTimeScale(0.f);
    s->Close(0.3f);
    StepSeconds(1.f);
    EXPECT_TRUE(ui().IsOpened<BaseScreen>()) << "a paused game holds the delayed close";
    Time::SetTimeScale(1.f);
    StepSeconds(0.35f);
    EXPECT_FALSE(ui().IsOpened<BaseScreen>());
}

TEST_F(UIManagerTest, ReopeningCancelsADelayedCloseStillPending) {
    BaseScreen* s = ui().OpenUI_Immediately<BaseScreen>();
    s->Close(0.3f);
    StepSeconds(0.1f);
    // Reopened 0.1 s into a 0.3 s delay. The 0.5 s that follow would cover the remaining 0.2 s, so
    // an old close still running would show up in the journal.
    ui().OpenUI_Immediately<BaseScreen>();
    StepSeconds(0.5f);
    EXPECT_TRUE(ui().IsOpened<BaseScreen>());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(UIManagerTest, WaitForScreenToCloseIgnoresTheManagerBeingHidden) {
    ui().OpenUI_Immediately<BaseScreen>();
    Task<void> wait = ui().WaitForScreenToClose<BaseScreen>();
    canvas_->SetActive(false);  // as a pack offer does
    Step(3);
    // With the manager's object inactive the screen counts as not open, though nobody closed it. A
    // wait that just polled IsOpened would finish here.
    EXPECT_FALSE(ui().IsOpened<BaseScreen>());
    EXPECT_FALSE(wait.IsCompleted());
    canvas_->SetActive(true);
    ui().CloseUI_Directly<BaseScreen>();
    Step();
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

TEST_F(UIManagerTest, AwaitableOpensAndClosesAndTheWaits) {
    Task<void> opened = ui().WaitForScreenToOpen<MenuScreen>();
    Task<MenuScreen*> open = ui().OpenUI_Delay<MenuScreen>(0.5f);
    // The open is due at 0.5 s, so 0.45 s is just before it and the 0.1 s added below goes just
    // past it.
    StepSeconds(0.45f);
    EXPECT_FALSE(ui().IsOpened<MenuScreen>());
    EXPECT_FALSE(opened.IsCompleted());
    StepSeconds(0.1f);
    EXPECT_TRUE(ui().IsOpened<MenuScreen>());
    // The screen is already open; one more step lets the waiting task finish before its result is
    // read.
    Step();
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(open.GetResult(), ui().GetUI<MenuScreen>());
    EXPECT_TRUE(opened.IsCompleted());

    Task<void> close = ui().CloseUI<MenuScreen>();
    EXPECT_FALSE(ui().IsOpened<MenuScreen>());
    // The screen goes at once but the task needs another step, so code that awaits the close
    // resumes after the screen is already gone.
    EXPECT_FALSE(close.IsCompleted());
    Step();
    EXPECT_TRUE(close.IsCompleted());
    EXPECT_TRUE(ui().CloseUI<MenuScreen>().IsCompleted()) << "closing a closed screen completes at once";
}

TEST_F(UIManagerTest, CloseAllExceptKeepsTheNamedTypes) {
    ui().OpenUI_Immediately<BaseScreen>();
    ui().OpenUI_Immediately<MenuScreen>();
    ui().OpenUI_Immediately<DestroyPopup>();
    ui().CloseAllExcept({typeid(MenuScreen)});
    EXPECT_TRUE(ui().IsOpened<MenuScreen>());
    EXPECT_FALSE(ui().IsOpened<BaseScreen>());
    // This popup is destroyed by its close, so it is checked as unloaded rather than merely not
    // open.
    EXPECT_FALSE(ui().IsLoaded<DestroyPopup>());
    ui().CloseAll();
    EXPECT_FALSE(ui().IsOpened<MenuScreen>());
}

TEST_F(UIManagerTest, TheHeldBackKeyRunsTheTopScreensActionEveryFrame) {
    BaseScreen* s = ui().OpenUI_Immediately<BaseScreen>();
    input().SetKey(KeyCode::Escape, true);
    // Three steps with the key held give three calls, not one per press; the step after the
    // release adds none.
    Step(3);
    input().SetKey(KeyCode::Escape, false);
    Step();
    EXPECT_EQ(s->backKeys, 3);
    ui().ClearBackKey();
    input().SetKey(KeyCode::Escape, true);
    Step();
    // With the key held again the count stays at 3, because ClearBackKey() took the screen's
    // action away.
    EXPECT_EQ(s->backKeys, 3);
    input().SetKey(KeyCode::Escape, false);
    // A destroyed screen's back action leaves the table.
    const uint64_t id = s->GetInstanceID();
    // The entry has to exist before the destruction, or the zero checked at the end would prove
    // nothing.
    ASSERT_EQ(ui().BackActionEvents.count(id), 1u);
    Object::Destroy(s->gameObject());
    Step(2);
    EXPECT_EQ(ui().BackActionEvents.count(id), 0u);
}

TEST_F(UIManagerTest, TheScreenTransitionFadesTheMenuIn) {
    MenuScreen* m = ui().OpenUI_Immediately<MenuScreen>();
    auto* group = m->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The fade starts from zero in the same call that opens the screen, so the menu is not seen at
    // full strength first.
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
}

TEST_F(UIManagerTest, AButtonOnAnOpenedScreenIsClickedThroughTheRaycast) {
    ui().OpenUI_Immediately<MenuScreen>();
    Step();
    GameObject* play = driver().Find("UIManager/Screens/MenuScreen(Clone)/Panel/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(driver().SpriteOf(play), "UI/btn_play");
    int clicks = 0;
    play->GetComponent<ButtonBase>()->AddListener([&] { ++clicks; }, false);
    // Click returns the object the raycast hit, so getting play back means nothing lay in front of
    // it.
    EXPECT_EQ(driver().Click(play), play);
    EXPECT_EQ(clicks, 1);

    // An image laid over the button takes the press instead.
    GameObject* cover = driver().Find("UIManager/Screens/MenuScreen(Clone)/Panel/Cover");
    cover->SetActive(true);
    EXPECT_EQ(driver().Click(play), cover);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIManagerTest, AnErrorInAHandlerIsLoggedAtTheEventBoundary) {
    ui().OpenUI_Immediately<MenuScreen>();
    GameObject* play = driver().Find("UIManager/Screens/MenuScreen(Clone)/Panel/Play");
    // Passing true replaces the listeners already on the button. This handler throws, because the
    // type it opens has no template.
    play->GetComponent<ButtonBase>()->AddListener([&] { ui().OpenUI_Immediately<UnlistedScreen>(); }, true);
    driver().Click(play);
    EXPECT_TRUE(log().ContainsSubstring("UnlistedScreen"));
    // The error must not cut the release short, or the button would stay at its pressed scale.
    EXPECT_FLOAT_EQ(play->transform()->localScale().x, 1.f) << "the button still comes back up";
}

}  // namespace
