/*
 * Clicks a game button and checks that the click clip starts before the button's handlers run, and
 * that a non-interactable button stays silent. The fixture loads a sound manager with one source,
 * gives it a table with a single generated clip and switches sound on in the user data. Results
 * are read from the recording audio backend, which is queried by source name.
 */
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/UserData.h"
#include "support/EngineFixture.h"
#include "tests/foundation/ui/ButtonOnCanvas.h"

using namespace engine;

namespace {

class ButtonClickSoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UserData::Ins()->soundIsOn = true;
        auto* sfxGo = LoadOne(R"({"objects": [{"id": "sfx", "name": "GameSFXManager",
            "components": [{"type": "GameSFXManager", "soundSource1": "#sfx.s1"}],
            "children": [{"id": "sfx.s1", "name": "SoundSource1", "components": [{"type": "AudioSource"}]}]}]})");
        auto* table = DataAsset::CreateInstance<SoundConfig>();
        Sound click;
        click.type = SFXType::btnClick;
        ClipData d;
        d.samples.assign(100, 0.1f);
        click.clip = AudioClip::Create("btnClick", d);
        table->sounds.push_back(click);
        sfxGo->GetComponent<GameSFXManager>()->soundConfig = table;

        driver_ = std::make_unique<UITestDriver>(eng());
        button_ = MakeButtonOnCanvas();
        button_->AddListener([this] { soundsBeforeHandler_.push_back(Clicks()); }, false);
        Step();
    }
    void TearDown() override {
        driver_.reset();
        EngineTest::TearDown();
    }
    int Clicks() {
        int n = 0;
        // A start counts when its clip is the click clip: the comparison adds 1 or 0, so other
        // clips on the same source leave the total alone.
        for (auto& e : AudioSystem::Current().recorder()->Starts("SoundSource1")) n += e.clip == "btnClick";
        return n;
    }

    std::unique_ptr<UITestDriver> driver_;
    ButtonBase* button_ = nullptr;
    std::vector<int> soundsBeforeHandler_;
};

TEST_F(ButtonClickSoundTest, EveryClickPlaysTheClickSoundBeforeTheHandlers) {
    driver_->Click(button_->gameObject());
    Step(5);
    driver_->Click(button_->gameObject());
    EXPECT_EQ(Clicks(), 2);
    // The listener noted 1 start at the first click and 2 at the second, so the sound had been
    // started before the handler both times.
    EXPECT_EQ(soundsBeforeHandler_, (std::vector<int>{1, 2}));
}

TEST_F(ButtonClickSoundTest, NonInteractableButtonMakesNoSound) {
    button_->SetState(false);
    driver_->Click(button_->gameObject());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(soundsBeforeHandler_.empty());
}

}  // namespace
