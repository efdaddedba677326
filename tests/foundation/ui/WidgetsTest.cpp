/*
 * Tests the game's widgets on a bare canvas: the button that shrinks while held, the popup that
 * scales in and out, the flexible grid and the joystick. Input goes through the UI driver or the
 * simulated pointer, and time moves only when a test steps it, so scales can be compared at chosen
 * moments. The popup fixture extends the general one and pauses game time, which shows that its
 * animations use unscaled time. Helpers centre new rectangles on the canvas, so widgets made one
 * after another would overlap unless the earlier one is destroyed.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/BaseGUI_ScaleAnim.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/FelexiableLayoutGroup.h"
#include "foundation/ui/JoystickControl.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GameWidgetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver_ = std::make_unique<UITestDriver>(eng());
        auto* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        go->AddComponent<CanvasScaler>();
        canvas_ = go->AddComponent<Canvas>();
    }
    void TearDown() override {
        driver_.reset();
        EngineTest::TearDown();
    }
    RectTransform* MakeRect(Transform* parent, const std::string& name, Vector2 size) {
        auto* rt = GameObject::Create(name)->AddComponent<RectTransform>();
        // A null parent means the canvas itself. Passing false keeps the local values instead of
        // the world position.
        rt->SetParent(parent ? parent : canvas_->transform(), false);
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta(size);
        return rt;
    }
    ButtonBase* MakeButton(int* clicks) {
        auto* rt = MakeRect(nullptr, "Button", {200, 100});
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<ButtonBase>();
        b->AddListener([clicks] { ++*clicks; }, false);
        Step();  // its start records the resting scale
        return b;
    }
    std::unique_ptr<UITestDriver> driver_;
    Canvas* canvas_ = nullptr;
};

TEST_F(GameWidgetsTest, ButtonBaseShrinksWhileHeldAndFiresOnRelease) {
    int clicks = 0;
    ButtonBase* b = MakeButton(&clicks);
    EXPECT_EQ(b->image.Get(), b->GetComponent<Image>());
    driver_->PointerDown(b->gameObject());
    // One frame is taken off because PointerDown already stepped it. Half a tenth of a second
    // brings the scale to about 0.975.
    StepSeconds(0.05f - 1.f / 60.f);  // held 0.05 s in all
    EXPECT_NEAR(b->transform()->localScale().x, 0.975f, 0.006f);
    EXPECT_TRUE(b->pointerDown);
    // Released away from the button: it still fires, and the scale comes back at once.
    driver_->PointerUpAt({5, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->transform()->localScale(), Vector3::one());
    StepSeconds(0.2f);
    EXPECT_EQ(b->transform()->localScale(), Vector3::one());
}

TEST_F(GameWidgetsTest, AButtonBaseSwitchedOffWhileHeldShowsItsRestingScaleWhenBack) {
    // Two ways to switch the button off mid-press; both must drop the press and restore the scale.
    struct Way {
        const char* name;
        void (*set)(ButtonBase*, bool);
    };
    const Way ways[] = {
        {"object deactivated", [](ButtonBase* b, bool on) { b->gameObject()->SetActive(on); }},
        {"behaviour disabled", [](ButtonBase* b, bool on) { b->SetEnabled(on); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        int clicks = 0;
        ButtonBase* b = MakeButton(&clicks);
        driver_->PointerDown(b->gameObject());
        StepSeconds(0.05f);
        // Makes sure the button had really shrunk, otherwise finding the resting scale later would
        // prove nothing.
        ASSERT_LT(b->transform()->localScale().x, 0.99f);
        way.set(b, false);
        StepSeconds(0.2f);  // a click animation left running would shrink it again
        way.set(b, true);
        Step();
        EXPECT_EQ(b->transform()->localScale(), Vector3::one());
        EXPECT_FALSE(b->pointerDown);
        driver_->PointerUp();
        EXPECT_EQ(clicks, 0) << "the release of the lost press fires nothing";
        driver_->Click(b->gameObject());
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(b->transform()->localScale(), Vector3::one());
        // The next pass puts its button in the same place, so this one is removed at once to keep
        // it out of the raycast.
        Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(GameWidgetsTest, ANonInteractableButtonBaseNeitherShrinksNorFires) {
    int clicks = 0;
    ButtonBase* b = MakeButton(&clicks);
    b->SetState(false);
    driver_->PointerDown(b->gameObject());
    // Long enough for a held interactable button to have shrunk visibly.
    StepSeconds(0.2f);
    EXPECT_EQ(b->transform()->localScale(), Vector3::one());
    driver_->PointerUp();
    EXPECT_EQ(clicks, 0);
}

TEST_F(GameWidgetsTest, InvokeOnceFiresOncePerShowing) {
    int clicks = 0;
    ButtonBase* b = MakeButton(&clicks);
    b->invokeOnce = true;
    driver_->Click(b->gameObject());
    // The second click is swallowed, leaving the count at 1.
    driver_->Click(b->gameObject());
    EXPECT_EQ(clicks, 1);
    // Hiding and showing the object arms the button again, as does ResetInvokeState() below
    // without hiding it.
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    driver_->Click(b->gameObject());
    EXPECT_EQ(clicks, 2);
    b->ResetInvokeState();
    driver_->Click(b->gameObject());
    EXPECT_EQ(clicks, 3);
}

struct Counter : Behaviour {
    int n = 0;
    void Hit() { ++n; }
};

TEST_F(GameWidgetsTest, ButtonBaseListenersAreNotAddedTwiceAndCannotBeRemoved) {
    int clicks = 0;
    ButtonBase* b = MakeButton(&clicks);
    auto* counter = b->gameObject()->AddComponent<Counter>();
    b->AddListener(counter, &Counter::Hit, false);
    // The same object and method again is recognised as a duplicate, so one click raises n by one.
    // The lambda listener from MakeButton stays, since false adds without clearing.
    b->AddListener(counter, &Counter::Hit, false);
    driver_->Click(b->gameObject());
    EXPECT_EQ(counter->n, 1);
    EXPECT_EQ(clicks, 1);
    b->AddListener(counter, &Counter::Hit, true);  // the lambda goes
    driver_->Click(b->gameObject());
    EXPECT_EQ(counter->n, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_THROW(b->RemoveListener(counter), std::logic_error);
    // A callable goes through the connection it was added with.
    int later = 0;
    Connection c = b->AddListener([&later] { ++later; }, false);
    driver_->Click(b->gameObject());
    c.Disconnect();
    driver_->Click(b->gameObject());
    EXPECT_EQ(later, 1);
    // The counter kept firing through both last clicks, going from 2 to 4, so disconnecting the
    // lambda affected that one listener and no other.
    EXPECT_EQ(counter->n, 4);
}

class ScaleAnimProbe : public BaseGUI_ScaleAnim {
public:
    int closeClicks = 0;
    // Counts the call and then runs the base close, so the popup still closes as usual.
    void OnClickButtonClose() override {
        ++closeClicks;
        BaseGUI_ScaleAnim::OnClickButtonClose();
    }
};

class ScaleAnimTest : public GameWidgetsTest {
protected:
    ScaleAnimProbe* MakePopup(Button** closeButton = nullptr) {
        auto* root = MakeRect(nullptr, "Popup", {800, 600});
        // Kept inactive until the test shows it, so the content and close buttons are assigned
        // before the component is first enabled.
        root->gameObject()->SetActive(false);
        auto* content = MakeRect(root, "Content", {800, 600});
        auto* close = MakeRect(content, "Close", {100, 100});
        close->gameObject()->AddComponent<Image>();
        Button* b = close->gameObject()->AddComponent<Button>();
        if (closeButton) *closeButton = b;
        auto* p = root->gameObject()->AddComponent<ScaleAnimProbe>();
        p->tfTableOfContent = content;
        p->_arrButtonClose = {b};
        Time::SetTimeScale(0.f);  // the popups animate in a paused game
        return p;
    }
    float ScaleOf(ScaleAnimProbe* p) { return p->tfTableOfContent->localScale().x; }
};

TEST_F(ScaleAnimTest, OpensWithAnOvershootInUnscaledTime) {
    ScaleAnimProbe* p = MakePopup();
    p->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(ScaleOf(p), 0.f);
    StepSeconds(0.3f);
    // The opening overshoots: 1.3 is reached at 0.3 s, and the scale settles at 1 after another
    // 0.15 s. One extra frame is allowed for the end to be reached.
    EXPECT_NEAR(ScaleOf(p), 1.3f, 1e-3f);
    StepSeconds(0.15f + 1.f / 60.f);
    EXPECT_NEAR(ScaleOf(p), 1.f, 1e-3f);
}

TEST_F(ScaleAnimTest, CloseFromMidOpenGrowsThenShrinksThenCallsBackThenHides) {
    ScaleAnimProbe* p = MakePopup();
    p->gameObject()->SetActive(true);
    StepSeconds(0.1f);
    float mid = ScaleOf(p);
    EXPECT_GT(mid, 0.f);
    EXPECT_LT(mid, 1.3f);
    std::vector<std::string> order;
    p->Close([&] {
        order.push_back(p->gameObject()->activeSelf() ? "callback while shown" : "callback hidden");
        // Adding 0.5 before the cast rounds to whole hundredths: a scale of 0.004 becomes 0.9 and
        // is written as 0.
        order.push_back("at scale " + std::to_string(static_cast<int>(ScaleOf(p) * 100 + 0.5f)));
    });
    float peak = 0.f, prev = mid;
    // The first drop sets shrinking; a rise after that clears grewThenShrank. So the scale may go
    // up and then down once, and a second bounce fails the test.
    bool grewThenShrank = true, shrinking = false;
    for (int i = 0; i < 60; ++i) {  // one second
        Step();
        float now = ScaleOf(p);
        peak = std::max(peak, now);
        if (now < prev) shrinking = true;
        else if (shrinking && now > prev) grewThenShrank = false;
        prev = now;
    }
    EXPECT_NEAR(peak, 1.3f, 1e-3f);
    EXPECT_TRUE(grewThenShrank);
    EXPECT_NEAR(ScaleOf(p), 0.f, 1e-3f);
    // The callback runs before the object is hidden, with the scale already at zero; code in a
    // callback can still rely on an active popup.
    EXPECT_EQ(order, (std::vector<std::string>{"callback while shown", "at scale 0"}));
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ScaleAnimTest, ACloseButtonReachesTheOverride) {
    Button* close = nullptr;
    ScaleAnimProbe* p = MakePopup(&close);
    p->gameObject()->SetActive(true);
    // Lets the opening finish, which takes 0.45 s, so the button is at full size when it is
    // clicked.
    StepSeconds(0.5f);
    driver_->Click(close->gameObject());
    EXPECT_EQ(p->closeClicks, 1);
    StepSeconds(0.5f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ScaleAnimTest, APopupReopenedWhileClosingStaysOpen) {
    ScaleAnimProbe* p = MakePopup();
    p->gameObject()->SetActive(true);
    StepSeconds(0.5f);
    bool called = false;
    p->Close([&] { called = true; });
    StepSeconds(0.2f);
    // Switched off and on 0.2 s into the close. The old close must neither hide the reopened popup
    // nor run its callback during the second that follows.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    StepSeconds(1.f);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FALSE(called);
    EXPECT_NEAR(ScaleOf(p), 1.f, 1e-3f);
}

TEST_F(GameWidgetsTest, FlexibleGridTable) {
    using Fit = FelexiableLayoutGroup::FitType;
    // Five children do not fit 2 x 2, so uniform gives 3 x 3 and cells of 300 / 3 = 100. Three
    // active and two inactive children count as five: 3 columns, 2 rows, cells of 100 x 150. With
    // padding 10 on both sides, (300 - 20) / 2 = 140. The fixed kinds round up instead: seven by
    // three columns needs 3 rows, seven by two rows needs 4 columns.
    struct Case {
        const char* what;
        Fit fit;
        int rows, columns, children, inactive;
        int padding;
        int expectRows, expectColumns;
        Vector2 expectCell;
    } cases[] = {
        {"uniform, five children", Fit::Uniform, 0, 0, 5, 0, 0, 3, 3, {100, 100}},
        {"fixed columns, seven by three", Fit::FixedColum, 0, 3, 7, 0, 0, 3, 3, {50, 50}},
        {"fixed rows, seven by two", Fit::FixedRow, 2, 0, 7, 0, 0, 2, 4, {50, 50}},
        {"width, inactive children count", Fit::Width, 0, 0, 3, 2, 0, 2, 3, {100, 150}},
        {"uniform with padding", Fit::Uniform, 0, 0, 4, 0, 10, 2, 2, {140, 140}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = MakeRect(nullptr, "Grid", {300, 300});
        auto* g = rt->gameObject()->AddComponent<FelexiableLayoutGroup>();
        g->fitType = c.fit;
        g->rows = c.rows;
        g->columns = c.columns;
        // The fixed rows expect this size unchanged; the uniform and width rows expect it to be
        // replaced by a computed one.
        g->cellSize = {50, 50};
        g->padding = RectOffset{c.padding, c.padding, c.padding, c.padding};
        std::vector<RectTransform*> kids;
        for (int i = 0; i < c.children + c.inactive; ++i) {
            kids.push_back(MakeRect(rt, "Cell" + std::to_string(i), {1, 1}));
            // The children past c.children are the inactive ones; they take part in the row and
            // column count but their positions are not checked.
            if (i >= c.children) kids.back()->gameObject()->SetActive(false);
        }
        Step();
        EXPECT_EQ(g->rows, c.expectRows);
        EXPECT_EQ(g->columns, c.expectColumns);
        EXPECT_NEAR(g->cellSize.x, c.expectCell.x, 1e-3f);
        EXPECT_NEAR(g->cellSize.y, c.expectCell.y, 1e-3f);
        for (int i = 0; i < c.children; ++i) {
            Vector3 gw[4], cw[4];
            rt->GetWorldCorners(gw);
            kids[i]->GetWorldCorners(cw);
            // Cells fill row by row from the top left. With 3 columns, child 4 is in column 1 and
            // row 1, so at cell size 100 it sits 100 right and 100 down, plus padding. Corner 1 is
            // the top left one.
            int col = i % c.expectColumns, row = i / c.expectColumns;
            EXPECT_NEAR(cw[1].x - gw[1].x, g->cellSize.x * col + c.padding, 1e-3f) << i;
            EXPECT_NEAR(gw[1].y - cw[1].y, g->cellSize.y * row + c.padding, 1e-3f) << i;
            EXPECT_NEAR(kids[i]->rect().width, g->cellSize.x, 1e-3f);
        }
        // Destroyed and stepped, so the old grid is gone before the next case builds its own.
        Object::Destroy(rt->gameObject());
        Step();
    }
}

TEST_F(GameWidgetsTest, FlexibleGridWithNothingToLayOut) {
    auto* rt = MakeRect(nullptr, "Grid", {300, 300});
    auto* g = rt->gameObject()->AddComponent<FelexiableLayoutGroup>();
    Step();
    EXPECT_EQ(g->rows, 0);
    EXPECT_EQ(g->columns, 0);
    // A fixed column count of zero leaves nothing to divide by: the layout must leave the child at
    // its own 10 x 10 size.
    g->fitType = FelexiableLayoutGroup::FitType::FixedColum;
    g->columns = 0;
    auto* kid = MakeRect(rt, "Cell", {10, 10});
    g->SetDirty();
    Step();
    EXPECT_EQ(kid->sizeDelta(), (Vector2{10, 10}));
}

TEST_F(GameWidgetsTest, JoystickClampsTheKnobAndMapsUpToForward) {
    auto* bg = MakeRect(nullptr, "Base", {200, 200});
    // The knob is a sibling of the base, not its child, so both local positions are measured from
    // the same canvas.
    auto* knob = MakeRect(nullptr, "Knob", {80, 80});
    auto* stick = bg->gameObject()->AddComponent<JoystickControl>();
    stick->joystickBG = bg;
    stick->joystickControl = knob;
    stick->magnitude = 50.f;
    // The canvas centre is at (960, 540), so this pointer lies 100 below it and the base moves to
    // (0, -100).
    input().SetPointerPosition({960, 540 - 100});
    Step();
    stick->ButtonDown();
    EXPECT_EQ(bg->localPosition(), (Vector3{0, -100, 0}));
    input().SetPointerPosition({960, 540 - 100 + 100});  // twice the magnitude, straight up
    Step();
    // The pointer is 100 above the base but the knob may move 50 at most, so it stops at -100 + 50
    // = -50.
    EXPECT_EQ(knob->localPosition(), (Vector3{0, -50, 0}));
    // Up on the screen becomes +z, and the length is 1 rather than the knob's distance.
    EXPECT_EQ(JoystickControl::direct(), (Vector3{0, 0, 1}));
    stick->ButtonUp();
    EXPECT_EQ(knob->localPosition(), Vector3::zero());
    // The direction is read without an instance, so the release has to zero it or readers would go
    // on seeing the last push.
    EXPECT_EQ(JoystickControl::direct(), Vector3::zero());
    EXPECT_FALSE(stick->active);
}

}  // namespace
