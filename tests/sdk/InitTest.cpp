/*
 * Tests how the bridge starts its ad networks and how each network gets the modules that load and
 * show its ads. A test first lists its ad units and scripts the network services, then calls
 * MakeBridge(), which runs the start-up, and then steps frames. The simulated network, Base, is
 * done inside MakeBridge(), while Admob and Max wait for their services to answer on a later
 * frame. Probe modules registered under the class names that the set-up looks for take the place
 * of an outside network's modules, and results are read from module tables, recorded events and
 * the log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Find.h"
#include "engine/platform/SystemInfo.h"
#include "engine/services/AppUpdateService.h"
#include "engine/services/ConsentService.h"
#include "sdk/consent/GDPRScript.h"
#include "sdk/networks/BaseModules.h"
#include "sdk/networks/Init_Admob.h"
#include "sdk/networks/Init_Applovin.h"
#include "sdk/networks/Init_Base.h"
#include "sdk/update/UpdateManager.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using testing_support::ShowLog;

namespace {

// A module of an outside network for these tests: it records what it is asked.
template <int N>
class ProbeModule : public ::AdUnitModule {
public:
    // Holds the ids that the set-up handed over, which lets a test check how the unit list was
    // split between networks.
    std::vector<std::string> initIds;
    std::vector<int> shows;
    // Starts false, so the base check refuses formats that need a loaded ad until a test sets this
    // by hand.
    bool loaded = false;
    ::AdUnitModule* Init(Init_* sdk, AD_TYPE t, const std::vector<std::string>& ids) override {
        ::AdUnitModule::Init(sdk, t, ids);
        initIds = ids;
        return this;
    }
    void Load(int) override {}
    bool IsLoaded(int) override { return loaded; }
    bool Show(int ID, AdShowCallback cb, const std::string& placement) override {
        // The base check runs first and a refused show leaves early, so the list below holds
        // accepted indexes only.
        if (!::AdUnitModule::Show(ID, cb, placement)) return false;
        shows.push_back(ID);
        return true;
    }
    void Hide(int) override {}
};

class InitTest : public testing_support::AdBridgeTest {
protected:
    // The network must already be registered, so tests call this after MakeBridge().
    Init_* Network(AD_NETWORK n) { return bridge().InitModules.At(n).Get(); }
    // Gives null both when the network has no module for the format and when its module is of
    // another type than M. Tests use that to check that a module is absent as well as which class
    // was made.
    template <class M>
    M* ModuleOf(AD_NETWORK n, AD_TYPE t) {
        const auto* m = Network(n)->AdUnitModule().Find(t);
        return m ? dynamic_cast<M*>(m->Get()) : nullptr;
    }
};

TEST_F(InitTest, TheBridgeAddsTheThreeInitialisersInOrderAndRegistersEach) {
    MakeBridge();
    std::vector<std::string> names;
    for (Init_* init : bridge().gameObject()->GetComponents<Init_>())
        names.push_back(engine::TypeRegistry::Of(typeid(*init)).fullName);
    EXPECT_EQ(names, (std::vector<std::string>{"QUAV.Init_Admob", "QUAV.Init_Applovin", "QUAV.Init_Base"}));
    EXPECT_EQ(bridge().InitModules.Keys(), (std::vector<AD_NETWORK>{AD_NETWORK::Admob, AD_NETWORK::Max, AD_NETWORK::Base}));
    // The simulated network is done at once; the outside ones when their networks answer.
    EXPECT_TRUE(Network(AD_NETWORK::Base)->isInitDone());
    EXPECT_FALSE(Network(AD_NETWORK::Admob)->isInitDone());
    EXPECT_FALSE(bridge().isInitDone());
    Step();
    EXPECT_TRUE(bridge().isInitDone());
}

// The consent check joins the bridge's object unless one is already loaded; the update manager
// is made and named before the job queue.
TEST_F(InitTest, TheBridgesStartAddsTheConsentCheckOnlyWhenNoneIsLoadedAndMakesTheUpdateManager) {
    MakeBridge();
    ASSERT_NE(bridge().gameObject()->GetComponent<GDPRScript>(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<GDPRScript>(true).size(), 1u);
    const auto& lines = log().Lines();
    // Gives the index of the first log line that begins with the text, or -1. Comparing two
    // indexes then checks the order of two steps. The ASSERT_GE below must come before
    // lines[update] is read, since -1 is no valid index.
    auto at = [&](const std::string& start) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    const int update = at("[Pelmar3rdLib]Create Update Manager ==> ");
    ASSERT_GE(update, 0);
    EXPECT_EQ(lines[update].text, "[Pelmar3rdLib]Create Update Manager ==> Singleton_QUAV.UpdateManager (QUAV.UpdateManager)");
    EXPECT_LT(update, at("[Pelmar3rdLib]Create main thread ==> "));
    EXPECT_EQ(UpdateManager::TryGetInstance(), engine::FindObjectOfType<UpdateManager>());
    // The start makes an update client on Android only: none is counted here, and one in the next
    // test, which turns Android on.
    EXPECT_EQ(eng().Module<engine::AppUpdateService>().clientsMade(), 0) << "off Android";
    // The consent check runs from the bridge's object once the scene goes on.
    StepSeconds(0.2f);
    EXPECT_EQ(eng().Module<engine::ConsentService>().Apis().at(0), "Update");
}

TEST_F(InitTest, AConsentCheckPlacedInTheSceneKeepsTheBridgeFromAddingAnother) {
    // Has to be set before MakeBridge(), because the update manager is made during the bridge's
    // start and not on a later frame.
    engine::DeviceInfo::Current().SetAndroid(true);
    auto* placed = engine::GameObject::Create("Consent")->AddComponent<GDPRScript>();
    // The placed component sits on an inactive object and the bridge still adds no second one, so
    // its search has to cover inactive objects too.
    placed->gameObject()->SetActive(false);
    MakeBridge();
    EXPECT_EQ(bridge().gameObject()->GetComponent<GDPRScript>(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<GDPRScript>(true).size(), 1u);
    EXPECT_TRUE(log().ContainsSubstring("[Pelmar3rdLib]Create Update Manager ==> "));
    EXPECT_EQ(eng().Module<engine::AppUpdateService>().clientsMade(), 1) << "on Android";
}

TEST_F(InitTest, AFailingStartUpIsLoggedAndTheInitialiserIsStillRegistered) {
    // The exception comes out of Admob, the first of the three networks. It must be caught for
    // that network alone: Admob stays in the table, and Base, the last in order, is still reached.
    firstNetwork().ThrowOn("Initialize");
    MakeBridge();
    EXPECT_TRUE(log().ContainsSubstring("InitSDK of AdBridge (QUAV.Init_Admob) failed: injected failure of Initialize"));
    ASSERT_NE(Network(AD_NETWORK::Admob), nullptr);
    EXPECT_NE(Network(AD_NETWORK::Base), nullptr);
}

TEST_F(InitTest, TheFirstNetworksCompletionSetsTheFixedConsentAndLogsItsAdapters) {
    // One adapter is ready and one is not, so that both log lines appear in one run.
    firstNetwork().SetAdapters({{"MediationAdapterOne", {engine::AdapterState::Ready, ""}},
                                {"MediationAdapterTwo", {engine::AdapterState::NotReady, "timeout"}}});
    MakeBridge();
    // Consent is sent from the network's completion, which arrives with the next frame, so nothing
    // has been sent yet.
    EXPECT_TRUE(firstNetwork().ConsentSettings().empty());
    Step();
    const auto& consent = firstNetwork().ConsentSettings();
    // The first adapter gets two settings and the second gets one. The second gets its setting
    // even though it reported NotReady, so consent does not depend on an adapter's state.
    ASSERT_EQ(consent.size(), 3u);
    EXPECT_EQ(consent[0].adapter, "MediationAdapterOne");
    EXPECT_EQ(consent[0].setting, "GdprConsent");
    EXPECT_TRUE(consent[0].value);
    EXPECT_EQ(consent[0].consentStringVersion, "v1.0.0");
    EXPECT_EQ(consent[1].setting, "CcpaStatus");
    EXPECT_EQ(consent[2].adapter, "MediationAdapterTwo");
    EXPECT_EQ(consent[2].setting, "ConsentStatus");
    EXPECT_TRUE(log().Contains("Adapter: MediationAdapterOne is initialized."));
    EXPECT_TRUE(log().Contains("Adapter: MediationAdapterTwo not ready."));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]AdnetWork Admob init done!"));
}

TEST_F(InitTest, TheSecondNetworkGetsItsFixedFlagsAndKeyAndIsDoneOnlyWithBothHalves) {
    data().AppLovin_SDK_Key = "key-from-config";
    MakeBridge();
    EXPECT_TRUE(secondNetwork().verboseLogging());
    EXPECT_TRUE(secondNetwork().hasUserConsent());
    EXPECT_TRUE(secondNetwork().doNotSell());
    EXPECT_EQ(secondNetwork().sdkKey(), "key-from-config");
    EXPECT_EQ(secondNetwork().CallCount("InitializeSdk"), 1);
    // The key must reach the network without being written to the log.
    EXPECT_FALSE(log().ContainsSubstring("key-from-config"));
    Step();
    Init_* max = Network(AD_NETWORK::Max);
    EXPECT_TRUE(max->isInitDone());
    // Being done needs both the completion callback and the network's own initialised state. The
    // callback has already come, so clearing the state alone must turn the answer back to false.
    secondNetwork().SetInitialized(false);
    EXPECT_FALSE(max->isInitDone());
}

TEST_F(InitTest, AnOutsideNetworksModulesAppearOnePerFrameInFormatOrderAfterItIsDone) {
    // Different values of N give different C++ types, so two probes can be registered side by side
    // and ModuleOf() can tell them apart.
    RegisterForTest<ProbeModule<1>, ::AdUnitModule>("QUAV.AdUnitModuleNative_Max");
    RegisterForTest<ProbeModule<2>, ::AdUnitModule>("QUAV.AdUnitModuleCollapse_Max");
    // Units 0 and 2 of Collapse name Max and unit 1 names Base, so the Max module must receive c0
    // and c2 in that order. Collapse is listed before Native, yet Native's module must be the
    // first to appear.
    Units({{AD_TYPE::Collapse, {{AD_NETWORK::Max, "c0"}, {AD_NETWORK::Base, "c1"}, {AD_NETWORK::Max, "c2"}}},
           {AD_TYPE::Native, {{AD_NETWORK::Max, "n0"}}}});
    MakeBridge();
    Init_* max = Network(AD_NETWORK::Max);
    EXPECT_TRUE(max->AdUnitModule().Empty());
    Step();
    EXPECT_TRUE(max->isInitDone());
    auto* native = ModuleOf<ProbeModule<1>>(AD_NETWORK::Max, AD_TYPE::Native);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(ModuleOf<ProbeModule<2>>(AD_NETWORK::Max, AD_TYPE::Collapse), nullptr);
    // The frame that completed the network also made the Native module. Collapse needs one more
    // frame, because a single module is made per frame.
    Step();
    auto* collapse = ModuleOf<ProbeModule<2>>(AD_NETWORK::Max, AD_TYPE::Collapse);
    ASSERT_NE(collapse, nullptr);
    EXPECT_EQ(native->gameObject()->name(), "NativeModule");
    EXPECT_EQ(collapse->gameObject()->name(), "CollapseModule");
    EXPECT_EQ(collapse->transform()->parent(), max->transform());
    EXPECT_EQ(collapse->initIds, (std::vector<std::string>{"c0", "c2"}));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib] ==> Create ad unit QUAV.AdUnitModuleCollapse_Max"));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib] ==> Add ad unit QUAV.AdUnitModuleCollapse_Max of object CollapseModule"));
    // The simulated collapsible module serves only the unit of its own network.
    auto* base = dynamic_cast<AdUnitModuleCollapse_Base*>(Network(AD_NETWORK::Base)->AdUnitModule().At(AD_TYPE::Collapse).Get());
    ASSERT_NE(base, nullptr);
    // Routing goes by the network named at each index: c0 at index 0 leads to Max and c1 at index
    // 1 to Base.
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Collapse, 0), max);
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Collapse, 1), Network(AD_NETWORK::Base));
}

// A type of its own, so that a second class can be registered under a name that differs from the
// first in letter case only.
class ShadowCollapse : public ProbeModule<3> {};

TEST_F(InitTest, AMissingClassAndAnAmbiguousNameAreLoggedAndGiveNoModule) {
    Units({{AD_TYPE::Collapse, {{AD_NETWORK::Max, "c0"}}}});
    MakeBridge();
    // The first frame completes the network and could already make a module, so after the second a
    // missing one is due to the missing class and not to timing.
    Step(2);
    EXPECT_TRUE(log().Contains("Unit Collapse not implement yet! Consider create class QUAV.AdUnitModuleCollapse_Max"));
    EXPECT_EQ(Network(AD_NETWORK::Max)->AdUnitModule().Find(AD_TYPE::Collapse), nullptr);
}

TEST_F(InitTest, AnAmbiguousClassNameIsLoggedAndGivesNoModule) {
    RegisterForTest<ProbeModule<4>, ::AdUnitModule>("QUAV.AdUnitModuleCollapse_Max");
    // The lookup ignores letter case, so this name and the one above both match the Collapse class
    // of Max. With two matches neither is chosen.
    RegisterForTest<ShadowCollapse, ::AdUnitModule>("QUAV.ADUNITMODULECOLLAPSE_MAX");
    Units({{AD_TYPE::Collapse, {{AD_NETWORK::Max, "c0"}}}});
    MakeBridge();
    Step(2);
    EXPECT_TRUE(log().ContainsSubstring("is ambiguous"));
    // An ambiguous name has its own message and must not be reported as a class that still has to
    // be written.
    EXPECT_FALSE(log().ContainsSubstring("Unit Collapse not implement yet!"));
    EXPECT_EQ(Network(AD_NETWORK::Max)->AdUnitModule().Find(AD_TYPE::Collapse), nullptr);
    // Routing counts an ambiguous name as no class: the simulated network serves the unit.
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Collapse, 0), Network(AD_NETWORK::Base));
}

class RewardMax : public ProbeModule<5> {};

TEST_F(InitTest, TheRewardClassNameIsFoundWhateverItsLetterCase) {
    // Registers the probe only when no class answers to the name yet, since a second match would
    // make the lookup ambiguous.
    if (!Init_::FindModuleClass(AD_TYPE::Reward, AD_NETWORK::Max))
        RegisterForTest<RewardMax, ::AdUnitModule>("QUAV.AdUnitmoduleReward_Max");
    const engine::TypeInfo* cls = Init_::FindModuleClass(AD_TYPE::Reward, AD_NETWORK::Max);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->fullName, "QUAV.AdUnitmoduleReward_Max");
    // ModuleClassName() spells the name with a capital M in "Module", while the registered class
    // has a small one. The two meet only because the lookup ignores case, so an exact comparison
    // would lose the Reward module.
    EXPECT_EQ(Init_::ModuleClassName(AD_TYPE::Reward, AD_NETWORK::Max), "QUAV.AdUnitModuleReward_Max");
    EXPECT_EQ(Init_::FindModuleClass(AD_TYPE::Reward, AD_NETWORK::Base)->fullName, "QUAV.AdUnitmoduleReward_Base");
}

TEST_F(InitTest, ShowWaitsForTheNetworkInHundredMillisecondSteps) {
    RegisterForTest<ProbeModule<6>, ::AdUnitModule>("QUAV.AdUnitModuleCollapse_Max");
    Units({{AD_TYPE::Collapse, {{AD_NETWORK::Max, "c0"}}}});
    // The network will not answer by itself, so the test decides when it becomes done.
    secondNetwork().SetDelivery(engine::ServiceDelivery::Never);
    MakeBridge();
    Watch(AD_TYPE::Collapse);
    Init_* max = Network(AD_NETWORK::Max);
    ShowLog shown;
    engine::Task<Init_*> task = max->Show(AD_TYPE::Collapse, shown.Callback(), 0, "p");
    // Polls fall at about 0.1, 0.2 and 0.3 s. After 0.25 s two have found the network not done.
    // The single frame and the 0.07 s further down carry the time past the third, which finds the
    // network done and the unit loaded.
    StepSeconds(0.25f);
    EXPECT_FALSE(task.IsCompleted());
    // The network becomes done; its module is made on the next frame, before the next poll.
    secondNetwork().SetInitialized(true);
    // Called by hand because the service stays silent. SetInitialized(true) supplies only one of
    // the two halves that isInitDone() needs.
    max->onSDKInitDone();
    Step();
    auto* probe = ModuleOf<ProbeModule<6>>(AD_NETWORK::Max, AD_TYPE::Collapse);
    ASSERT_NE(probe, nullptr);
    // Set between the making of the module and the next poll, otherwise the base check would
    // refuse the show as not loaded.
    probe->loaded = true;
    EXPECT_FALSE(task.IsCompleted());
    StepSeconds(0.07f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), max);
    EXPECT_EQ(probe->shows, std::vector<int>{0});
    EXPECT_EQ(probe->placement(), "p");
    // Events travel as jobs, so the pre-open event needs further frames before the watcher has it.
    Step(2);
    auto pre = EventsOf(AdUnitEvent::OnPreOpen);
    ASSERT_EQ(pre.size(), 1u);
    EXPECT_TRUE(pre[0].data.empty());
    EXPECT_EQ(pre[0].network, AD_NETWORK::Max);
}

TEST_F(InitTest, ANetworkWithoutTheFormatsModuleAnswersNone) {
    Units({{AD_TYPE::Collapse, {{AD_NETWORK::Max, "c0"}}}});
    MakeBridge();
    // The network is done after this frame but has no class for Collapse, so the calls below meet
    // a finished network without the module.
    Step();
    Init_* max = Network(AD_NETWORK::Max);
    ShowLog shown;
    // The refusal is logged at once, but the callback gets its None state only with the next
    // frame.
    max->ShowAsync(AD_TYPE::Collapse, shown.Callback(), 0, "");
    EXPECT_TRUE(log().Contains(
        "[Pelmar3rdLib]==> this module is AdBridge (QUAV.Init_Applovin) which not contain adformat Collapse!!!Please check "
        "Getmodule() again"));
    Step();
    EXPECT_EQ(shown.States(), std::vector<AdUnitState>{AdUnitState::None});
    EXPECT_FALSE(max->IsAdLoaded(AD_TYPE::Collapse, 0));
    EXPECT_TRUE(log().Contains("adformat Collapse not exist, count: 0, it may casuse TarvikSDK still initing!, dont worry! "));
    max->Load(AD_TYPE::Collapse, 0);
    max->Hide(AD_TYPE::Collapse, 0);
    // The three lines come from ShowAsync(), Load() and Hide(), one each. IsAdLoaded() answers
    // false and logs a different line, so it does not add to this count.
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> this module is AdBridge (QUAV.Init_Applovin) which not contain adformat "
                          "Collapse!!!Please check Getmodule() again"),
              3);
}

// A module of the first network, made by hand to run the base show check.
class CheckProbe : public ProbeModule<7> {
public:
    using ::AdUnitModule::CheckID;
    using ::AdUnitModule::InvokeCallback;
};

TEST_F(InitTest, TheBaseShowCheckRefusesWrongNetworksMissingIndexesAndUnloadedUnits) {
    // Index 0 of Inter belongs to Max and index 1 to Admob. For the Admob module made below,
    // Show(0) is the wrong network, Show(5) lies past the list, and Show(1) is its own unit.
    Units({{AD_TYPE::Inter, {{AD_NETWORK::Max, "i0"}, {AD_NETWORK::Admob, "i1"}}},
           {AD_TYPE::Banner, {{AD_NETWORK::Admob, "b0"}}}});
    MakeBridge();
    Init_* admob = Network(AD_NETWORK::Admob);
    auto* inter = engine::GameObject::Create("Probe")->AddComponent<CheckProbe>();
    // The module is given one id, yet that unit is shown as index 1. Show() counts positions in
    // the whole unit list of the format, not in the module's own ids.
    inter->Init(admob, AD_TYPE::Inter, {"i1"});
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]Module Admob->Inter start init!"));
    ShowLog shown;
    EXPECT_FALSE(inter->Show(0, shown.Callback(), "x"));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>wrong ad net Max - but current is Admob"));
    log().Clear();
    EXPECT_FALSE(inter->Show(5, shown.Callback(), "x"));
    // An index without an entry is refused without an error line. The log was cleared just before,
    // so the count covers this call alone.
    EXPECT_EQ(log().CountAtLevel(engine::LogLevel::Error), 0);
    EXPECT_FALSE(inter->Show(1, shown.Callback(), "x"));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib] ==> Inter not loaded yet!"));
    // The placement is stored only when a show is accepted, so three refusals leave it at its
    // starting text.
    EXPECT_EQ(inter->placement(), "none");
    Step(3);
    // Each of the three refusals reports None to its callback, and the reports arrive on later
    // frames.
    EXPECT_EQ(shown.States(), (std::vector<AdUnitState>{AdUnitState::None, AdUnitState::None, AdUnitState::None}));
    inter->loaded = true;
    EXPECT_TRUE(inter->Show(1, shown.Callback(), "x"));
    EXPECT_EQ(inter->placement(), "x");
    // An unloaded banner passes the check.
    auto* banner = engine::GameObject::Create("ProbeBanner")->AddComponent<CheckProbe>();
    banner->Init(admob, AD_TYPE::Banner, {"b0"});
    // A null callback is accepted as well.
    EXPECT_TRUE(banner->Show(0, nullptr, ""));
    // A throwing callback is logged by InvokeCallback.
    inter->Show(1, [](int, AdUnitState) { throw std::runtime_error("boom"); }, "x");
    // Runs the callback that the accepted Show() above stored in the module. Its exception must
    // stay inside InvokeCallback(), and the log line names the state and the format.
    inter->InvokeCallback(1, AdUnitState::Closed);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Callback Closed - Inter error: boom"));
}

TEST(LoadRetryBackoffTest, WaitsDoubleUpToSixtyFourSecondsAndASuccessStartsAgain) {
    LoadRetryBackoff backoff;
    std::vector<float> waits;
    for (int i = 0; i < 8; ++i) waits.push_back(backoff.Failed("u"));
    // The wait doubles with each failure in a row: the first gives 2 s, the fifth 32 s and the
    // sixth 64 s, where it stays for the seventh and eighth.
    EXPECT_EQ(waits, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64}));
    // Failures are counted per unit, so eight failures of one leave the other at its first wait.
    EXPECT_EQ(backoff.Failed("other"), 2.f);
    backoff.Loaded("u");
    EXPECT_EQ(backoff.Failures("u"), 0);
    EXPECT_EQ(backoff.Failed("u"), 2.f);
    // Zero failures give 1 s. Failed() counts the new failure before it works out the wait, so its
    // shortest answer is 2 s.
    EXPECT_EQ(LoadRetryBackoff::DelaySeconds(0), 1.f);
}

// ---------------------------------------------------------------- the simulated network's set-up

TEST_F(InitTest, TheSimulatedModuleServesEveryUnitThatReachesIt) {
    // Two listed behaviours change: [Base a, IronSource b] gives one module with both ids,
    // and an app-open index without an entry reads as not loaded instead of raising.
    Units({{AD_TYPE::Inter, {{AD_NETWORK::Base, "a"}, {AD_NETWORK::IronSource, "b"}}},
           {AD_TYPE::Aoa, {{AD_NETWORK::Yandex, "y"}, {AD_NETWORK::Base, "z"}}}});
    draws().Script(std::vector<int>(10, 1));
    MakeBridge();
    // By then the simulated loads have finished, including those of the units listed for
    // IronSource and Yandex, which have no initialiser on the bridge.
    StepSeconds(1.1f);
    EXPECT_TRUE(bridge().IsAdLoaded(AD_TYPE::Inter, 0));
    EXPECT_TRUE(bridge().IsAdLoaded(AD_TYPE::Inter, 1));
    EXPECT_TRUE(bridge().IsAdLoaded(AD_TYPE::Aoa, 0));
    EXPECT_TRUE(bridge().IsAdLoaded(AD_TYPE::Aoa, 1));
    auto* aoa = ModuleOf<AdUnitModuleAoa_Base>(AD_NETWORK::Base, AD_TYPE::Aoa);
    ASSERT_NE(aoa, nullptr);
    EXPECT_FALSE(aoa->IsLoaded(7));
    // The module's object hangs under the bridge's object and is named after the format, so a
    // lookup by name finds the same object.
    EXPECT_EQ(bridge().gameObject()->transform()->Find("InterModule")->gameObject(),
              ModuleOf<AdUnitModuleInter_Base>(AD_NETWORK::Base, AD_TYPE::Inter)->gameObject());
}

TEST_F(InitTest, TheSimulatedNetworkFinishesItsSetUpPastANativeUnit) {
    // Native is the format whose simulated module cannot work. Its unit names Max, yet Base makes
    // a module for it, and the bridge's IsAdLoaded() ends in that module and throws. The set-up
    // must get past it with a warning, so that MRecs and Collapse still get their modules.
    Units({{AD_TYPE::Native, {{AD_NETWORK::Max, "n0"}}},
           {AD_TYPE::MRecs, {{AD_NETWORK::Base, "m0"}}},
           {AD_TYPE::Collapse, {{AD_NETWORK::Base, "c0"}}}});
    MakeBridge();
    Init_* base = Network(AD_NETWORK::Base);
    EXPECT_TRUE(base->isInitDone());
    EXPECT_NE(base->AdUnitModule().Find(AD_TYPE::MRecs), nullptr);
    EXPECT_NE(base->AdUnitModule().Find(AD_TYPE::Collapse), nullptr);
    auto* native = ModuleOf<AdUnitModuleNative_Base>(AD_NETWORK::Base, AD_TYPE::Native);
    ASSERT_NE(native, nullptr);
    EXPECT_GE(log().CountAtLevel(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log().ContainsSubstring("Native has no simulated ads"));
    EXPECT_THROW(native->Load(0), NotImplementedException);
    EXPECT_THROW(native->IsLoaded(0), NotImplementedException);
    EXPECT_THROW(native->Hide(0), NotImplementedException);
    EXPECT_THROW(bridge().IsAdLoaded(AD_TYPE::Native, 0), NotImplementedException);
    EXPECT_THROW(base->ShowAdDebugger(), NotImplementedException);
}

// A simulated initialiser whose banner set-up breaks.
class BrokenBannerInit : public Init_Base {
public:
    void checkUnitInit(AD_TYPE format) override {
        // Throws before the base class does any work, so no banner module is left half made. Other
        // formats take the normal path.
        if (format == AD_TYPE::Banner) throw std::runtime_error("banner set-up broke");
        Init_Base::checkUnitInit(format);
    }
};

TEST_F(InitTest, AFormatThatFailsToSetUpIsLoggedAndTheNextStillGetTheirModules) {
    Units({{AD_TYPE::Banner, {{AD_NETWORK::Base, "b0"}}}, {AD_TYPE::Inter, {{AD_NETWORK::Base, "i0"}}},
           {AD_TYPE::Collapse, {{AD_NETWORK::Base, "c0"}}}});
    DictUnitCallback tables;
    auto* init = engine::GameObject::Create("Broken")->AddComponent<BrokenBannerInit>();
    // Called directly, without a bridge, so the test hands over the configuration and the callback
    // tables itself.
    init->InitSDK(&data(), &tables);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> AdnetWork Base could not set up Banner: banner set-up broke"));
    // One format's failure is caught on its own and does not keep the network from counting as
    // done.
    EXPECT_TRUE(init->isInitDone());
    EXPECT_EQ(init->AdUnitModule().Find(AD_TYPE::Banner), nullptr);
    EXPECT_NE(init->AdUnitModule().Find(AD_TYPE::Inter), nullptr);
    EXPECT_NE(init->AdUnitModule().Find(AD_TYPE::Collapse), nullptr);
}

TEST_F(InitTest, EventsReachTheTablesAsJobsWithTheNetwork) {
    MakeBridge();
    Watch(AD_TYPE::Reward);
    // An event tracking leaves alone, so the hand-made data reaches the watcher as it is.
    Network(AD_NETWORK::Admob)->EventCallback(AD_TYPE::Reward, AdUnitEvent::OnClosed, {std::string("r0"), 5});
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> try EventCallback of Reward - event OnClosed "));
    // EventCallback() writes its log line at once but only queues the event, so the watcher sees
    // it on the next frame.
    EXPECT_TRUE(events_.empty());
    Step();
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].network, AD_NETWORK::Admob);
    EXPECT_EQ(events_[0].Text(0), "r0");
    // The event carried the number 5, which the watcher reads back as text.
    EXPECT_EQ(events_[0].Text(1), "5");
}

TEST_F(InitTest, TheAdInspectorOpensOnceDoneAndLogsItsClosingError) {
    data().IsMediationDebugger = true;
    MakeBridge();
    Init_* admob = Network(AD_NETWORK::Admob);
    // Asked for before the network is done, so the call has to wait and open the inspector later,
    // not drop the request.
    admob->ShowAdDebugger();
    EXPECT_FALSE(firstNetwork().adInspectorOpen());
    Step();  // the network answers
    StepSeconds(0.12f);
    EXPECT_TRUE(firstNetwork().adInspectorOpen());
    firstNetwork().CloseAdInspector(engine::AdInspectorError{"no fill"});
    Step();
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> ADMOB debugger error: no fill"));
    // The mediation debugger needs its network named in the configuration.
    data().MEDIATION_NETWORK = AD_NETWORK::Admob;
    Network(AD_NETWORK::Max)->ShowAdDebugger();
    Step();
    // The configuration names Admob here, so the call on Max shows nothing. Once it names Max, the
    // same call opens the debugger.
    EXPECT_EQ(secondNetwork().debuggerShown(), 0);
    data().MEDIATION_NETWORK = AD_NETWORK::Max;
    Network(AD_NETWORK::Max)->ShowAdDebugger();
    Step();
    EXPECT_EQ(secondNetwork().debuggerShown(), 1);
}

}  // namespace
