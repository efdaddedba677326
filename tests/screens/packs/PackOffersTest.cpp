/*
 * Checks how stored level, remote pack levels and claims decide which packs the banner lists and
 * which offer opens. The fixture loads the town on seeded progress and takes over the source of
 * the remote levels, so a test can answer reads at once or one by one in an order it picks. A
 * level change reaches both the banner, which rebuilds its list, and the hub's flow, which opens
 * the offer of the pack whose level matches. A claim then stores its key, raises an event and
 * drops the pack from the banner. Expectations are read from stored values, the log, recorded
 * events and the active flags of objects, with simulated time stepped by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_Flow.h"
#include "foundation/hub/GM_UI.h"
#include "foundation/hub/PackRemoteLevel.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/level/ExperienceManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/level/LevelUpPopup.h"
#include "screens/packs/ButtonBannerPack.h"
#include "screens/packs/UI_Popup_PackBase.h"
#include "sdk/bridge/AdBridge.h"
#include "support/TownFixture.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace engine;
using CatUtilities::CatSkinType;

namespace {

constexpr const char* kStarterKey = "first_level_show_starter_pack";
constexpr const char* kCatKey = "first_level_show_cat_pack";

// The shipped town on stored progress of a chosen level, with the pack levels served by the
// test: at once from a table, or held until the test answers each read.
class PackOffersTest : public testing_support::AdBridgeTest {
protected:
    // A read that waits for the test: the caller already holds the task of `answer`, and
    // completing the source lets that caller go on.
    struct Pending {
        std::string key;
        TaskCompletionSource<RemoteConfigValue> answer;
    };

    void SetUp() override {
        AdBridgeTest::SetUp();
        // The draws are scripted ahead with ones, enough for a whole test, so their outcome does
        // not vary between runs.
        draws().Script(std::vector<int>(2000, 1));
        // The source captures this fixture, so it must be in place before a town loads and be
        // removed again in TearDown.
        PackRemoteLevel::SetSource([this](const std::string& key) { return Read(key); });
    }
    void TearDown() override {
        // The time scale is static state and one test sets it to 0. Left like that, it would slow
        // or stop the tests that follow.
        Time::SetTimeScale(1.f);
        PackRemoteLevel::SetSource({});
        AdBridgeTest::TearDown();
    }

    // With `held_` off, the task returned is already complete and the caller's work finishes
    // within the same call. With it on, the read is queued and nothing moves until Answer.
    Task<RemoteConfigValue> Read(const std::string& key) {
        if (!held_) return FromResult(Served(key));
        pending_.push_back({key, {}});
        return pending_.back().answer.task();
    }
    // A key without an entry gives a default value, which differs from a served one in its source
    // as well as its text.
    RemoteConfigValue Served(const std::string& key) const {
        auto it = served_.find(key);
        return it == served_.end() ? RemoteConfigValue{} : RemoteConfigValue(it->second, RemoteValueSource::RemoteValue);
    }
    // Answers the oldest held read of `key` with the served value (empty when none is served).
    void Answer(const std::string& key) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->key != key) continue;
            // The entry leaves the queue before it is completed, because completing it runs the
            // waiting code at once. A new read made from there would change `pending_` under the
            // iterator.
            Pending p = std::move(*it);
            pending_.erase(it);
            // The value is looked up now and not when the read was made, so a change to `served_`
            // in between decides the answer.
            p.answer.TrySetResult(Served(key));
            return;
        }
        ADD_FAILURE() << "no held read of " << key;
    }

    // Loads the scene on the given level and finds the objects the tests use. The seeds must be
    // stored before the load, since the loaded scene works from them. Remote answers are also
    // needed by then, so `held_` is turned on only after this call.
    void Town(int level) {
        testing_support::SeedInts(dataDir(), {{"Level", level}, {"XP", 0}, {"Money", 100}, {"Has_Skin_Default", 1}});
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        gm_ = GM::TryGetInstance();
        ASSERT_TRUE(gm_ && gm_->ui && gm_->action && gm_->flow);
        banner_ = testing_support::FindNamed<ButtonBannerPack>("PackBanner");
        offer_ = testing_support::FindNamed<UI_Popup_PackBase>("UI_Popup_PackBase");
        ASSERT_TRUE(banner_ && offer_);
        // Both listeners are added after the load, so an offer opened while loading leaves no
        // entry and each record starts empty.
        gm_->action->OnPopupPackBaseActiveChange.Add([this](bool shown) { shownEvents_.push_back(shown); });
        gm_->action->OnClaimBannerPack.Add([this](EPackType t) { claims_.push_back(EnumName(t)); });
    }
    // The new level is stored before the event is raised, so a listener that reads the stored
    // level sees `to` and not `from`.
    void LevelTo(int from, int to) {
        UserData::Ins()->SetIntData(UserData::Key_Level, UserData::Ins()->level, to);
        gm_->action->TriggerOnCatLevelChange(from, to);
    }
    // Opens the offer directly, past the flow and its checks of level and claim. This lets a test
    // show a kind that the flow would not offer, or show a claimed pack again. Only the kind of
    // the row is filled in.
    void OpenOffer(EPackType kind) {
        PackageStaticData row;
        row.ePackType = kind;
        UI_Popup_PackBase* offer = gm_->ui->GetAndOpenUI<UI_Popup_PackBase>();
        ASSERT_EQ(offer, offer_);
        offer->Setup(row);
    }
    void CloseOffer() { gm_->ui->CloseUI<UI_Popup_PackBase>(); }

    // Joins the kinds in list order, such as "StarterPack,CatPack", so a comparison covers the
    // order as well as the content.
    static std::string Kinds(const std::vector<PackageStaticData>& rows) {
        std::string out;
        for (const auto& r : rows) out += (out.empty() ? "" : ",") + EnumName(r.ePackType);
        return out;
    }
    bool OfferShown() const { return offer_->gameObject()->activeSelf(); }
    // Reads the button's own flag, not its parents' flags, and counts an unset reference as not
    // shown.
    static bool Shown(const Ref<Button>& b) { return b && b->gameObject()->activeSelf(); }
    bool ScreensShown() const { return UIManager::TryGetInstance()->gameObject()->activeSelf(); }
    // False means either that the kind's content is off or that the offer has no content of that
    // kind.
    bool ContentShown(EPackType kind) const {
        for (const auto& c : offer_->arrPackageContent)
            if (c.ePackType == kind) return c.objContent->activeSelf();
        return false;
    }
    // The banner image that sits in the frame.
    std::string BannerOnShow() const {
        // The image in the frame rests at x close to 0, so less than 1 unit away counts as on
        // show. During a slide neither may qualify and the result is "none", which is why callers
        // step 0.6 s first.
        for (Image* img : {banner_->_imgBanner_1.Get(), banner_->_imgBanner_2.Get()})
            if (std::abs(img->transform()->localPosition().x) < 1.f) return UITestDriver::SpriteOf(img->gameObject());
        return "none";
    }
    // Counts from the last clearing of the log, so a test clears it at the moment its timing
    // begins.
    int Slides() { return log().Count("ButtonBannerPack -> RefreshBanner"); }
    static int Stored(const std::string& key) { return Prefs::GetInt(key, -1); }

    bool held_ = false;
    std::map<std::string, std::string> served_ = {{kStarterKey, "3"}, {kCatKey, "5"}};
    std::deque<Pending> pending_;
    // Town fills these three pointers; they are null until it has run.
    GM* gm_ = nullptr;
    ButtonBannerPack* banner_ = nullptr;
    UI_Popup_PackBase* offer_ = nullptr;
    std::vector<bool> shownEvents_;
    std::vector<std::string> claims_;
};

TEST_F(PackOffersTest, TheBannerListsReachedPacksSlidesBetweenTwoAndDropsEachClaimedOne) {
    // Level 4 separates the two rules: the banner lists packs whose level is reached (3 is, 5 is
    // not), while the offer needs an equal level and so stays closed.
    Town(4);
    EXPECT_TRUE(banner_->gameObject()->activeSelf());
    EXPECT_EQ(Kinds(banner_->_listBannerPackData), "StarterPack");
    StepSeconds(0.6f);
    EXPECT_EQ(BannerOnShow(), "Sprites/Packs/banner_starter");
    EXPECT_FALSE(OfferShown()) << "no pack is offered at level 4";

    LevelTo(4, 5);
    EXPECT_EQ(Kinds(banner_->_listBannerPackData), "StarterPack,CatPack");
    ASSERT_TRUE(OfferShown()) << "the hub's flow offers the pack of the new level";
    EXPECT_EQ(offer_->currentPackageData.ePackType, EPackType::CatPack);
    EXPECT_TRUE(ContentShown(EPackType::CatPack));
    EXPECT_FALSE(ContentShown(EPackType::StarterPack));
    log().Clear();
    // The period is 5 s: nothing has moved at 4.9 s and one slide has begun at 5.1 s. After 0.6 s
    // to come to rest and another 4.4 s, the clock stands at 10.1 s, just past the second slide.
    StepSeconds(4.9f);
    EXPECT_EQ(Slides(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Slides(), 1) << "the first slide after _fRefreshRate";
    StepSeconds(0.6f);
    const std::string first = BannerOnShow();
    StepSeconds(4.4f);
    EXPECT_EQ(Slides(), 2);
    StepSeconds(0.6f);
    EXPECT_NE(BannerOnShow(), first) << "each slide brings the other pack";

    offer_->GrantCurrentPack();
    EXPECT_EQ(Kinds(banner_->_listBannerPackData), "StarterPack");
    StepSeconds(0.6f);
    EXPECT_EQ(BannerOnShow(), "Sprites/Packs/banner_starter");
    EXPECT_EQ(banner_->_bannerPackDataCurrent.ePackType, EPackType::StarterPack);
    log().Clear();
    // Longer than two periods of 5 s, so a timer still running would have logged at least two
    // slides.
    StepSeconds(11.f);
    EXPECT_EQ(Slides(), 0) << "one pack left: the sliding stopped";

    // A granted cat pack leaves the offer open for its equip button, so that button is pressed to
    // close it before the banner can be tapped.
    driver().Click(offer_->btnEquiptRandom->gameObject());
    Step(3);
    EXPECT_FALSE(OfferShown());
    ASSERT_TRUE(UITestDriver::IsActive(banner_->gameObject()));
    driver().Click(banner_->gameObject());
    ASSERT_TRUE(OfferShown()) << "a tap opens the offer of the pack on show";
    EXPECT_EQ(offer_->currentPackageData.ePackType, EPackType::StarterPack);
    offer_->GrantCurrentPack();
    EXPECT_TRUE(banner_->_listBannerPackData.empty());
    EXPECT_FALSE(banner_->gameObject()->activeSelf()) << "the last claim hides the banner";
    EXPECT_EQ(claims_, (std::vector<std::string>{"CatPack", "StarterPack"}));
}

TEST_F(PackOffersTest, TheListFollowsTheAnswersOrderAndAnEmptyAnswerStillCompletesIt) {
    Town(5);
    // Level 5 equals the cat pack's level, so an offer opened during the load is put away first.
    CloseOffer();
    ASSERT_EQ(Kinds(banner_->_listBannerPackData), "StarterPack,CatPack");
    held_ = true;
    int completed = 0;
    // The rebuild sends one read per pack and adds a row as each answer arrives, so the list takes
    // the order of the answers. The callback runs once, after the last answer: `completed` is 0
    // after the cat's and 1 after the starter's.
    banner_->RefreshPackageList([&] { ++completed; });
    EXPECT_TRUE(banner_->_listBannerPackData.empty()) << "each refresh starts a new list";
    ASSERT_EQ(pending_.size(), 2u) << "one read per row";
    Answer(kCatKey);
    EXPECT_EQ(completed, 0);
    Answer(kStarterKey);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Kinds(banner_->_listBannerPackData), "CatPack,StarterPack");

    // A key the remote table lacks (or a read that timed out) answers empty: answered, nothing added.
    served_.erase(kStarterKey);
    log().Clear();
    banner_->RefreshPackageList([&] { ++completed; });
    Answer(kStarterKey);
    Answer(kCatKey);
    // The counter carries on from the first rebuild: 1 plus this one's single call makes 2,
    // although two reads were answered.
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Kinds(banner_->_listBannerPackData), "CatPack");
    EXPECT_EQ(log().Count("ButtonBannerPack -> RefreshPackageList -> jobCompletedCount++"), 2);
    EXPECT_EQ(log().Count("ButtonBannerPack -> RefreshPackageList -> callBack++"), 1);

    // A slide due while a rebuild waits for its answers finds nothing to show.
    banner_->RefreshPackageList({});
    log().Clear();
    banner_->RefreshBanner();
    EXPECT_EQ(Slides(), 0);
    // Still the two reads of the rebuild, so the slide that found nothing asked for no levels of
    // its own.
    EXPECT_TRUE(pending_.size() == 2u);
}

TEST_F(PackOffersTest, ARandomBannerPackDiffersFromTheCurrentOneWhenTheListAllows) {
    Town(5);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        // The starter pack is made current before every draw. With two rows only the cat pack
        // differs from it, so the result must be the same for each seed.
        banner_->_bannerPackDataCurrent = banner_->_listBannerPackData[0];
        EXPECT_EQ(banner_->GetRandomBannerPackData().ePackType, EPackType::CatPack) << seed;
        EXPECT_EQ(banner_->_bannerPackDataNext.ePackType, EPackType::CatPack);
    }
    // With a single row left the draw may repeat the current pack, since there is no other to
    // choose.
    banner_->_listBannerPackData.resize(1);
    EXPECT_EQ(banner_->GetRandomBannerPackData().ePackType, EPackType::StarterPack) << "the only row, after the last draw";
}

// One level change as the flow sees it. The answer order is part of the case because a later
// matching answer replaces an earlier one. An empty `offered` means the offer must stay closed,
// and a null `warning` means the log is not checked for one.
struct FlowCase {
    const char* name;
    std::optional<std::string> starter, cat;  // served values; none: the key is missing
    bool starterClaimed;
    bool catAnswersFirst;
    std::optional<EPackType> offered;
    const char* warning;
};

TEST_F(PackOffersTest, TheFlowOffersThePackWhoseRemoteLevelIsTheNewLevel) {
    // Level 1 is below both pack levels, so no offer is open when the cases begin.
    Town(1);
    ASSERT_FALSE(OfferShown());
    const FlowCase cases[] = {
        {"two rows at 5, the cat's answer last", "5", "5", false, false, EPackType::CatPack, nullptr},
        {"two rows at 5, the starter's answer last", "5", "5", false, true, EPackType::StarterPack, nullptr},
        {"a claimed row", "5", "9", true, false, std::nullopt, nullptr},
        {"5.9 counts as 5", "5.9", "9", false, false, EPackType::StarterPack, nullptr},
        {"a value that is no number", "abc", "9", false, false, std::nullopt,
         "PackRemoteLevel: the remote value of 'first_level_show_starter_pack' is no level: 'abc'"},
        {"missing keys", std::nullopt, std::nullopt, false, false, std::nullopt, nullptr},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloseOffer();
        // Written in every case, also as 0, so the claim of one case does not carry over into the
        // next.
        Prefs::SetInt("StarterPackClaimed", c.starterClaimed ? 1 : 0);
        served_.clear();
        if (c.starter) served_[kStarterKey] = *c.starter;
        if (c.cat) served_[kCatKey] = *c.cat;
        held_ = true;
        pending_.clear();
        log().Clear();
        // The flow is called directly and not through the event, which would make the banner read
        // its levels too. The two held reads are therefore both the flow's.
        gm_->flow->OnCatLevelChange(4, 5);
        ASSERT_EQ(pending_.size(), 2u);
        // With both packs at 5 and the starter answered first, the starter's offer is set up and
        // then replaced by the cat's. The reverse order ends on the starter.
        Answer(c.catAnswersFirst ? kCatKey : kStarterKey);
        Answer(c.catAnswersFirst ? kStarterKey : kCatKey);
        EXPECT_EQ(OfferShown(), c.offered.has_value());
        if (c.offered) { EXPECT_EQ(offer_->currentPackageData.ePackType, *c.offered); }
        if (c.warning) { EXPECT_TRUE(log().Contains(c.warning)); }
    }
}

TEST_F(PackOffersTest, OpeningHidesTheScreensAndTheDeclineForItsOwnDelayInUnscaledTime) {
    Town(1);
    // With game time stopped, a wait counted in scaled time would never end, so the decline can
    // appear here only through unscaled time.
    Time::SetTimeScale(0.f);
    OpenOffer(EPackType::StarterPack);
    EXPECT_EQ(shownEvents_, (std::vector<bool>{true}));
    EXPECT_FALSE(ScreensShown());
    EXPECT_TRUE(Shown(offer_->btnClaimByAds));
    EXPECT_FALSE(Shown(offer_->btnEquiptRandom));
    EXPECT_FALSE(Shown(offer_->btnNothank));
    // The decline is still hidden 1.9 s after the opening and shown at 2.1 s, which places its
    // delay between the two.
    StepSeconds(1.9f);
    EXPECT_FALSE(Shown(offer_->btnNothank));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(offer_->btnNothank)) << "fNothankDelay of unscaled time, the game paused";

    // The decline only tells the display; the close button closes.
    driver().Click(offer_->btnNothank->gameObject());
    EXPECT_EQ(shownEvents_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(ScreensShown());
    driver().Click(offer_->_arrButtonClose[0]->gameObject());
    EXPECT_FALSE(OfferShown()) << "closed at once, while the scale-out still runs";
    EXPECT_EQ(shownEvents_, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(ScreensShown());

    // A close and reopen within the delay: the second opening waits its own full delay.
    OpenOffer(EPackType::StarterPack);
    StepSeconds(1.5f);
    CloseOffer();
    OpenOffer(EPackType::StarterPack);
    EXPECT_FALSE(Shown(offer_->btnNothank));
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown(offer_->btnNothank)) << "the first opening's wait was dropped at the close";
    StepSeconds(1.1f);
    EXPECT_TRUE(Shown(offer_->btnNothank));
    StepSeconds(0.5f);
    EXPECT_TRUE(OfferShown()) << "the earlier close's scale-out does not hide the reopened offer";
}

// `skin12Before` is the stored state of Skin_12 before the claim, with -1 for no key. `stored`
// covers both the claim key and the claim event, and `openAfter` tells whether the offer stays up
// after the grant.
struct ClaimCase {
    const char* name;
    EPackType kind;
    int skin12Before;
    bool throws;
    bool stored;
    bool openAfter;
};

TEST_F(PackOffersTest, AClaimGrantsByKindAndStoresTheClaim) {
    Town(1);
    int skillIndex = -1;
    offer_->UpdateSkillInterfaceEvent->OnEventRaised.Add([&](int i) { skillIndex = i; });
    const ClaimCase cases[] = {
        {"starter", EPackType::StarterPack, -1, false, true, false},
        {"starter over an equipped Skin_12", EPackType::StarterPack, 2, false, true, false},
        {"cat", EPackType::CatPack, -1, false, true, true},
        {"surprise: no grant", EPackType::SurprisePack, -1, false, true, true},
        {"normal", EPackType::NormalPack, -1, true, false, true},
        {"mega", EPackType::MegaSkillPack, -1, true, false, true},
        {"outside the kinds", static_cast<EPackType>(42), -1, true, false, true},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloseOffer();
        // Three seconds outlast both the decline's delay and the 2.5 s wait for the coins, so
        // nothing started by one case falls into the next one's counts.
        StepSeconds(3.f);
        // Deleting the keys lets -1 stand for "not granted" below. The Fire charges, the coins and
        // the log lines are kept, so those are compared with the amounts taken just before the
        // claim.
        for (const char* k : {"Skin_11", "Skin_12", "Skin_14", "HAT_9", "StarterPackClaimed", "CatPackClaimed",
                              "SurprisePackClaimed", "NormalPackClaimed", "MegaSkillPackClaimed"})
            Prefs::DeleteKey(k);
        if (c.skin12Before >= 0) Prefs::SetInt("Skin_12", c.skin12Before);
        claims_.clear();
        skillIndex = -1;
        const int fire = Prefs::GetInt("SkillAmount_Fire", 0);
        const int coins = UserData::Ins()->money;
        const int sends = log().Count("[Pelmar3rdLib]==> LogEvent starter_pack <==") +
                          log().Count("[Pelmar3rdLib]==> LogEvent cat_pack <==");
        OpenOffer(c.kind);
        // A kind without a grant throws before anything is stored: no claim key, no event, and the
        // offer stays open. The surprise kind grants nothing either, yet it stores its claim and
        // does not throw.
        if (c.throws) {
            EXPECT_THROW(offer_->GrantCurrentPack(), std::out_of_range);
        } else {
            offer_->GrantCurrentPack();
        }
        EXPECT_EQ(OfferShown(), c.openAfter);
        // The claim key is the kind's name plus "Claimed", so the cat pack uses "CatPackClaimed".
        const std::string claimedKey = EnumName(c.kind) + "Claimed";
        EXPECT_EQ(Stored(claimedKey), c.stored ? 1 : -1);
        EXPECT_EQ(claims_.size(), c.stored ? 1u : 0u);
        const bool starter = c.kind == EPackType::StarterPack, cat = c.kind == EPackType::CatPack;
        EXPECT_EQ(Prefs::GetInt("SkillAmount_Fire", 0), fire + (starter ? 1 : 0));
        EXPECT_EQ(skillIndex, starter ? 3 : -1);
        EXPECT_EQ(Stored("HAT_9"), starter ? 1 : -1);
        // A grant writes 1 for owned, but a skin already at 2 for equipped keeps its 2. Both packs
        // contain Skin_12, so a second grant of it is an ordinary case.
        EXPECT_EQ(Stored("Skin_12"), c.skin12Before == 2 ? 2 : (starter || cat ? 1 : -1)) << "a grant never demotes";
        EXPECT_EQ(Stored("Skin_11"), cat ? 1 : -1);
        EXPECT_EQ(Stored("Skin_14"), cat ? 1 : -1);
        EXPECT_EQ(log().Count("[Pelmar3rdLib]==> LogEvent starter_pack <==") +
                      log().Count("[Pelmar3rdLib]==> LogEvent cat_pack <=="),
                  sends + (starter || cat ? 1 : 0));
        if (cat) {
            EXPECT_FALSE(Shown(offer_->btnClaimByAds));
            EXPECT_TRUE(Shown(offer_->btnEquiptRandom));
            EXPECT_FALSE(Shown(offer_->btnNothank));
            StepSeconds(2.5f);
            EXPECT_FALSE(Shown(offer_->btnNothank)) << "the opening's wait does not bring the decline over the equip";
        }
        // The coins arrive 2.5 s after the claim: the total is unchanged at 2.4 s and 5 higher at
        // 2.6 s. Other kinds must show no change at either moment.
        StepSeconds(2.4f);
        EXPECT_EQ(UserData::Ins()->money, coins);
        StepSeconds(0.2f);
        EXPECT_EQ(UserData::Ins()->money, coins + (starter ? 5 : 0)) << "the starter's coins 2.5 s after the claim";
    }
}

TEST_F(PackOffersTest, TheEquipDrawsEachCatPackSkinAndClosesTheShopAndTheOffer) {
    Town(1);
    std::set<std::string> drawn;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before each opening, so the equip draw can be repeated. Twelve seeds are enough
        // here for each of the three skins to come up.
        Random::InitState(seed);
        OpenOffer(EPackType::CatPack);
        // Called as if the ad had been watched, which grants the pack and swaps the claim button
        // for the equip button.
        offer_->OnClickAdsCatPack();
        StepSeconds(0.5f);  // scaled in: a tap reaches the button
        // The log is not cleared between rounds, so the shop's closing is counted against the
        // number before the click.
        const int closes = log().Count("pppppppp Close");
        driver().Click(offer_->btnEquiptRandom->gameObject());
        EXPECT_FALSE(OfferShown());
        Step(3);
        EXPECT_EQ(log().Count("pppppppp Close"), closes + 1) << "equipped through the shop, which closes";
        EXPECT_TRUE(GameManager::TryGetInstance()->IsState(GameState::GamePlay));
        const std::string skin = EnumName(UserData::Ins()->playerSkin);
        EXPECT_EQ(Stored(skin), 2);
        drawn.insert(skin);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Skin_11", "Skin_12", "Skin_14"}));
}

TEST_F(PackOffersTest, TheStarterClaimGrantsOnceOnlyForTheFirstWatchedOfARequest) {
    Town(1);
    OpenOffer(EPackType::StarterPack);  // its MREC starts the ad SDK
    // Looked up only after the offer has opened, because that opening starts the ad SDK.
    bridge_ = QUAV::AdBridge::TryGetInstance();
    ASSERT_TRUE(bridge_);
    Watch(QUAV::AD_TYPE::Reward);
    StepSeconds(0.4f);  // scaled in, the rewarded unit not loaded yet
    // Searched anew on each use, since the panel is a clone that need not exist before an ad is
    // shown.
    auto rewarded = [this](const std::string& button) { return driver().Find("Rewarded(Clone)/Panel/" + button); };
    const int fire = Prefs::GetInt("SkillAmount_Fire", 0);
    struct Case {
        const char* name;
        std::function<void()> play;
        bool grants;
    };
    // The order matters. The first case needs a unit that has not loaded, and the last one grants
    // the pack and closes the offer, so no case could follow it.
    const Case cases[] = {
        {"None: not loaded yet", [] {}, false},
        {"Closed without the reward", [&] { driver().Click(rewarded("Close")); }, false},
        {"Watched twice in one request", [&] {
             driver().Click(rewarded("Reward"));
             driver().Click(rewarded("Reward"));
         }, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the rewarded unit time to load. The first case skips the wait, as it is about the
        // ask that comes too early.
        if (!first) StepSeconds(2.5f);
        first = false;
        ASSERT_TRUE(OfferShown());
        const int asks = log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!");
        driver().Click(offer_->btnClaimByAds->gameObject());
        EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"), asks + 1);
        Step(2);
        c.play();
        Step(2);
        // Two presses on the reward still add a single charge, because only the first one of a
        // request counts.
        EXPECT_EQ(Prefs::GetInt("SkillAmount_Fire", 0), fire + (c.grants ? 1 : 0));
        EXPECT_EQ(Stored("StarterPackClaimed"), c.grants ? 1 : -1);
        EXPECT_EQ(OfferShown(), !c.grants) << "a refused or unfinished ad leaves the offer open";
        // Takes away a panel that the case left on screen, so it does not lie over what comes
        // next.
        if (rewarded("Close") && UITestDriver::IsActive(rewarded("Close"))) driver().Click(rewarded("Close"));
        Step();
    }
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> LogEvent starter_pack <=="), 1);
    // The refused ask of the first case is reported as a failed show, and it carries the placement
    // the offer asked with.
    auto failed = EventsOf(QUAV::AdUnitEvent::OnShowFailed);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed[0].Text(2), "Shop pack");
}

TEST_F(PackOffersTest, AnOfferAtALevelUpHidesTheLevelUpPopupUntilItClosesAndTheFlowWaitsForItsClaim) {
    // The starter pack is set to level 2 so that one level-up brings both its offer and the
    // level-up popup. The cat pack at 9 stays out of reach.
    served_ = {{kStarterKey, "2"}, {kCatKey, "9"}};
    // Past the guard dog's introduction, whose cut scene would hold the level-2 set-up.
    testing_support::SeedInts(dataDir(), {{"Bot_GuardDog", 1}});
    Town(1);
    QUAV::AdBridge::Instant();
    Step();
    ASSERT_FALSE(OfferShown());
    GameManager* game = GameManager::TryGetInstance();
    UIManager* ui = UIManager::TryGetInstance();
    ExperienceManager::TryGetInstance()->AddExperience(10);  // level 2
    ASSERT_TRUE(ui->IsLoaded<LevelUpPopup>());
    LevelUpPopup* popup = ui->GetUI<LevelUpPopup>();
    ASSERT_TRUE(OfferShown()) << "the starter pack's level";
    // The popup's own flag stays on while its parent is off, so it comes back by itself when the
    // offer closes and the screens return.
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(popup->gameObject()->activeInHierarchy()) << "hidden with UIManager's object";
    // Waiting does not move the state on, and neither does closing the offer below. The state
    // returns to GamePlay only after the popup's claim button is clicked.
    StepSeconds(3.f);
    EXPECT_TRUE(game->IsState(GameState::LevelUp)) << "the level flow waits for the popup's own claim";
    driver().Click(offer_->_arrButtonClose[0]->gameObject());
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    StepSeconds(1.f);
    EXPECT_TRUE(game->IsState(GameState::LevelUp));
    driver().Click(popup->claimBtn->gameObject());
    StepSeconds(5.f);
    EXPECT_TRUE(game->IsState(GameState::GamePlay));
}

}  // namespace
