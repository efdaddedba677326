/*
 * Drives the pointer through the fixture's test driver, or through raw touches, and checks which
 * object receives the press, drag and click. A probe component records the events in order, while
 * buttons count clicks through a listener. The cases cover raycast blocking, climbing from a hit
 * object to a handler above it, the drag threshold, handlers wired in content, throwing handlers
 * and clipped scroll content.
 */
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// Records every pointer event it gets, by kind.
class PointerProbe : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Kinds are kept in arrival order, so a test can compare the whole sequence and also catch
    // events that should not have come.
    std::vector<std::string> events;
    // One entry per "drag" event; their sum is the whole distance reported.
    std::vector<Vector2> dragDeltas;
    // Overwritten by each press, so it holds the press position of the latest one.
    Vector2 lastPress;
    void OnPointerDown(PointerEventData& d) override { events.push_back("down"); lastPress = d.pressPosition; }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& d) override { events.push_back("drag"); dragDeltas.push_back(d.delta); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};
ENGINE_REGISTER_TYPE(PointerProbe, Behaviour, "Tests.PointerProbe");

// A target for authored click handlers.
class ClickTarget : public Behaviour {
public:
    // Counts calls of Hit, so another listener can tell whether Hit has already run.
    int hits = 0;
    void Hit() { ++hits; }
};
// The registered name is what content writes as the component's "type"; the method registration
// below lets a call name "Hit" as a string.
ENGINE_REGISTER_TYPE(ClickTarget, Behaviour, "Tests.ClickTarget");
ENGINE_REGISTER_METHOD(ClickTarget, Hit);

class PointerEventsTest : public UiTest {
protected:
    // The Image gives the button an area the raycast can hit. The listener keeps the pointer, not
    // the value, so the counter must outlive any click on the button.
    Button* MakeButton(Transform* parent, const std::string& name, Vector2 pos, int* clicks) {
        Image* img = MakeImage(parent, name, pos, {200, 100});
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerEventsTest, ClickThroughTheRaycastRunsTheHandler) {
    int clicks = 0;
    Button* b = MakeButton(root(), "Play", {0, 0}, &clicks);
    // Click returns the object that took it, so this checks the raycast result as well as the
    // handler.
    EXPECT_EQ(driver().Click(b->gameObject()), b->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, WhatBlocksOrAllowsAClick) {
    struct Case {
        const char* what;
        // A plain function pointer: the setups capture nothing and get the fixture, button and
        // cover as arguments. The cover starts active and on top, so an empty setup is the
        // blocking case.
        void (*setup)(PointerEventsTest&, Button*, GameObject* cover);
        int clicks;
    } cases[] = {
        {"an image over the button blocks it", [](PointerEventsTest&, Button*, GameObject*) {}, 0},
        {"a cover that is no raycast target lets it through",
         [](PointerEventsTest&, Button*, GameObject* cover) { cover->GetComponent<Image>()->raycastTarget = false; }, 1},
        {"an inactive cover lets it through", [](PointerEventsTest&, Button*, GameObject* cover) { cover->SetActive(false); }, 1},
        {"a cover under a group that does not block lets it through",
         [](PointerEventsTest&, Button*, GameObject* cover) {
             cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         }, 1},
        {"a cover drawn first (earlier sibling) does not block",
         [](PointerEventsTest&, Button*, GameObject* cover) { cover->transform()->SetAsFirstSibling(); }, 1},
        {"a non-interactable button does not fire",
         [](PointerEventsTest&, Button* b, GameObject* cover) { cover->SetActive(false); b->SetInteractable(false); }, 0},
        {"a group that is not interactable stops it",
         [](PointerEventsTest&, Button* b, GameObject* cover) {
             // The cover is switched off first; otherwise it would block the click by itself and
             // the case would prove nothing about the group.
             cover->SetActive(false);
             b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         }, 0},
        {"a higher canvas over it blocks it",
         [](PointerEventsTest& t, Button*, GameObject* cover) {
             cover->SetActive(false);
             // Order 5 is above the fixture canvas's 0, so the shade wins although it belongs to
             // another hierarchy.
             Canvas* top = t.MakeCanvas("Top", 5);
             t.MakeImage(top->transform(), "Shade", {0, 0}, {1920, 1080});
         }, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        auto* holder = MakeRect(root(), "Holder", {0, 0}, {1920, 1080});
        Button* b = MakeButton(holder, "Button", {0, 0}, &clicks);
        // Created after the button, so it is the later sibling and is drawn on top. It spans x
        // from -50 to 150 around the holder's centre and so covers the button's centre at 0.
        GameObject* cover = MakeImage(holder, "Cover", {50, 0}, {200, 100})->gameObject();
        c.setup(*this, b, cover);
        driver().Click(b->gameObject());
        EXPECT_EQ(clicks, c.clicks);
        Object::Destroy(holder->gameObject());
        // The extra canvas is a root object, not a child of the holder, so it has to be removed
        // separately or it would cover the cases after it.
        if (GameObject* top = GameObject::Find("Top")) Object::Destroy(top);
        Step();
    }
}

TEST_F(PointerEventsTest, PressGoesToTheNearestHandlerAndUpToThePressedObject) {
    auto* panel = MakeImage(root(), "Panel", {0, 0}, {600, 600});
    auto* probe = panel->gameObject()->AddComponent<PointerProbe>();
    // A child image without handlers: the press climbs to the panel.
    Image* icon = MakeImage(panel->transform(), "Icon", {0, 0}, {100, 100});
    driver().PointerDown(icon->gameObject());
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
    EXPECT_EQ(probe->lastPress, driver().CenterOf(icon->gameObject()));
    // Released far outside: up still reaches the pressed object, but no click.
    driver().PointerUpAt({10, 10});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up"}));
    driver().Click(icon->gameObject());
    // Events accumulate over both gestures. A complete click adds down, up and click, in that
    // order.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
}

TEST_F(PointerEventsTest, DragReportsDeltasAfterTheThresholdAndCancelsTheClickBelow) {
    auto* area = MakeImage(root(), "Area", {0, 0}, {1000, 1000});
    auto* probe = area->gameObject()->AddComponent<PointerProbe>();
    int clicks = 0;
    Button* b = MakeButton(area->transform(), "Cell", {0, 0}, &clicks);
    Vector2 from = driver().CenterOf(b->gameObject());
    // Four moves of 25 pixels each.
    driver().Drag(from, from + Vector2{100, 0}, 4);
    // The button took the press; the area above it takes the drag.
    ASSERT_GE(probe->events.size(), 3u);
    // The probe sees neither "down" nor "up", because the button is the nearer handler for those.
    // It has no drag handler, so the drag climbs on to the area.
    EXPECT_EQ(probe->events.front(), "begin");
    EXPECT_EQ(probe->events.back(), "end");
    float total = 0.f;
    for (auto& d : probe->dragDeltas) total += d.x;
    // The distance travelled before the drag was recognised must not be lost: the deltas add up to
    // the full 100.
    EXPECT_NEAR(total, 100.f, 1e-3f);
    EXPECT_EQ(clicks, 0);
    // A move under the threshold is still a click.
    driver().Drag(from, from + Vector2{5, 0}, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, AuthoredClickHandlersRunBeforeCodeAddedOnes) {
    // The canvas has order 1, above the fixture's canvas at 0, so the click meets this menu first.
    // The "#target" reference is resolved through the "id" of the sibling object.
    GameObject* go = LoadOne(R"({"objects": [
      {"name": "Menu", "components": [{"type": "RectTransform"}, {"type": "CanvasScaler"}, {"type": "Canvas", "sortingOrder": 1}],
       "children": [
         {"id": "target", "name": "Target", "components": [{"type": "Tests.ClickTarget"}]},
         {"name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
            {"type": "Button", "onClick": {"calls": [{"target": "#target", "method": "Hit"}]}}]}]}]})");
    auto* target = go->transform()->Find("Target")->gameObject()->GetComponent<ClickTarget>();
    auto* play = go->transform()->Find("Play")->gameObject();
    std::vector<int> seen;
    // Reads the count while the click is being handled. It sees 1 only if the authored call has
    // already run; the other order would record 0.
    play->GetComponent<Button>()->onClick.AddListener([&] { seen.push_back(target->hits); });
    driver().Click(play);
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(PointerEventsTest, TouchesDriveThePointerToo) {
    int clicks = 0;
    Button* b = MakeButton(root(), "Tap", {0, 0}, &clicks);
    input().SetTouch(3, driver().CenterOf(b->gameObject()));
    // The press and the release each need their own frame. Ending the touch before this Step would
    // leave no frame in which the finger is down.
    Step();
    input().EndTouch(3);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
    auto* img = MakeImage(root(), "Bad", {0, 0}, {100, 100});
    auto* b = img->gameObject()->AddComponent<Button>();
    int after = 0;
    b->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
    driver().Click(img->gameObject());
    EXPECT_TRUE(log().ContainsSubstring("broken handler"));
    // Drops the throwing listener, so the second click shows only that the button still works
    // after the failure.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { ++after; });
    driver().Click(img->gameObject());
    EXPECT_EQ(after, 1);
}

TEST_F(PointerEventsTest, ScrollViewClipsAndScrolls) {
    // A 400x400 viewport holding an 400x1200 column, scrolled vertically only.
    auto* view = MakeImage(root(), "View", {0, 300}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = MakeRect(view->transform(), "Content", {0, 0}, {400, 1200});
    // Pins the column to the viewport's top edge and stretches it across the width. Size is an
    // addition to the anchored span, so the width must go from 400 to 0 here, or the column would
    // be 800 wide.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
    int clicks = 0;
    Button* low = MakeButton(content, "Low", {0, 0}, &clicks);
    auto* lrt = dynamic_cast<RectTransform*>(low->transform());
    lrt->SetAnchorMin({0.5f, 1});
    lrt->SetAnchorMax({0.5f, 1});
    // The viewport covers y 640 to 1040 on screen. The button's centre is 1000 below the column's
    // top, at 1040 - 1000 = 40, well outside it.
    lrt->SetAnchoredPosition({0, -1000});
    // 1 is the top of the content and 0 its end.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
    // Below the viewport: clipped, nothing there takes the hit.
    EXPECT_EQ(driver().HitAt(driver().CenterOf(low->gameObject())), nullptr);
    // The column can move by 1200 - 400 = 800, so a drag of 1000 stops at the end. The button's
    // centre is then at 40 + 800 = 840, the middle of the viewport, where a click reaches it.
    driver().Drag({960, 700}, {960, 1700}, 10);  // far past the end: clamped
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
    driver().Click(low->gameObject());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
