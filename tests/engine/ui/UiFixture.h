/*
 * Gives UI tests a running engine, a canvas at sorting order 0 and a driver that acts as the
 * pointer, plus helpers that build rectangles and images under a parent. Objects made here belong
 * to the engine, and the helpers return plain pointers to them.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "support/EngineFixture.h"

namespace ui_test {

// A fresh engine with a full-screen overlay canvas (1920x1080 reference) and a driver.
class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base must come first: the driver and the canvas both need the engine it starts.
        EngineTest::SetUp();
        driver_ = std::make_unique<engine::UITestDriver>(eng());
        canvas_ = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        // The driver was built on the engine, so it goes before the engine is shut down.
        driver_.reset();
        EngineTest::TearDown();
    }

public:
    // Public because setup lambdas call it through a reference to the fixture, which protected
    // access would refuse. Refresh gives the canvas its scale and size before the first frame.
    engine::Canvas* MakeCanvas(const std::string& name, int order) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::CanvasScaler>();
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        c->Refresh();
        return c;
    }

    // A rectangle centred on its anchor point.
    engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name);
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Parented without keeping the world position, so the position and size below are relative
        // to the parent.
        rt->SetParent(parent, false);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }

    engine::Image* MakeImage(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                             engine::Vector2 size) {
        return MakeRect(parent, name, pos, size)->gameObject()->AddComponent<engine::Image>();
    }

    engine::Transform* root() { return canvas_->transform(); }
    engine::UITestDriver& driver() { return *driver_; }

    // Not owned; usable only between SetUp and TearDown.
    engine::Canvas* canvas_ = nullptr;
    std::unique_ptr<engine::UITestDriver> driver_;
};

}  // namespace ui_test
