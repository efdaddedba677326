/*
 * Gives the display tests a loaded town with its display open, a driver for pointer input and a
 * visibility check. SetUp loads the scene, lets it run and keeps the display's pointer; tests then
 * reach it through hud(). A derived SetUp has to call this one first.
 */
#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "screens/display/GamePlayUI.h"
#include "support/EngineFixture.h"

namespace town_display {

// The town scene as the game ships it, on a fresh data folder, with its display open.
class TownDisplayTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        // The display opens while the scene runs, so the frames come before the check that it is
        // open.
        Step(2);
        UIManager* ui = UIManager::TryGetInstance();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->IsOpened<GamePlayUI>());
        hud_ = ui->GetUI<GamePlayUI>();
        driver_ = std::make_unique<engine::UITestDriver>(eng());
    }
    void TearDown() override {
        // The driver was built on the engine, so it goes before the base class tears down.
        driver_.reset();
        EngineTest::TearDown();
    }

    GamePlayUI& hud() { return *hud_; }
    engine::UITestDriver& driver() { return *driver_; }
    template <class T>
    static bool Shown(const engine::Ref<T>& r) {
        // A GameObject is asked directly, any other type through the object it sits on. For those,
        // an empty reference counts as not shown.
        if constexpr (std::is_same_v<T, engine::GameObject>) return engine::UITestDriver::IsActive(r.Get());
        else return r && engine::UITestDriver::IsActive(r->gameObject());
    }

private:
    GamePlayUI* hud_ = nullptr;
    std::unique_ptr<engine::UITestDriver> driver_;
};

}  // namespace town_display
