/*
 * Checks the native ad module through the ad bridge, against a simulated ad network whose answers
 * come from JSON scripts and whose calls are kept in a journal. A typical test scripts special ads
 * if it needs them, then calls Start, which builds the bridge and steps frames until unit 0 holds
 * an ad; from there it loads, shows, hides or destroys and steps again. Results are read from the
 * journal, the log, recorded events, the view's labels and the module's own maps. Tables that need
 * a clean state rebuild the engine between rows by calling TearDown and SetUp themselves.
 */
#include "sdk/networks/AdmobNativeModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/services/MobileAdsNative.h"
#include "engine/ui/Canvas.h"
#include "sdk/native/DestroyListener.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using QUAV::Ad::Native::AdNativeObject_UI;
using engine::GameObject;
using engine::NativeAdAssets;
using engine::NativeAdElement;
using engine::RectTransform;
using testing_support::ShowLog;

namespace {

using Elements = std::vector<NativeAdElement>;
// The order matters: the fill test compares it with the journal element by element, so this is the
// exact sequence in which a complete ad registers its parts, images first and store last.
const Elements kAll = {NativeAdElement::Images,       NativeAdElement::Icon,       NativeAdElement::Headline,
                       NativeAdElement::AdChoicesLogo, NativeAdElement::CallToAction, NativeAdElement::Advertiser,
                       NativeAdElement::Body,          NativeAdElement::Price,      NativeAdElement::Store};

// Counts the activations of its object.
class ActivationProbe : public engine::Behaviour {
public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// A native unit on the first network and one on the second, the stand-in, a host on a camera
// canvas and the UI driver.
class AdmobNativeTest : public testing_support::AdBridgeTest {
public:
    // Public because the checks in kFills are plain lambdas outside the class and could not reach
    // the fixture's protected log().
    engine::LogCapture& Log() { return log(); }

protected:
    // Returns void because the fatal gtest assertions used here and in Script and Loads need a
    // void function.
    void Start() {
        // The position in the list is the unit index used everywhere below: 0 belongs to the
        // network under test and 1 to the other one.
        Units({{AD_TYPE::Native, {{AD_NETWORK::Admob, "native-0"}, {AD_NETWORK::Max, "native-1"}}}});
        MakeBridge();
        Watch(AD_TYPE::Native);
        ASSERT_TRUE(StepUntil([&] { return Module() && Module()->IsLoaded(0); }));
    }
    // Looked up afresh at each call, since rebuilding the engine makes a new module. It gives null
    // while the initialiser or its native module is still missing, so the waiting loops test
    // Module() before using it.
    AdUnitModuleNative_Admob* Module() {
        Init_* admob = bridge().GetModule(AD_NETWORK::Admob);
        const auto* m = admob ? admob->AdUnitModule().Find(AD_TYPE::Native) : nullptr;
        return m ? dynamic_cast<AdUnitModuleNative_Admob*>(m->Get()) : nullptr;
    }
    AdNativeObject_UI* View() { return Module()->NativeObjects().At(0).Get(); }
    engine::NativeAds& natives() { return firstNetwork().native(); }
    void Script(const std::string& json) {
        std::string fault;
        ASSERT_TRUE(natives().ReadScript(nlohmann::json::parse(json), fault)) << fault;
    }
    void Loads(const std::string& json) {
        std::string fault;
        ASSERT_TRUE(firstNetwork().unitScript().Read(nlohmann::json::parse(json), "admob.units",
                                                     engine::MobileAdsService::UnitRules(), fault))
            << fault;
    }
    // Steps until the unit holds ad `serial` (its fill runs in the same step).
    bool StepUntilAd(int serial, int frames = 600) {
        // Comparing serials tells a newly arrived ad from the one the unit already held. The
        // lookup uses find, so polling adds no entry to the map, and an entry without an ad counts
        // as not yet there.
        return StepUntil([&] {
            auto it = Module()->_nativeAds.find(0);
            return it != Module()->_nativeAds.end() && it->second && it->second->serial() == serial;
        }, frames);
    }
    // The elements registered for ad `serial`, in the journal's order (refused ones too).
    Elements Registrations(int serial) {
        Elements out;
        // Journal arguments start with the unit, the ad's serial and the element, as in "native-0
        // #2 " followed by the element's name. The closing space keeps serial 1 from also matching
        // 10 or 12.
        const std::string tag = "native-0 #" + std::to_string(serial) + " ";
        for (auto& c : firstNetwork().Calls()) {
            if (c.api != "RegisterNativeAsset" || c.arguments.rfind(tag, 0) != 0) continue;
            const std::string rest = c.arguments.substr(tag.size());
            NativeAdElement e{};
            // The element's name runs to the next space, or to the end if there is none. A name
            // that does not parse fails the test but still adds a value-initialised element, so
            // the list keeps its length.
            EXPECT_TRUE(engine::EnumParse(rest.substr(0, rest.find(' ')), e)) << rest;
            out.push_back(e);
        }
        return out;
    }
    int Requests() { return firstNetwork().CallCount("LoadNativeAd"); }

    engine::Canvas* MakeCanvas(engine::Canvas::RenderMode mode) {
        auto* go = GameObject::Create("HostCanvas");
        auto* rt = go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->renderMode = mode;
        // A canvas of 1920 x 1080 centred on (960, 540) spans (0, 0) to (1920, 1080). MakeHost
        // puts a host without a canvas at that same centre.
        rt->SetSizeDelta({1920, 1080});
        rt->SetPosition({960, 540, 0});
        canvas->Refresh();
        return canvas;
    }
    // An 800 x 400 host in the middle of a canvas of the mode (or of no canvas).
    GameObject* MakeHost(std::optional<engine::Canvas::RenderMode> mode = engine::Canvas::RenderMode::ScreenSpaceCamera,
                         const std::string& name = "Host") {
        auto* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        // Leaving the argument out gives a camera canvas, while passing nullopt gives no canvas at
        // all. Each call that has a mode makes its own canvas, so two hosts never share one.
        if (mode) rt->SetParent(MakeCanvas(*mode)->transform(), false);
        else rt->SetPosition({960, 540, 0});
        rt->SetSizeDelta({800, 400});
        rt->SetAnchoredPosition({0, 0});
        return go;
    }
    RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }
};

// ---------------------------------------------------------------- filling

struct FillCase {
    const char* name;
    const char* ad;  // the unit's second ad (the first has every asset and two images)
    // What the second ad should register, in order. A refused element is listed too, because the
    // journal records the attempt.
    Elements registered;
    // Receives the first ad as well, so that a row can prove that something in the view was left
    // over from it after the second ad was filled in.
    std::function<void(AdmobNativeTest&, AdNativeObject_UI&, const engine::NativeAd& first)> check;
    int extraRequests = 0;  // requests the fill itself makes
};

const FillCase kFills[] = {
    {"every asset", "{}", kAll,
     [](AdmobNativeTest&, AdNativeObject_UI& v, const engine::NativeAd&) {
         EXPECT_EQ(v.headLine->text(), "Sample headline");
         EXPECT_EQ(v.callToAction->text(), "Install");
         EXPECT_TRUE(v.price->gameObject()->activeSelf());
     }},
    {"a null advertiser", R"({"advertiser": null})",
     {NativeAdElement::Images, NativeAdElement::Icon, NativeAdElement::Headline, NativeAdElement::AdChoicesLogo,
      NativeAdElement::CallToAction, NativeAdElement::Body, NativeAdElement::Price, NativeAdElement::Store},
     [](AdmobNativeTest&, AdNativeObject_UI& v, const engine::NativeAd&) {
         // A null asset switches its label's object off, and its element is missing from the
         // expected registrations.
         EXPECT_FALSE(v.advertiser->gameObject()->activeSelf());
     }},
    {"an empty call to action", R"({"callToAction": "", "headline": "Second"})",
     {NativeAdElement::Images, NativeAdElement::Icon, NativeAdElement::Headline, NativeAdElement::AdChoicesLogo,
      NativeAdElement::Advertiser, NativeAdElement::Body, NativeAdElement::Price, NativeAdElement::Store},
     [](AdmobNativeTest&, AdNativeObject_UI& v, const engine::NativeAd&) {
         EXPECT_EQ(v.headLine->text(), "Second");
         // Differs from the null advertiser above: the label stays active and keeps "First" from
         // the earlier ad, yet the call to action is not registered for the second ad.
         EXPECT_EQ(v.callToAction->text(), "First") << "left as the first ad set it";
         EXPECT_TRUE(v.callToAction->gameObject()->activeSelf());
     }},
    {"the price registration refused", R"({"refuse": ["price"]})",
     {NativeAdElement::Images, NativeAdElement::Icon, NativeAdElement::Headline, NativeAdElement::AdChoicesLogo,
      NativeAdElement::CallToAction, NativeAdElement::Advertiser, NativeAdElement::Body, NativeAdElement::Price},
     [](AdmobNativeTest& t, AdNativeObject_UI& v, const engine::NativeAd&) {
         // The refusal ends the fill. Price is the last element in the journal, the store after it
         // is never tried, the success line is logged for the first ad alone, and the module asks
         // for another ad, which is the one extra request of this row.
         EXPECT_TRUE(t.Log().Contains("[Pelmar3rdLib]===> Native Ad register price text error!<===="));
         EXPECT_EQ(t.Log().Count("[Pelmar3rdLib]===> Native native-0 create object success!."), 1) << "the first ad only";
         EXPECT_FALSE(v.price->gameObject()->activeSelf());
     },
     1},
    {"no images", R"({"images": []})",
     {NativeAdElement::Icon, NativeAdElement::Headline, NativeAdElement::AdChoicesLogo, NativeAdElement::CallToAction,
      NativeAdElement::Advertiser, NativeAdElement::Body, NativeAdElement::Price, NativeAdElement::Store},
     [](AdmobNativeTest&, AdNativeObject_UI& v, const engine::NativeAd& first) {
         // The image entries are children of this holder. With no images in the second ad, both
         // entries of the first stay active with their old textures, and the second keeps its
         // ratio of 300 / 600 = 0.5.
         engine::Transform* holder = v.adBGManager();
         ASSERT_EQ(holder->childCount(), 2u);
         for (size_t i = 0; i < 2; ++i) {
             GameObject* entry = holder->GetChild(i)->gameObject();
             EXPECT_TRUE(entry->activeSelf());
             EXPECT_EQ(entry->GetComponent<engine::RawImage>()->texture(), first.GetImageTextures()[i]);
         }
         EXPECT_NEAR(holder->GetChild(1)->gameObject()->GetComponent<engine::AspectRatioFitter>()->aspectRatio(), 0.5f,
                     1e-6f);
     }},
    {"an image of 1200 x 628", R"({"images": [[1200, 628]]})", kAll,
     [](AdmobNativeTest&, AdNativeObject_UI& v, const engine::NativeAd&) {
         // Entry 0 is reused for the new picture and its ratio recalculated: 1200 / 628 is about
         // 1.91, where the first ad's 1000 x 500 had given 2.
         auto* fitter = v.adBGManager()->GetChild(0)->gameObject()->GetComponent<engine::AspectRatioFitter>();
         EXPECT_EQ(fitter->aspectMode(), engine::AspectRatioFitter::AspectMode::FitInParent);
         EXPECT_FLOAT_EQ(fitter->aspectRatio(), 1200.f / 628.f);
         // The second entry of the first ad stays as it was.
         EXPECT_NEAR(v.adBGManager()->GetChild(1)->gameObject()->GetComponent<engine::AspectRatioFitter>()->aspectRatio(),
                     0.5f, 1e-6f);
     }},
};

TEST_F(AdmobNativeTest, EachAdFillsTheViewAndRegistersItsElementsInOrder) {
    for (const FillCase& c : kFills) {
        SCOPED_TRACE(c.name);
        // The unit's ads are scripted in order: one with two images and the text "First", then the
        // row's own, then a plain one for the row whose fill asks for another ad.
        Script(std::string(R"({"native-0": [{"images": [[1000, 500], [300, 600]], "callToAction": "First"}, )") + c.ad +
               R"(, {}]})");
        Start();
        ASSERT_EQ(Registrations(1), kAll);
        // Taken before the next load, because afterwards the map's entry for unit 0 is the second
        // ad.
        const auto first = Module()->_nativeAds[0];
        const int before = Requests();
        Module()->Load(0);
        ASSERT_TRUE(StepUntilAd(2));
        EXPECT_EQ(Registrations(2), c.registered);
        // One request is the explicit Load, and the rest come from the fill. If one request had
        // been made before, a plain row ends at 2 and the refused price at 3.
        EXPECT_EQ(Requests(), before + 1 + c.extraRequests);
        c.check(*this, *View(), *first);
        // The second ad is filled into the existing view; no further view is added to the module.
        EXPECT_EQ(Module()->NativeObjects().Count(), 1u);
        // A fresh engine for the next row.
        TearDown();
        // The framework runs its own TearDown after the test body, so every manual TearDown in the
        // loop must be followed by a SetUp to keep the two paired.
        SetUp();
    }
}

TEST_F(AdmobNativeTest, TheFirstAdIsAnnouncedAndItsViewWaitsHiddenUnderTheModule) {
    Start();
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===>Start load Native native-0 <===="));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===> Native ad loaded."));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===> Native native-0 create object success!."));
    AdNativeObject_UI* v = View();
    // This is the view's resting state: a child of the module and inactive. Hiding an ad brings it
    // back to exactly this state.
    EXPECT_EQ(v->transform()->parent(), Module()->transform());
    EXPECT_FALSE(v->gameObject()->activeSelf());
    auto loaded = EventsOf(AdUnitEvent::OnLoaded);
    ASSERT_EQ(loaded.size(), 1u);
    // The loaded event names the unit by its index, "0", whereas the load-failed and click events
    // of this module carry the unit id "native-0". A listener has to handle both forms.
    EXPECT_EQ(loaded[0].Text(0), "0") << "the unit index";
    EXPECT_FALSE(loaded[0].data[1].has_value());
    // Compares addresses: the bridge hands out the module's own collection, so a view replaced
    // later is seen through it too.
    EXPECT_EQ(bridge().getNativeObject(), &Module()->NativeObjects());
}

TEST_F(AdmobNativeTest, AdTextsAreShownAsPlainText) {
    Script(R"({"native-0": [{"headline": "<color=red><b>Free</b></color>", "body": "<size=200>big</size>"}]})");
    Start();
    // With rich text on, markup inside an ad's text would change how the label is drawn. The flag
    // is checked on all six text labels, and the headline must still hold its tags as ordinary
    // characters.
    for (engine::Text* label : {View()->headLine.Get(), View()->body.Get(), View()->callToAction.Get(),
                                View()->advertiser.Get(), View()->price.Get(), View()->store.Get()})
        EXPECT_FALSE(label->richText) << label->gameObject()->name();
    EXPECT_EQ(View()->headLine->text(), "<color=red><b>Free</b></color>");
}

// ---------------------------------------------------------------- retries

TEST_F(AdmobNativeTest, FailedLoadsWaitLongerAndTheCountSurvivesSuccesses) {
    // Eight answers for eight requests: five failures, a success, one more failure and a last
    // success. The failure after the success is what shows whether the count was reset.
    Loads(R"({"native-0": {"loads": ["no_fill", "no_fill", "no_fill", "no_fill", "no_fill", "ok", "no_fill", "ok"]}})");
    Units({{AD_TYPE::Native, {{AD_NETWORK::Admob, "native-0"}, {AD_NETWORK::Max, "native-1"}}}});
    MakeBridge();
    Watch(AD_TYPE::Native);
    // The five waits add up to 2 + 4 + 8 + 16 + 32 = 62 s, so the limit is raised to 4200 frames,
    // which is 70 s at 60 frames a second. The single wait of 64 s further down fits the same
    // limit.
    ASSERT_TRUE(StepUntil([&] { return Module() && Module()->IsLoaded(0); }, 60 * 70));
    Module()->Load(0);
    ASSERT_TRUE(StepUntilAd(2, 60 * 70));
    std::vector<double> times;
    for (auto& c : firstNetwork().Calls())
        if (c.api == "LoadNativeAd") times.push_back(c.unscaledTime);
    // Fatal on purpose, as the lines below index up to times[7].
    ASSERT_EQ(times.size(), 8u);
    const double waits[] = {2, 4, 8, 16, 32};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(times[i + 1] - times[i], waits[i], 0.05) << "after failure " << i + 1;
    // times[6] is the explicit Load, which fails as the sixth failure overall. The wait is 2 to
    // the power of 6 = 64 s; a count reset by the success would have given 2 s.
    EXPECT_NEAR(times[7] - times[6], 64.0, 0.05) << "the sixth failure, after a success";
    EXPECT_FLOAT_EQ(Module()->_nativeRetryAttemps[0], 6.f);
    auto failed = EventsOf(AdUnitEvent::OnLoadFailed);
    ASSERT_EQ(failed.size(), 6u);
    EXPECT_EQ(failed[0].Text(0), "native-0");
    EXPECT_EQ(failed[0].Text(1), "No fill.");
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===> NativeAd load Fail! error: No fill."));
}

TEST_F(AdmobNativeTest, AUnitOfTheSecondNetworkGetsNothing) {
    Start();
    AdUnitModuleNative_Admob* m = Module();
    EXPECT_FALSE(m->NativeObjects().ContainsKey(1));
    // Uses count instead of the index operator, which would insert an entry for unit 1 and change
    // the very maps being checked.
    EXPECT_FALSE(m->_nativeADLoader.count(1));
    EXPECT_FALSE(m->_nativeAds.count(1));
    EXPECT_FALSE(m->_nativeRetryAttemps.count(1));
    EXPECT_TRUE(natives().Loaders("native-1").empty());
    EXPECT_EQ(m->transform()->childCount(), 1u);
}

// ---------------------------------------------------------------- hosts

TEST_F(AdmobNativeTest, AnchorsPlaceTheViewInItsHost) {
    struct Case {
        const char* name;
        // Anchors are fractions of the host, and the expected size is their span times 800 x 400.
        // The lower half gives 800 by 0.5 * 400 = 200; equal minimum and maximum give a point of
        // size 0.
        float minX, minY, maxX, maxY;
        float width, height;
    };
    const Case cases[] = {{"the whole host", 0, 0, 1, 1, 800, 400},
                          {"the defaults", 1, 1, 1, 1, 0, 0},
                          {"the lower half", 0, 0, 1, 0.5f, 800, 200}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* host = MakeHost();
        bridge().ShowAd(host, 0, "unknow", c.minX, c.minY, c.maxX, c.maxY);
        Step(2);
        ASSERT_EQ(View()->transform()->parent(), host->transform());
        EXPECT_TRUE(View()->gameObject()->activeInHierarchy());
        const engine::Rect r = View()->rectTransform->rect();
        EXPECT_NEAR(r.width, c.width, 1e-3f);
        EXPECT_NEAR(r.height, c.height, 1e-3f);
        EXPECT_TRUE(log().ContainsSubstring("Set parent native Host"));
        // The layout gave each element's click area its rectangle.
        auto* box = View()->callToAction->gameObject()->GetComponent<engine::BoxCollider2D>();
        const engine::Rect cta = dynamic_cast<RectTransform*>(View()->callToAction->transform())->rect();
        EXPECT_NEAR(box->size.x, cta.width, 1e-3f);
        EXPECT_NEAR(box->size.y, cta.height, 1e-3f);
        // Takes the view out of this row's host and back under the module, so that the next row
        // starts from the hidden state with a new host.
        bridge().HideAd(AD_TYPE::Native, 0);
        EXPECT_EQ(View()->transform()->parent(), Module()->transform());
        EXPECT_FALSE(View()->gameObject()->activeSelf());
    }
}

TEST_F(AdmobNativeTest, AnInactiveHostIsActiveOnlyForTheLayoutStep) {
    Start();
    RegisterForTest<ActivationProbe, engine::Behaviour>("ActivationProbe");
    GameObject* host = MakeHost();
    auto* probe = host->AddComponent<ActivationProbe>();
    host->SetActive(false);
    // The counts so far include what adding the component and switching the host off caused. Only
    // the differences from here on belong to ShowAd.
    const int enables = probe->enables, disables = probe->disables;
    bridge().ShowAd(host, 0, "unknow", 0, 0, 1, 1);
    EXPECT_TRUE(log().Contains("You must active parent BEFORE call show ad native!"));
    Step(2);
    // Exactly one switch on and one off: the host is activated for the layout and then put back as
    // the caller left it.
    EXPECT_EQ(probe->enables, enables + 1);
    EXPECT_EQ(probe->disables, disables + 1);
    EXPECT_FALSE(host->activeSelf());
    auto* box = View()->headLine->gameObject()->GetComponent<engine::BoxCollider2D>();
    EXPECT_GT(box->size.x, 0.f) << "laid out while the host was active";
}

TEST_F(AdmobNativeTest, AViewThatCannotBeClickedSaysSoInRed) {
    struct Case {
        const char* name;
        // No value stands for a host without a canvas, as in MakeHost.
        std::optional<engine::Canvas::RenderMode> mode;
        bool warned;
    };
    const Case cases[] = {{"a camera canvas", engine::Canvas::RenderMode::ScreenSpaceCamera, false},
                          {"no canvas", std::nullopt, true},
                          {"an overlay canvas", engine::Canvas::RenderMode::ScreenSpaceOverlay, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        bridge().ShowAd(MakeHost(c.mode), 0, "unknow", 0, 0, 1, 1);
        Step(2);
        EXPECT_EQ(log().Contains(AdNativeObject_UI::kCanvasWarning), c.warned);
        for (engine::Text* label : {View()->callToAction.Get(), View()->advertiser.Get(), View()->headLine.Get(),
                                    View()->body.Get()}) {
            // Comparing the equality with the flag covers both outcomes in one line: in a warned
            // row the four labels show the warning in opaque red, in the camera row neither the
            // text nor the colour may match.
            EXPECT_EQ(label->text() == AdNativeObject_UI::kCanvasWarning, c.warned) << label->gameObject()->name();
            EXPECT_EQ(label->color == (engine::Color{1, 0, 0, 1}), c.warned);
        }
        EXPECT_EQ(View()->price->text(), "Free") << "the price and store keep their texts";
        // The warning overwrites label texts and stays in the log, so each row needs a new engine
        // to be judged by itself.
        TearDown();
        SetUp();
    }
}

// ---------------------------------------------------------------- destroyed hosts

TEST_F(AdmobNativeTest, AFormerHostNoLongerHidesTheViewInItsNewHost) {
    Start();
    GameObject* a = MakeHost(engine::Canvas::RenderMode::ScreenSpaceCamera, "HostA");
    GameObject* b = MakeHost(engine::Canvas::RenderMode::ScreenSpaceCamera, "HostB");
    bridge().ShowAd(a, 0, "unknow", 0, 0, 1, 1);
    Step(2);
    bridge().HideAd(AD_TYPE::Native, 0);
    bridge().ShowAd(b, 0, "unknow", 0, 0, 1, 1);
    Step(2);
    ASSERT_EQ(View()->transform()->parent(), b->transform());
    // Hiding the view does not remove the listener from the old host. Destroying A therefore still
    // notifies it, and the view must stay put because its parent is now B.
    EXPECT_NE(a->GetComponent<QUAV::Lib::DestroyListener>(), nullptr) << "A's listener stays";
    engine::Object::Destroy(a);
    Step(2);
    EXPECT_EQ(View()->transform()->parent(), b->transform());
    EXPECT_TRUE(View()->gameObject()->activeInHierarchy());
}

TEST_F(AdmobNativeTest, AHostDestroyedWithTheViewLeavesTheUnitAFilledHiddenView) {
    Start();
    GameObject* host = MakeHost();
    bridge().ShowAd(host, 0, "unknow", 0, 0, 1, 1);
    Step(2);
    // The reference turns null once the view is destroyed, which lets the test tell a rebuilt view
    // from the old one.
    engine::Ref<AdNativeObject_UI> old = View();
    const int requests = Requests();
    engine::Object::Destroy(host);
    Step(3);
    EXPECT_FALSE(old.Get()) << "the view went with its host";
    // Fatal, because View() below looks up key 0 and dereferences the result.
    ASSERT_TRUE(Module()->NativeObjects().ContainsKey(0));
    AdNativeObject_UI* v = View();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->transform()->parent(), Module()->transform());
    EXPECT_FALSE(v->gameObject()->activeSelf());
    EXPECT_EQ(v->headLine->text(), "Sample headline") << "filled with the unit's ad";
    EXPECT_EQ(Requests(), requests) << "the held ad is used again";
    EXPECT_TRUE(Module()->IsLoaded(0));
    // And it shows again.
    bridge().ShowAd(MakeHost(), 0, "unknow", 0, 0, 1, 1);
    Step(2);
    EXPECT_TRUE(View()->gameObject()->activeInHierarchy());
}

// ---------------------------------------------------------------- stray answers and clicks

TEST_F(AdmobNativeTest, AnswersOfLoadersTheModuleDoesNotHoldAreIgnored) {
    Start();
    // The second load brings in a new loader, which makes the first one superseded and gives the
    // next step a stale sender to answer from.
    Module()->Load(0);
    ASSERT_TRUE(StepUntilAd(2));
    const auto held = Module()->_nativeAds[0];
    ASSERT_TRUE(natives().TriggerFromSupersededLoader("native-0", engine::NativeLoaderEvent::Loaded));
    Step(2);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]Can not find Adloader"));
    // The id in the message is the unit's real one and the answer is still refused, so an answer
    // is matched by the loader that sent it and not by the unit id.
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===> HandleAdLoaded cant find ID _native-0_ from sender"));
    EXPECT_EQ(Module()->_nativeAds[0], held);

    ASSERT_TRUE(natives().TriggerFromUnknownLoader("native-0", engine::NativeLoaderEvent::Failed, "stray-unit"));
    Step(2);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===> HandleAdFailedToLoad cant find ID _stray-unit_ from sender"));
    // A failure from an unknown sender must not count as a retry of unit 0, or the unit's next
    // real failure would wait longer.
    EXPECT_FLOAT_EQ(Module()->_nativeRetryAttemps[0], 0.f);
    EXPECT_EQ(Module()->_nativeAds[0], held);
}

TEST_F(AdmobNativeTest, AClickOnTheCallToActionThroughTheRaycastIsTheAdsClick) {
    Start();
    ShowLog shown;
    // This overload registers the callback but takes no host, so the view is placed by calling its
    // Show directly below.
    bridge().ShowAd(AD_TYPE::Native, 0, shown.Callback(), false, "shop");
    GameObject* host = MakeHost();
    View()->Show(host, 0, 0, 0, 1, 1);
    Step(3);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===> Handle ad native impression! "));
    GameObject* cta = View()->callToAction->gameObject();
    // Click returns the object that the raycast hit. Getting the label itself back shows that
    // nothing lies in front of it and that its click area is in place.
    EXPECT_EQ(driver().Click(cta), cta);
    Step(2);
    EXPECT_EQ(shown.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Click}));
    auto clicks = EventsOf(AdUnitEvent::OnClick);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].Text(0), "native-0");
    EXPECT_FALSE(clicks[0].data[2].has_value()) << "the module keeps no placement";
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]===> Handle ad native clicked! "));
    // The module's own PreOpen, then the initialiser's.
    EXPECT_EQ(EventsOf(AdUnitEvent::OnPreOpen).size(), 2u);
}

}  // namespace

namespace {

TEST_F(AdmobNativeTest, AUnitsOwnTemplateGivesItsViewAndANewTemplateReplacesIt) {
    auto* own = GameObject::Instantiate(engine::Resources::Load<GameObject>("AD/AdNative"));
    own->SetName("OwnNative");
    Units({{AD_TYPE::Native, {{AD_NETWORK::Admob, "native-0"}}}});
    // The template has to be set after Units has filled the data and before MakeBridge, because
    // the view is made from it once the module starts.
    data().adUnits.At(AD_TYPE::Native).AdUnitDatas[0].Prefab = own;
    MakeBridge();
    ASSERT_TRUE(StepUntil([&] { return Module() && Module()->IsLoaded(0); }));
    // Searches for the name inside the view's name, so a suffix added to an instance does not
    // matter.
    EXPECT_NE(View()->gameObject()->name().find("OwnNative"), std::string::npos) << View()->gameObject()->name();

    // The same template object is renamed, which makes a view built from it now distinguishable by
    // name from the one built before.
    own->SetName("Replacement");
    engine::Ref<AdNativeObject_UI> old = View();
    Module()->CreateNativeAd(0, own->GetComponent<AdNativeObject_UI>());
    Step(2);
    EXPECT_FALSE(old.Get());
    EXPECT_NE(View()->gameObject()->name().find("Replacement"), std::string::npos);
    EXPECT_EQ(View()->transform()->parent(), Module()->transform());
    EXPECT_EQ(View()->headLine->text(), "Sample headline") << "filled from the held ad";
}

}  // namespace
