/*
 * Loads native ads through a loader and checks their assets, the game objects registered for them,
 * and the impressions and clicks that come back. The ad's contents come from the "natives" list of
 * the script, while success or failure of the load comes from the unit's "loads" list. Assets are
 * read from the ad, but impressions and clicks are raised on the loader, so tests that need them
 * keep both. Registration links the two halves: an element reports something only once a game
 * object stands for it.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/services/MobileAdsNative.h"
#include "engine/services/ServiceScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "support/EngineFixture.h"

namespace {

using engine::NativeAd;
using engine::NativeAdElement;
using engine::NativeAdLoader;

class MobileAdsNativeTest : public testing_support::EngineTest {
protected:
    engine::MobileAdsService& ads() { return eng().Module<engine::MobileAdsService>(); }
    // Returns the result instead of asserting it, because the tests for broken scripts need the
    // refusal and its message.
    bool Apply(const std::string& nativesJson, std::string& error) {
        return engine::ServiceScript::ApplyText(eng(), R"({"admob": {"natives": )" + nativesJson + "}}", "s.json",
                                                error);
    }
    // Loads one ad of the unit and steps until it comes.
    std::shared_ptr<NativeAd> LoadOne(const std::string& unitId, std::shared_ptr<NativeAdLoader>* out = nullptr) {
        auto loader = ads().CreateNativeAdLoader(unitId);
        std::shared_ptr<NativeAd> got;
        loader->OnNativeAdLoaded.Add([&](NativeAdLoader::Sender sender, std::shared_ptr<NativeAd> ad) {
            EXPECT_EQ(sender, loader);
            got = ad;
        });
        loader->LoadAd({});
        Step(2);
        if (out) *out = loader;
        return got;
    }
};

TEST_F(MobileAdsNativeTest, ScriptedAdsChangeTheFullAdAndTheUnitStaysOnItsLastEntry) {
    // A null asset is absent, while an empty string is present and empty: the advertiser has no
    // value, but the call to action has "". Keys left out, such as the first entry's headline,
    // keep the value of the full ad.
    std::string error;
    ASSERT_TRUE(Apply(R"({"n": [{"advertiser": null, "callToAction": "", "images": [[1200, 628], [10, 20]],
                                "icon": null, "refuse": ["price"]}, {"headline": "Two"}]})",
                      error))
        << error;
    auto first = LoadOne("n");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->GetAdvertiserText());
    EXPECT_EQ(first->GetCallToActionText(), std::optional<std::string>(""));
    EXPECT_EQ(first->GetIconTexture(), nullptr);
    ASSERT_EQ(first->GetImageTextures().size(), 2u);
    EXPECT_EQ(first->GetImageTextures()[0]->width(), 1200);
    EXPECT_EQ(first->GetImageTextures()[0]->height(), 628);
    EXPECT_EQ(first->GetHeadlineText(), engine::NativeAdAssets::Full().headline);
    auto* label = engine::GameObject::Create("Label");
    // The element listed under "refuse" returns false and is not kept, whereas the same object is
    // accepted for another element.
    EXPECT_FALSE(first->RegisterPriceGameObject(label));
    EXPECT_TRUE(first->RegisterStoreGameObject(label));
    EXPECT_TRUE(first->Registered(NativeAdElement::Price).empty());
    EXPECT_EQ(first->Registered(NativeAdElement::Store), std::vector<engine::GameObject*>{label});
    // The record names unit, ad number, element and object. It is the last one because the refused
    // price was tried first.
    EXPECT_EQ(ads().LastCall("RegisterNativeAsset").arguments, "n #1 Store Label");
    // Two further loads with one entry left: the first takes it and the second gets it again. The
    // refusal belonged to the first entry alone, so the price can be registered now.
    for (int i = 0; i < 2; ++i) {
        auto later = LoadOne("n");
        ASSERT_TRUE(later);
        EXPECT_EQ(later->GetHeadlineText(), std::optional<std::string>("Two"));
        EXPECT_TRUE(later->RegisterPriceGameObject(label));
    }
    auto other = LoadOne("m");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetAdvertiserText(), engine::NativeAdAssets::Full().advertiser) << "units not listed: the full ad";
}

TEST_F(MobileAdsNativeTest, BrokenNativeScriptsNameTheirKeyAndChangeNothing) {
    // A broken natives value and the path that the error must name.
    struct Case {
        const char* natives;
        const char* key;
    };
    const Case cases[] = {
        {R"([])", "admob.natives"},
        {R"({"n": []})", "admob.natives.n"},
        {R"({"n": [{"images": [[0, 5]]}]})", "admob.natives.n[0].images[0]"},
        {R"({"n": [{"icon": "big"}]})", "admob.natives.n[0].icon"},
        {R"({"n": [{"headline": 5}]})", "admob.natives.n[0].headline"},
        {R"({"n": [{"refuse": ["logo"]}]})", "admob.natives.n[0].refuse[0]"},
        {R"({"n": [{"colour": "red"}]})", "admob.natives.n[0]"},
    };
    std::string error;
    // A valid script goes in first so that there is something to lose. If a refused script were
    // applied in part, the headline at the end would no longer be "Kept".
    ASSERT_TRUE(Apply(R"({"n": [{"headline": "Kept"}]})", error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.natives);
        error.clear();
        EXPECT_FALSE(Apply(c.natives, error));
        // The search text has the opening quote but no closing one, so an error naming a longer
        // path below the key passes too. The quote keeps the match at the start of the path.
        EXPECT_NE(error.find(std::string("'") + c.key), std::string::npos) << error;
    }
    auto ad = LoadOne("n");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->GetHeadlineText(), std::optional<std::string>("Kept"));
}

TEST_F(MobileAdsNativeTest, LoadFailuresFollowTheUnitsLoadScript) {
    std::string error;
    ASSERT_TRUE(engine::ServiceScript::ApplyText(
        eng(), R"({"admob": {"units": {"n": {"loads": ["no_fill", {"fail": [0, "Internal error."]}, "ok"]}}}})", "s.json",
        error))
        << error;
    auto loader = ads().CreateNativeAdLoader("n");
    std::vector<std::string> answers;
    loader->OnAdFailedToLoad.Add([&](NativeAdLoader::Sender, engine::AdError e) { answers.push_back(e.message); });
    loader->OnNativeAdLoaded.Add([&](NativeAdLoader::Sender, std::shared_ptr<NativeAd>) { answers.push_back("ad"); });
    // One loader serves three loads, and each takes the next entry of the list. Both handlers
    // write into the same vector, so the order of answers is checked along with their content.
    for (int i = 0; i < 3; ++i) {
        loader->LoadAd({});
        Step(2);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"No fill.", "Internal error.", "ad"}));
    EXPECT_EQ(ads().CallCount("LoadNativeAd"), 3);
}

TEST_F(MobileAdsNativeTest, ARegisteredElementReportsOneImpressionAndItsClicks) {
    std::shared_ptr<NativeAdLoader> loader;
    auto ad = LoadOne("n", &loader);
    ASSERT_TRUE(ad);
    int impressions = 0, clicks = 0;
    // Added before the button is registered, so no report can come ahead of the counters.
    loader->OnNativeAdImpression.Add([&](NativeAdLoader::Sender) { ++impressions; });
    loader->OnNativeAdClicked.Add([&](NativeAdLoader::Sender) { ++clicks; });

    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->Refresh();
    auto* button = engine::GameObject::Create("Button");
    auto* rt = button->AddComponent<engine::RectTransform>();
    rt->SetParent(canvasObject->transform(), false);
    rt->SetSizeDelta({200, 100});
    button->AddComponent<engine::Image>();
    // Inactive at registration on purpose: registering alone must not count as an impression.
    // Three frames pass without one, and it comes within three frames of the button being
    // activated.
    button->SetActive(false);
    ASSERT_TRUE(ad->RegisterCallToActionGameObject(button));
    Step(3);
    EXPECT_EQ(impressions, 0) << "not active yet";
    button->SetActive(true);
    Step(3);
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(ad->impressionReported());
    engine::UITestDriver driver(eng());
    driver.Click(button);
    // The second click tells the two counters apart: clicks rise to 2, while the impression stays
    // at 1 for the life of the ad.
    driver.Click(button);
    Step(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(impressions, 1) << "once per ad";
    EXPECT_EQ(ads().CallCount("NativeAdClick"), 2);
}

TEST_F(MobileAdsNativeTest, StrayAnswersComeFromTheLoadersTheTestNames) {
    std::shared_ptr<NativeAdLoader> first, second;
    // Two loaders for one unit make the first the superseded one. The ads themselves are not
    // needed, so the results are dropped.
    LoadOne("n", &first);
    LoadOne("n", &second);
    std::vector<std::string> senders;
    second->OnNativeAdClicked.Add([&](NativeAdLoader::Sender s) { senders.push_back(s->AdUnitId()); });
    // The prefix shows which loader's handler ran, since both loaders have the same unit id.
    first->OnNativeAdClicked.Add([&](NativeAdLoader::Sender s) { senders.push_back("old " + s->AdUnitId()); });
    EXPECT_TRUE(ads().native().TriggerFromSupersededLoader("n", engine::NativeLoaderEvent::Clicked));
    // The event reaches the handler of the newest loader, but its sender is a loader with the id
    // "stray". The result is therefore "stray" without the prefix, while the superseded loader
    // reports through its own handler as "old n".
    EXPECT_TRUE(ads().native().TriggerFromUnknownLoader("n", engine::NativeLoaderEvent::Clicked, "stray"));
    // A unit without loaders has nothing to trigger, so the call returns false and adds no sender.
    EXPECT_FALSE(ads().native().TriggerFromSupersededLoader("none", engine::NativeLoaderEvent::Clicked));
    Step(2);
    EXPECT_EQ(senders, (std::vector<std::string>{"old n", "stray"}));
}

}  // namespace
