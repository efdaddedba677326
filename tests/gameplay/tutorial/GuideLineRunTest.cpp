/*
 * Plays the shipped town through scripted key and pointer events and follows the first guide line
 * from its drawing to its stored end. StartTown writes the store, loads the scene and looks up the
 * line, Script queues input, and the remaining helpers read the scene between steps. StartTown has
 * to run before line_ is used, and a key that should count as already stored has to be written
 * before the scene loads.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/tutorial/LineRendererTutorial.h"
#include "screens/display/GamePlayUI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The shipped town from a fresh store at level 1: the cat walks into the first crate's guide
// line, taps the attack button where it shows on screen, then breaks the crate with the keyboard.
class GuideLineRun : public testing_support::EngineTest {
protected:
    // A failed ASSERT leaves only this function, not the test that called it, so a test that
    // dereferences line_ checks it first.
    void StartTown() {
        {
            // The inner scope ends this store's life before the scene loads and the game turns to
            // the same data.
            PrefsStore store(dataDir());
            store.SetInt("Level", 1);
            store.SetInt("XP", 0);
        }
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step();
        for (LineRendererTutorial* t : FindObjectsOfType<LineRendererTutorial>(true))
            if (t->lineName == "Tutorial_Line_1") line_ = t;
    }
    void Script(const std::string& events) {
        const auto file = dataDir() / "guide_line.json";
        std::ofstream(file) << "{\"events\": [" << events << "]}";
        std::string error;
        ASSERT_TRUE(eng().Module<ScriptedInput>().LoadFile(file, error)) << error;
    }
    bool LineDrawn() const {
        // A line that was not found reads as not drawn, the same as an inactive object in its
        // hierarchy or a disabled renderer.
        if (!line_ || !line_->gameObject()->activeInHierarchy()) return false;
        auto* lr = line_->gameObject()->GetComponent<LineRenderer>();
        return lr && lr->enabled();
    }
    GameObject* Hint() const {
        GamePlayUI* display = UIManager::TryGetInstance() ? UIManager::TryGetInstance()->GetUI<GamePlayUI>() : nullptr;
        return display ? display->attackTutorial.Get() : nullptr;
    }
    OnScreenButton* AttackButton() const {
        for (OnScreenButton* b : FindObjectsOfType<OnScreenButton>(true))
            if (b->gameObject()->name() == "AttackButton") return b;
        return nullptr;
    }
    LineRendererTutorial* line_ = nullptr;
};

TEST_F(GuideLineRun, WalkInTapAttackBreakTheCrateAndTheLineIsGoneForGood) {
    StartTown();
    ASSERT_NE(line_, nullptr);
    Step(10);
    EXPECT_TRUE(LineDrawn());
    ASSERT_NE(Hint(), nullptr);
    EXPECT_FALSE(Hint()->activeSelf());

    // The key is held for 1.5 seconds, and the 2 second step leaves half a second after its
    // release.
    Script(R"({"time": 0.0, "type": "press", "key": "w"}, {"time": 1.5, "type": "release", "key": "w"})");
    StepSeconds(2.f);
    EXPECT_TRUE(Hint()->activeSelf()) << "the cat is in the line's volume";
    EXPECT_TRUE(LineDrawn());

    OnScreenButton* attack = AttackButton();
    ASSERT_NE(attack, nullptr);
    // The point comes from the live button, so the tap follows the button if its layout moves.
    const Vector2 at = attack->areaCenter();
    Script(fmt::format(R"({{"time": 0.0, "type": "pointerDown", "button": 0, "position": [{0}, {1}]}},
                          {{"time": 0.1, "type": "pointerUp", "button": 0, "position": [{0}, {1}]}})",
                       at.x, at.y));
    StepSeconds(0.5f);
    EXPECT_FALSE(Hint()->activeSelf()) << "the press on the attack button hides it";

    // Four taps 2.5 seconds apart, the last at 9.0, leave 2 of the 11 seconds for the crate's end
    // to play out.
    Script(R"({"time": 1.5, "type": "tap", "key": "j"}, {"time": 4.0, "type": "tap", "key": "j"},
              {"time": 6.5, "type": "tap", "key": "j"}, {"time": 9.0, "type": "tap", "key": "j"})");
    StepSeconds(11.f);
    EXPECT_EQ(Prefs::GetInt("Tutorial_Line_1"), 1);
    EXPECT_FALSE(LineDrawn());
    EXPECT_FALSE(Hint()->activeSelf());
}

TEST_F(GuideLineRun, AStoredLineIsNotDrawnAgain) {
    {
        // StartTown opens the store again but sets just Level and XP, so this key is still there
        // when the scene loads.
        PrefsStore store(dataDir());
        store.SetInt("Tutorial_Line_1", 1);
    }
    StartTown();
    Step(5);
    EXPECT_FALSE(LineDrawn());
}

}  // namespace
