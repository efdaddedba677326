/*
 * Tests the developer tools in the shipped town: the cheat panel with its level entry, teleport
 * and revive, the label that prints a position, and the creative tools that hide the interface.
 * Town() loads the scene as a development build or not and finds the panel; the tests then press
 * its buttons through the UI driver and read the result from the managers, the log or the cat's
 * position. The label test alone needs no town and loads a small object tree of its own.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "screens/display/GamePlayUI.h"
#include "screens/tools/CanvasCheatUI.h"
#include "screens/tools/CreativeTools.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::UITestDriver;

namespace {

// The shipped town, built as a development build or not.
class ToolsTest : public testing_support::EngineTest {
protected:
    void Town(bool development) {
        // Set before the scene loads, because the panel decides while loading whether to be
        // active: the first test looks at it before any frame has run.
        engine::Application::SetDebugBuild(development);
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        // The argument includes inactive objects; outside a development build the panel could not
        // be found without it.
        panel_ = engine::FindObjectOfType<CanvasCheatUI>(true);
        ASSERT_NE(panel_, nullptr);
        driver_ = std::make_unique<UITestDriver>(eng());
    }
    GameObject* Cat() { return LevelManager::Instant()->player->gameObject(); }
    engine::Vector3 CatAt() { return Cat()->transform()->position(); }
    // Fills the three fields, presses the button and runs four frames, so callers can read the
    // cat's position straight afterwards.
    void Tele(const char* x, const char* y, const char* z) {
        panel_->_inputFieldX->SetText(x);
        panel_->_inputFieldY->SetText(y);
        panel_->_inputFieldZ->SetText(z);
        driver_->Click(panel_->_btnTele->gameObject());
        Step(4);
    }

    CanvasCheatUI* panel_ = nullptr;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(ToolsTest, OutsideADevelopmentBuildThePanelIsInactiveFromTheFirstFrame) {
    Town(false);
    EXPECT_FALSE(panel_->gameObject()->activeSelf()) << "before any frame";
    Step();
    EXPECT_FALSE(panel_->gameObject()->activeInHierarchy());
    // Pressing a button on the inactive panel must have no effect, so the popup stays hidden.
    driver_->Click(panel_->_btnOpenCheatPopup->gameObject());
    EXPECT_FALSE(panel_->_objCheatPopup->activeSelf());
}

TEST_F(ToolsTest, TheLevelEntryActsAtEveryChangeAndRefusesWhatIsNoLevel) {
    Town(true);
    Step(3);
    ASSERT_TRUE(panel_->gameObject()->activeInHierarchy());
    EXPECT_FALSE(panel_->_objCheatPopup->activeSelf()) << "the popup starts hidden";
    driver_->Click(panel_->_btnOpenCheatPopup->gameObject());
    EXPECT_TRUE(panel_->_objCheatPopup->activeSelf());

    std::vector<std::pair<int, int>> changes;
    GM::Instant()->action->OnCatLevelChange.Add([&](int from, int to) { changes.emplace_back(from, to); });
    panel_->_inputField->Type("12");
    // Typing goes character by character: "1" sets level 1, then "12" sets level 12. The second
    // pair is 11 to 12 and not 1 to 12, so the event's first value is the new level less one, not
    // the level held before.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {11, 12}})) << "one call per text change";
    EXPECT_EQ(ExperienceManager::Instant()->currentLevel, 12);

    struct Refused {
        const char* text;
        const char* line;
    };
    // Two kinds of refusal: "a" and the empty entry do not parse, while "0" and "-3" parse but lie
    // below the first level. Each has its own log line.
    const Refused refused[] = {
        {"a", "CanvasCheatUI: the level entry 'a' is not a whole number"},
        {"0", "CanvasCheatUI: level 0 is below 1; the level stays"},
        {"-3", "CanvasCheatUI: level -3 is below 1; the level stays"},
        {"", "CanvasCheatUI: the level entry '' is not a whole number"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.text);
        // SetText replaces the whole text in one change, so "-3" is judged as a whole and not
        // first as a lone minus sign.
        panel_->_inputField->SetText(r.text);
        EXPECT_EQ(ExperienceManager::Instant()->currentLevel, 12);
        EXPECT_TRUE(log().Contains(r.line)) << r.line;
    }
    // Still the two changes from the typing: no refused entry raised the event.
    EXPECT_EQ(changes.size(), 2u);

    // The level-up button: one level up.
    driver_->Click(panel_->_btnLevelUpCat->gameObject());
    EXPECT_EQ(ExperienceManager::Instant()->currentLevel, 13);
    driver_->Click(panel_->_btnHalloween->gameObject());
    EXPECT_EQ(ExperienceManager::Instant()->currentLevel, 13) << "the Halloween button does nothing";
    driver_->Click(panel_->_btnCloseCheatPopup->gameObject());
    EXPECT_FALSE(panel_->_objCheatPopup->activeSelf());
}

TEST_F(ToolsTest, TheTeleportTakesThreeWholeNumbersAndTheReviveGoesToTheCheckpoint) {
    Town(true);
    Step(3);
    driver_->Click(panel_->_btnOpenCheatPopup->gameObject());
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        bool moves;
        float toX, toZ;
    };
    // A leading space or plus sign is accepted; a fraction, an empty field or a letter is not. One
    // bad field stops the whole move: in the fourth row x and z are valid, but the empty y keeps
    // the cat in place.
    const Case cases[] = {
        {"10", "0", "20", true, 10.f, 20.f},
        {"-3", " 1", "+5", true, -3.f, 5.f},
        {"1.5", "0", "2", false, 0.f, 0.f},
        {"4", "", "4", false, 0.f, 0.f},
        {"x", "0", "0", false, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + "," + c.z);
        // Read again in each row because the cat stays where the last accepted row put it: the
        // refused rows must leave it near x -3, z 5.
        const engine::Vector3 from = CatAt();
        const int errors = log().CountAtLevel(engine::LogLevel::Error);
        Tele(c.x, c.y, c.z);
        const engine::Vector3 at = CatAt();
        if (c.moves) {
            EXPECT_NEAR(at.x, c.toX, 0.01f);
            EXPECT_NEAR(at.z, c.toZ, 0.01f);
        } else {
            EXPECT_NEAR(at.x, from.x, 0.01f);
            EXPECT_NEAR(at.z, from.z, 0.01f);
            // Exactly one more error for each refused row, counted from the total before the
            // press.
            EXPECT_EQ(log().CountAtLevel(engine::LogLevel::Error), errors + 1) << "the parse error is logged";
        }
    }

    GamePlayUI* display = UIManager::Instant()->GetUI<GamePlayUI>();
    // Hidden first, so that finding it shown at the end proves that the revive brought it back.
    display->DisableTopPanel();
    driver_->Click(panel_->_btnRevive->gameObject());
    Step(4);
    // The last teleport left the cat near (-3, 5) in x and z, so reaching (0, -2) is a real move.
    EXPECT_NEAR(CatAt().x, 0.f, 0.05f) << "the town's first checkpoint";
    EXPECT_NEAR(CatAt().z, -2.f, 0.05f);
    EXPECT_TRUE(display->topPanel->activeSelf());
}

TEST_F(ToolsTest, ThePositionLabelTruncatesTowardZeroAfterTheUpdates) {
    GameObject* label = LoadOne(R"({"objects": [
      {"name": "Target", "position": [-3.7, 0.2, 10.9]},
      {"name": "Label", "components": [{"type": "PositionLoger"}],
       "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
    ASSERT_NE(label, nullptr);
    auto* loger = engine::FindObjectOfType<PositionLoger>();
    ASSERT_NE(loger, nullptr);
    ASSERT_TRUE(loger->_tmp) << "the first text label among its children";
    Step();
    EXPECT_EQ(loger->_tmp->text(), "") << "no target, no text";
    GameObject* target = GameObject::Find("Target");
    loger->_tfTarget = target->transform();
    Step();
    // Dropping the fraction turns -3.7 into -3, where rounding down would give -4, and 10.9 into
    // 10, where rounding to nearest would give 11.
    EXPECT_EQ(loger->_tmp->text(), "-3,0,10");
}

TEST_F(ToolsTest, TheCreativeButtonTwiceRestoresBothAlphasAndTheSupportTogglesItsObjects) {
    Town(false);
    Step(3);
    GameObject* tools = GameObject::Find("CreativeTools");
    // A search by name passes over inactive objects, so null here means that the tools are hidden;
    // the lookup below includes inactive ones.
    ASSERT_EQ(tools, nullptr) << "inactive until a creative set-up shows it";
    auto* support = engine::FindObjectOfType<CreativeSupport>(true);
    ASSERT_NE(support, nullptr);
    support->gameObject()->SetActive(true);
    Step();
    auto* fade = engine::FindObjectOfType<CreativeBuild>();
    ASSERT_NE(fade, nullptr);
    GamePlayUI* display = UIManager::Instant()->GetUI<GamePlayUI>();
    // The first press takes both alphas to 0 and the second back to 1, on the tool's own canvas
    // group and on the display's alike.
    for (int press = 1; press <= 2; ++press) {
        driver_->Click(fade->button->gameObject());
        const float expected = press == 1 ? 0.f : 1.f;
        EXPECT_EQ(fade->canvasGroup->alpha(), expected) << press;
        EXPECT_EQ(display->canvasGroup->alpha(), expected) << press;
    }

    EXPECT_FALSE(support->dropDown->activeSelf());
    driver_->Click(support->toggleShowDropDown->gameObject());
    EXPECT_TRUE(support->dropDown->activeSelf());
    // One toggle drives both lists, so they must show and hide together.
    EXPECT_TRUE(support->dropDownSkin->activeSelf());
    driver_->Click(support->toggleShowDropDown->gameObject());
    EXPECT_FALSE(support->dropDown->activeSelf());
    EXPECT_FALSE(support->dropDownSkin->activeSelf());
    driver_->Click(support->hideAllUIButton->gameObject());
    EXPECT_FALSE(support->mainCanvas->activeSelf());
    // Calls the handler directly instead of clicking; it must show again the canvas that the click
    // hid.
    support->OnToggleUIButton();
    EXPECT_TRUE(support->mainCanvas->activeSelf());
}

}  // namespace
