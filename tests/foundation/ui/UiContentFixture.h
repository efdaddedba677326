/*
 * Builds a temporary content folder, starts the engine on it and loads a canvas with the screen
 * manager, so that tests run against their own templates. The order is fixed: files first, then
 * the folder setting, then the engine, then the objects that use its content.
 */
#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace ui_content {

// A fresh engine whose content folder holds the test screen templates under "UI/" (from
// tests/foundation/ui/resources) beside the game's own player data, with a canvas carrying
// UIManager and its screen parent.
class UiContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        content_ = std::make_unique<testing_support::TempFolder>();
        fs::path game = CAT_CONTENT_DIR;
        fs::path res = content_->path() / "resources";
        // The parent folder has to exist before the copies below, which do not create missing
        // parents.
        fs::create_directories(res);
        fs::copy(fs::path(CAT_TESTS_DIR) / "foundation" / "ui" / "resources" / "UI", res / "UI",
                 fs::copy_options::recursive);
        fs::copy(game / "resources" / "UserData.json", res / "UserData.json");
        fs::copy(game / "resources" / "Events", res / "Events", fs::copy_options::recursive);
        fs::copy(game / "layers.json", content_->path() / "layers.json");
        // Has to be set before the base SetUp, so that the engine starts with this folder.
        settings_.contentFolder = content_->path();
        EngineTest::SetUp();
        driver_ = std::make_unique<engine::UITestDriver>(eng());
        // "#screens" refers to the child's id. Anchors from 0 to 1 with a zero size delta stretch
        // that child over the whole canvas.
        canvas_ = LoadOne(R"({"objects": [
          {"name": "UIManager", "components": [
             {"type": "RectTransform"}, {"type": "CanvasScaler"}, {"type": "Canvas"},
             {"type": "UIManager", "CanvasParentTF": "#screens"}],
           "children": [{"id": "screens", "name": "Screens", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}]})");
        ui_ = canvas_->GetComponent<UIManager>();
    }
    void TearDown() override {
        driver_.reset();
        EngineTest::TearDown();
        // Released last, after the engine that was using the folder.
        content_.reset();
    }

    engine::UITestDriver& driver() { return *driver_; }
    UIManager& ui() { return *ui_; }

    std::unique_ptr<testing_support::TempFolder> content_;
    std::unique_ptr<engine::UITestDriver> driver_;
    engine::GameObject* canvas_ = nullptr;
    UIManager* ui_ = nullptr;
};

}  // namespace ui_content
