/*
 * Moves the cat away from its checkpoint in the town scene, clicks the display's respawn button
 * and checks that the cat is back, active and still in play.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "screens/display/GamePlayUI.h"
#include "screens/display/UIElement_RespawnButton.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RespawnButtonTest : public testing_support::EngineTest {};

TEST_F(RespawnButtonTest, TheDisplaysRespawnButtonPutsTheCatAtItsCheckpoint) {
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
    // Gives the scene a few frames to open the display, which is fetched next without a null
    // check.
    Step(3);
    GamePlayUI* hud = UIManager::TryGetInstance()->GetUI<GamePlayUI>();
    auto* button = hud->GetComponentInChildren<UIElement_RespawnButton>();
    ASSERT_TRUE(button && button->_btn) << "the display carries the button with its own Button";
    Player* cat = LevelManager::TryGetInstance()->Player();
    Transform* spot = CheckPointManager::TryGetInstance()->GetCurrentCheckPoint();
    // The offset is about 7.2 units long, far outside the 0.2 allowed below, so the test cannot
    // pass without a respawn.
    cat->transform()->SetPosition(spot->position() + Vector3{4.f, 0.f, 6.f});
    Step();

    UITestDriver driver(eng());
    driver.Click(button->gameObject());
    // Lets the respawn finish before the position is read. The tolerance leaves room for a small
    // shift on landing.
    Step(3);
    EXPECT_LT((cat->transform()->position() - spot->position()).magnitude(), 0.2f);
    EXPECT_TRUE(cat->gameObject()->activeSelf());
    EXPECT_TRUE(GameManager::TryGetInstance()->IsState(GameState::GamePlay));
}

}  // namespace
