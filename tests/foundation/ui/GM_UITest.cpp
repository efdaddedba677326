/*
 * Drives the popup manager through opens and closes and compares what is visible, what is current
 * and what is queued. The fixture registers a hud as the main object and three hidden popups, and
 * records the manager's open and close events as text. A popup asked for while another is current
 * waits in the queue; a close shows the next queued popup, or brings the hud back when none is
 * left. Being visible and being current are separate states, so the tests check them separately.
 */
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM_UI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Empty marker types: the manager is asked for a popup by component type, so one type per object
// tells them apart. Nobody is put on no object.
struct PopupA : Behaviour {};
struct PopupB : Behaviour {};
struct PopupC : Behaviour {};
struct Hud : Behaviour {};
struct Nobody : Behaviour {};

class GM_UITest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hud_ = Make<Hud>("Hud", true);
        a_ = Make<PopupA>("A", false);
        b_ = Make<PopupB>("B", false);
        c_ = Make<PopupC>("C", false);
        ui_ = GameObject::Create("GM")->AddComponent<GM_UI>();
        // The hud comes first because a request for a type that no listed object carries falls
        // back to the first entry.
        ui_->_listObjUI = {hud_, a_, b_, c_};
        ui_->_listObjMainUI = {hud_};
        ui_->ON_UI_OPEN.Add([this](GameObject* go) { events_.push_back("open " + go->name()); });
        ui_->ON_UI_CLOSE.Add([this](GameObject* go) { events_.push_back("close " + go->name()); });
    }
    template <class T>
    GameObject* Make(const std::string& name, bool active) {
        auto* go = GameObject::Create(name);
        go->AddComponent<T>();
        go->SetActive(active);
        return go;
    }
    // Which of hud, A, B, C are active, as "HABC" letters or '-'.
    std::string Shown() const {
        std::string s;
        s += hud_->activeSelf() ? 'H' : '-';
        s += a_->activeSelf() ? 'A' : '-';
        s += b_->activeSelf() ? 'B' : '-';
        s += c_->activeSelf() ? 'C' : '-';
        return s;
    }
    std::string Pending() const {
        std::string s;
        // Reads the name of each queued object, so it must not be called while a destroyed one is
        // still in the queue.
        for (auto& r : ui_->_listObjPopupPendingToOpen) s += r->name();
        return s;
    }
    std::string Current() const { return ui_->_objPopupOpenCurrent ? ui_->_objPopupOpenCurrent->name() : "-"; }

    GameObject *hud_, *a_, *b_, *c_;
    GM_UI* ui_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(GM_UITest, TheQueueScenarioStepByStep) {
    // The rows share one manager: each starts from the state the row above left, so they cannot be
    // reordered or run alone.
    struct StepCase {
        const char* what;
        void (*act)(GM_UI&);
        std::string shown, current, pending;
    } steps[] = {
        {"open A hides the hud and shows A", [](GM_UI& u) { u.OpenUI<PopupA>(); }, "-A--", "A", ""},
        {"open B queues it", [](GM_UI& u) { u.OpenUI<PopupB>(); }, "-A--", "A", "B"},
        {"close A shows B, pending, not current", [](GM_UI& u) { u.CloseUI<PopupA>(); }, "--B-", "-", "B"},
        {"open C while B shows: at once, current", [](GM_UI& u) { u.OpenUI<PopupC>(); }, "--BC", "C", "B"},
        {"close C: B shown again, hud still hidden", [](GM_UI& u) { u.CloseUI<PopupC>(); }, "--B-", "-", "B"},
        {"close B: the hud is back", [](GM_UI& u) { u.CloseUI<PopupB>(); }, "H---", "-", ""},
        {"close A when not shown: the hud stays", [](GM_UI& u) { u.CloseUI<PopupA>(); }, "H---", "-", ""},
    };
    for (auto& s : steps) {
        s.act(*ui_);
        EXPECT_EQ(Shown(), s.shown) << s.what;
        EXPECT_EQ(Current(), s.current) << s.what;
        EXPECT_EQ(Pending(), s.pending) << s.what;
    }
    EXPECT_EQ(log().Count("GM_UI -> OpenUI"), 3);
    EXPECT_EQ(log().Count("GM_UI -> CloseUI -> Open Pending UI"), 2);
    // B opens twice, after A closes and again after C closes, because a popup shown from the queue
    // stays queued until its own close. The hud's return adds no open event.
    EXPECT_EQ(events_, (std::vector<std::string>{"close Hud", "open A", "close A", "open B", "open C", "close C",
                                                 "open B", "close B"}));
}

TEST_F(GM_UITest, GetAndOpenReturnsTheQueuedPopupAndMissingTypesTargetTheFirst) {
    ui_->OpenUI<PopupA>();
    PopupB* b = ui_->GetAndOpenUI<PopupB>();
    EXPECT_EQ(b, b_->GetComponent<PopupB>());
    EXPECT_FALSE(b_->activeSelf());
    EXPECT_TRUE(log().Contains("GM_UI -> GetAndOpenUI"));
    EXPECT_EQ(ui_->GetUI<PopupA>(), a_->GetComponent<PopupA>());
    // A type nobody carries targets the first listed object (the hud, a main object: shown only).
    EXPECT_EQ(ui_->GetUI<Nobody>(), nullptr);
    ui_->OpenUI<Nobody>();
    EXPECT_TRUE(hud_->activeSelf());
    EXPECT_EQ(Current(), "A");
}

TEST_F(GM_UITest, RequestingTheCurrentPopupQueuesItAndItsCloseRemovesIt) {
    ui_->OpenUI<PopupA>();
    ui_->OpenUI<PopupA>();
    EXPECT_EQ(Pending(), "A");
    // A was queued behind itself, yet one close empties both the current slot and the queue, so A
    // does not come back and the hud returns.
    ui_->CloseUI<PopupA>();
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(Shown(), "H---");
}

TEST_F(GM_UITest, ClosingAPopupThatIsNotShownBringsTheHudBackOverTheCurrentOne) {
    ui_->OpenUI<PopupA>();
    events_.clear();
    // B is hidden and nothing is pending: only the main interface changes, A stays current.
    ui_->CloseUI<PopupB>();
    EXPECT_EQ(Shown(), "HA--");
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(log().Contains("GM_UI -> CloseUI -> Open Pending UI"));
}

TEST_F(GM_UITest, ADestroyedPendingPopupIsSkipped) {
    ui_->OpenUI<PopupA>();
    ui_->OpenUI<PopupB>();
    Object::DestroyImmediate(b_);
    // The object is gone, so the pointer is cleared. The checks below read the hud and A directly,
    // since Shown() would go through b_.
    b_ = nullptr;
    ui_->CloseUI<PopupA>();
    EXPECT_TRUE(hud_->activeSelf());
    EXPECT_FALSE(a_->activeSelf());
}

}  // namespace
