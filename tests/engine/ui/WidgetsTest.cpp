/*
 * Exercises the UI widgets and effects one at a time: slider, input field, toggle, dropdown,
 * image, canvas groups, screen transition, skeleton animation, particles and attention pulse.
 * Widgets are changed from code or through the driver, and listeners collect what they report, so
 * the tests can tell a real change from a repeated or clamped value. Timed effects are advanced
 * with StepSeconds and read just before or after the moment that matters.
 */
#include "engine/core/Time.h"
#include "engine/ui/AttentionEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/SkeletonAnimation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIParticle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

class WidgetsTest : public UiTest {};

TEST_F(WidgetsTest, SliderClampsAndReportsOnlyRealChanges) {
    auto* s = MakeRect(root(), "Slider", {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
    // Raised before the listener is added, so that only the steps below are recorded.
    s->SetMaxValue(100.f);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // 130 is clamped to 100, so the following 100 is no change and stays silent, as does the
    // second 50. Six calls give four reports.
    struct Step {
        float set, value;
    } steps[] = {{50, 50}, {50, 50}, {130, 100}, {100, 100}, {-5, 0}, {0.5f, 0.5f}};
    for (auto& st : steps) {
        s->SetValue(st.set);
        EXPECT_FLOAT_EQ(s->value(), st.value);
    }
    EXPECT_EQ(seen, (std::vector<float>{50, 100, 0, 0.5f}));
    s->onValueChanged.RemoveAllListeners();
    s->SetValue(20);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(WidgetsTest, SliderFollowsAPress) {
    auto* rt = MakeRect(root(), "Slider", {0, 0}, {400, 40});
    // The raycast needs an image to hit; the slider in the test above is set from code and does
    // without.
    rt->gameObject()->AddComponent<Image>();
    auto* s = rt->gameObject()->AddComponent<Slider>();
    // The slider runs from x = 760 to 1160, so 1060 is 300 of 400 along, or 0.75 in the default
    // range.
    driver().ClickAt({960 + 100, 540});  // three quarters along
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
}

TEST_F(WidgetsTest, InputFieldRaisesOncePerEdit) {
    auto* f = MakeImage(root(), "Level", {0, 0}, {300, 60})->gameObject()->AddComponent<InputField>();
    auto* label = MakeRect(f->transform(), "Text", {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
    f->textComponent = label;
    std::vector<std::string> seen;
    f->onValueChanged.AddListener([&](std::string t) { seen.push_back(t); });
    driver().Click(f->gameObject());
    EXPECT_TRUE(f->isFocused());
    // Each character counts as its own edit, so "12" reports "1" and then "12", and the backspace
    // reports "1" again.
    f->Type("12");
    f->Type("\b");
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "12", "1"}));
    EXPECT_EQ(label->text(), "1");
    // The text is already "1", so setting it again must not raise an event.
    f->SetText("1");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsMark) {
    auto* t = MakeImage(root(), "Sound", {0, 0}, {100, 100})->gameObject()->AddComponent<Toggle>();
    auto* mark = MakeImage(t->transform(), "Mark", {0, 0}, {50, 50});
    // The mark lies over the toggle's centre; outside the raycast, it leaves the click to the
    // toggle's own image.
    mark->raycastTarget = false;
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    driver().Click(t->gameObject());
    // A new toggle starts on, so the first click turns it off and hides the mark by disabling the
    // image, not its object.
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->enabled());
    driver().Click(t->gameObject());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mark->enabled());
}

TEST_F(WidgetsTest, DropdownShowsAndChooses) {
    auto* d = MakeImage(root(), "Levels", {0, 0}, {300, 60})->gameObject()->AddComponent<Dropdown>();
    auto* caption = MakeRect(d->transform(), "Label", {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
    d->captionText = caption;
    d->AddOptions({"Town", "Halloween"});
    int chosen = -1;
    d->onValueChanged.AddListener([&](int v) { chosen = v; });
    driver().Click(d->gameObject());
    EXPECT_TRUE(d->isExpanded());
    // Past the end of two options, so it is clamped to the last index, 1, and the listener gets
    // the clamped value.
    d->SetValue(5);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(caption->text(), "Halloween");
    // Hiding the dropdown must also close its open list.
    d->gameObject()->SetActive(false);
    EXPECT_FALSE(d->isExpanded());
}

TEST_F(WidgetsTest, ImageFillIsClampedAndSpritesCompareByName) {
    Image* img = MakeImage(root(), "Bar", {0, 0}, {100, 10});
    img->type = Image::Type::Filled;
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(driver().FillOf(img->gameObject()), 1.f);
    img->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
    img->SetSpriteByName("UI/coin");
    EXPECT_EQ(driver().SpriteOf(img->gameObject()), "UI/coin");
    Image* other = MakeImage(root(), "Other", {0, 0}, {10, 10});
    other->SetSpriteByName("UI/coin");
    // The two images looked the sprite up separately; the same name must give equal sprites.
    EXPECT_EQ(other->sprite(), img->sprite());
}

TEST_F(WidgetsTest, AlphaMultipliesThroughCanvasGroups) {
    auto* outer = MakeRect(root(), "Outer", {0, 0}, {100, 100});
    outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* inner = MakeRect(outer, "Inner", {0, 0}, {100, 100});
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* img = MakeImage(inner, "Img", {0, 0}, {10, 10});
    img->color.a = 0.8f;
    // 0.8 x 0.5 x 0.5 = 0.2. Once the inner group ignores its parents, the outer factor drops out
    // and 0.8 x 0.5 = 0.4 remains.
    EXPECT_FLOAT_EQ(driver().AlphaOf(img->gameObject()), 0.2f);
    inner->gameObject()->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(driver().AlphaOf(img->gameObject()), 0.4f);
}

TEST_F(WidgetsTest, ScreenTransitionRunsInUnscaledTime) {
    auto* go = MakeRect(root(), "Screen", {0, 0}, {100, 100})->gameObject();
    auto* tr = go->AddComponent<ScreenTransition>();
    // The test never adds a group itself, so it must come with the transition.
    auto* group = go->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    Time::SetTimeScale(0.f);
    tr->PlayIn();
    // PlayIn hides the screen at once, before any frame has run.
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    StepSeconds(0.1f);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.05f);
    // 0.25 seconds in all, past the end of the fade, which was half done at 0.1.
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_FALSE(tr->isPlaying());
    tr->PlayOut();
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

TEST_F(WidgetsTest, SkeletonAnimationCompletesAtTheEndOfEachPlay) {
    auto* sk = MakeRect(root(), "Chest", {0, 0}, {100, 100})->gameObject()->AddComponent<SkeletonAnimation>();
    sk->animations = {{"Idle", 0.5f}, {"Open", 1.f}};
    std::vector<std::string> done;
    sk->onComplete.Add([&](const SkeletonAnimation::TrackEntry& e) { done.push_back(e.animation); });
    sk->SetAnimation(0, "Open", false);
    EXPECT_EQ(sk->CurrentAnimation(0), "Open");
    EXPECT_FALSE(sk->GetCurrent(0)->loop);
    // Twice the length of "Open": without looping it completes once and stays the current
    // animation.
    StepSeconds(2.f);
    EXPECT_EQ(done, (std::vector<std::string>{"Open"}));
    sk->SetAnimation(1, "Idle", true);
    // Two loops of 0.5 seconds end at 0.5 and 1.0; the extra 0.05 makes sure the second is reached
    // without coming near a third.
    StepSeconds(1.05f);
    EXPECT_EQ(done, (std::vector<std::string>{"Open", "Idle", "Idle"}));
    // An unknown name is logged and leaves the track as it was.
    sk->SetAnimation(0, "Missing", false);
    EXPECT_EQ(sk->CurrentAnimation(0), "Open");
    EXPECT_TRUE(log().ContainsSubstring("no animation 'Missing'"));
}

TEST_F(WidgetsTest, ParticlesAndAttentionEffect) {
    auto* go = MakeRect(root(), "Fx", {0, 0}, {100, 100})->gameObject();
    auto* p = go->AddComponent<UIParticle>();
    p->duration = 0.5f;
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    StepSeconds(0.6f);
    EXPECT_FALSE(p->isPlaying());
    // With looping on, the 0.5 second duration no longer ends the play; only Stop does.
    p->loop = true;
    p->Play();
    StepSeconds(2.f);
    EXPECT_TRUE(p->isPlaying());
    p->Stop();
    EXPECT_FALSE(p->isPlaying());

    auto* fx = go->AddComponent<AttentionEffect>();
    fx->maxScale = 1.2f;
    StepSeconds(0.5f);  // half a pulse: the peak
    EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 0.02f);
    fx->SetOn(false);
    // Switching off restores the scale immediately, without waiting for a frame, and the check
    // after another 0.3 seconds shows that the pulse does not come back.
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    StepSeconds(0.3f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

}  // namespace
