/*
 * Loads a shake controller with four child impulse sources from inline scene text, then asks it
 * for shakes and reads the impulse manager's history to see which source fired. The history is the
 * only evidence of a shake, so the tests look at its length and its last entry. A shake whose
 * source is missing must leave the history empty and write a log line instead.
 */
#include <string>

#include "engine/camera/ImpulseManager.h"
#include "foundation/audio/CameraShakeController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraShakeControllerTest : public testing_support::EngineTest {
protected:
    // The "#" references tie each controller field to a child by its id. Every child has its own
    // name and strength, so a field wired to the wrong source shows up in both values.
    void SetUp() override {
        EngineTest::SetUp();
        shaker_ = LoadOne(R"({"objects": [{"id": "shake", "name": "CameraShakeController",
            "components": [{"type": "CameraShakeController", "impulseSourceVerySlight": "#shake.vs",
                            "impulseSourceSlight": "#shake.s", "impulseSourceModerate": "#shake.m",
                            "impulseSourceHeavy": "#shake.h"}],
            "children": [
              {"id": "shake.vs", "name": "VerySlight", "components": [{"type": "ImpulseSource", "strength": 0.1}]},
              {"id": "shake.s", "name": "Slight", "components": [{"type": "ImpulseSource", "strength": 0.3}]},
              {"id": "shake.m", "name": "Moderate", "components": [{"type": "ImpulseSource", "strength": 0.6}]},
              {"id": "shake.h", "name": "Heavy", "components": [{"type": "ImpulseSource", "strength": 1.0}]}]}]})")
                      ->GetComponent<CameraShakeController>();
    }
    // Gives an empty string when nothing has fired yet, so a failed shake ends in a plain mismatch
    // and back() is not called on an empty history.
    std::string LastSource() {
        auto& h = ImpulseManager::Current().history();
        return h.empty() ? std::string() : h.back().source;
    }
    CameraShakeController* shaker_ = nullptr;
};

TEST_F(CameraShakeControllerTest, EachTypeShakesItsOwnSource) {
    struct Case {
        CameraShakeType type;
        const char* source;
        float strength;
    };
    const Case cases[] = {
        {CameraShakeType::slight, "Slight", 0.3f},
        {CameraShakeType::moderate, "Moderate", 0.6f},
        {CameraShakeType::heavy, "Heavy", 1.f},
        {CameraShakeType::veryslight, "VerySlight", 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        // The history grows through the loop, so each case measures its own growth; exactly one
        // new entry also rules out a shake that fires two sources.
        size_t before = ImpulseManager::Current().history().size();
        shaker_->Shake(c.type);
        ASSERT_EQ(ImpulseManager::Current().history().size(), before + 1);
        EXPECT_EQ(LastSource(), c.source);
        // The impulse points down: a strength of 0.3 arrives as a y velocity of -0.3.
        EXPECT_FLOAT_EQ(ImpulseManager::Current().history().back().velocity.y, -c.strength);
    }
}

TEST_F(CameraShakeControllerTest, NamedShakesUseTheirSources) {
    shaker_->ShakeVerySlightly();
    EXPECT_EQ(LastSource(), "VerySlight");
    shaker_->ShakeSlightly();
    EXPECT_EQ(LastSource(), "Slight");
    shaker_->ShakeModerate();
    EXPECT_EQ(LastSource(), "Moderate");
    shaker_->ShakeHeavily();
    EXPECT_EQ(LastSource(), "Heavy");
}

TEST_F(CameraShakeControllerTest, MissingSourceIsReportedAndShakesNothing) {
    // Only the reference is cleared and the Heavy child stays in the scene. The empty history thus
    // shows that the controller neither looks the child up by name nor falls back to another
    // strength.
    shaker_->impulseSourceHeavy = nullptr;
    shaker_->Shake(CameraShakeType::heavy);
    EXPECT_TRUE(ImpulseManager::Current().history().empty());
    EXPECT_TRUE(log().Contains("CameraShakeController: no impulseSourceHeavy; no shake"));
}

}  // namespace
