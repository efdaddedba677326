/*
 * Checks what a dropped chest gives, from the button on the display to the reward in storage. The
 * popup is opened and then set up with a pack kind, which draws one skill for the free claim and a
 * different one for the ad claim. Either claim adds skill charges, raises skill ids, takes the
 * chest out of the town and closes the popup, while an ad that was refused or closed early changes
 * nothing. The surprise pack has a component of its own that picks a skin, a hat and a skill, and
 * puts skills in the place of items that have run out. Amounts are compared with those taken just
 * before each claim, since charges and log lines add up over a test.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/hub/GM.h"
#include "foundation/hub/GM_DynamicData.h"
#include "gameplay/chests/ChestManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/rewards/ChestRewardPopup.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "screens/rewards/SurpritePackReward.h"
#include "screens/shop/GM_SoData.h"
#include "screens/shop/ItemOwnership.h"
#include "tests/screens/rewards/RewardsFixture.h"

using namespace engine;
using rewards_test::RewardsTest;

namespace {

TEST(ChestRewardPopupDraw, TheNormalPackGivesOneTwoOrThreeChargesByTheFiftyThirtyTwentyTable) {
    // The cases sit on both sides of each border: 0 to 49 gives one charge (50 of 100), 50 to 79
    // gives two (30) and 80 to 99 gives three (20).
    const std::pair<int, int> cases[] = {{0, 1}, {49, 1}, {50, 2}, {79, 2}, {80, 3}, {99, 3}};
    for (auto [r, amount] : cases) EXPECT_EQ(ChestRewardPopup::NormalPackAmount(r), amount) << "r " << r;
}

// The chest popup opened as the display opens it, over a chest dropped beside the cat.
class ChestRewardPopupTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        chests_ = ChestManager::TryGetInstance();
        ASSERT_NE(chests_, nullptr);
        // A chest has to be in the town before the popup opens, because the claims are checked by
        // its disappearance.
        chests_->ChestFell();
        ASSERT_TRUE(chests_->chest && chests_->chest->gameObject()->activeSelf());
    }
    // The popup is opened first and then told its kind, and Setup makes the draws. A test that
    // needs a certain draw must therefore seed the generator before this call.
    ChestRewardPopup* Open(EPackType kind) {
        popup_ = ui().OpenUI_Immediately<ChestRewardPopup>();
        popup_->Setup(kind);
        Step();
        return popup_;
    }
    bool PopupOpen() { return ui().IsOpened<ChestRewardPopup>(); }
    // A chest counts as gone whether its reference is empty or its object is merely inactive.
    bool ChestInTown() const { return chests_->chest && chests_->chest->gameObject()->activeSelf(); }
    // The content group of a kind, or null if the popup has none for it. It reads `popup_`, so
    // Open must have run.
    GameObject* Group(EPackType kind) const {
        for (auto& c : popup_->_arrChestContent)
            if (c.packType == kind) return c.objContent.Get();
        return nullptr;
    }

    ChestManager* chests_ = nullptr;
    ChestRewardPopup* popup_ = nullptr;
};

TEST_F(ChestRewardPopupTest, OpeningDrawsTwoDifferentSkillsShowsTheFreeOneAndOnlyTheKindsGroup) {
    for (int seed = 1; seed <= 8; ++seed) {
        Random::InitState(static_cast<uint64_t>(seed));
        Open(EPackType::PremiumPack);
        ASSERT_TRUE(popup_->skillDetail_free && popup_->skillDetail_Ads);
        EXPECT_NE(popup_->skillDetail_free, popup_->skillDetail_Ads) << "seed " << seed;
        EXPECT_EQ(SpriteOf(popup_->reward_free.Get()), "Sprites/Skills/" + EnumName(popup_->skillDetail_free->skillType));
        EXPECT_TRUE(UITestDriver::IsActive(popup_->randomBtn->gameObject()));
        for (auto& c : popup_->_arrChestContent)
            EXPECT_EQ(c.objContent->activeSelf(), c.packType == EPackType::PremiumPack) << EnumName(c.packType);
        // Closed and stepped once, so that the next seed gets a full opening and not a popup that
        // is still up.
        popup_->CloseDirectly();
        Step();
    }
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> AdBridge Call Show Ad MRecs!")) << "\"mrec_on_off_chest_off_reward\" is on";
}

TEST_F(ChestRewardPopupTest, TheFreeClaimAsksForAnInterstitialChargesTheFreeSkillAndTakesTheChestAway) {
    Open(EPackType::MegaSkillPack);
    const std::vector<int> before = Charges();
    // Taken before the click, together with the charges, so the expectation rests on the skill
    // drawn at the opening.
    const int freeId = popup_->skillDetail_free->id;
    const int inters = InterAsks();
    driver().Click(popup_->getItBtn->gameObject());
    EXPECT_EQ(InterAsks(), inters + 1);
    EXPECT_EQ(Charges(), ChargesPlus(before, {{freeId, 1}})) << "the same free charge whatever the kind";
    EXPECT_EQ(raised_, std::vector<int>{freeId});
    EXPECT_FALSE(ChestInTown());
    // A free claim closes the popup after a short delay: it is open 0.2 s after the click and
    // closed at 0.35 s. The chest is gone at once.
    StepSeconds(0.2f);
    EXPECT_TRUE(PopupOpen());
    StepSeconds(0.15f);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(ChestRewardPopupTest, TheAdClaimGrantsByPackKind) {
    using S = SkillType;
    // `charges` lists the skills that gain one charge each, and `raised` is the single id
    // announced for the whole pack, even where several skills are charged.
    struct Case {
        EPackType kind;
        const char* event;  // null: nothing sent
        std::vector<S> charges;
        int raised;  // -1: nothing raised; -2: the ad skill's id
    };
    // The starter and cat kinds belong to the offers and give nothing here, yet the chest still
    // goes and the popup still closes.
    const Case cases[] = {
        {EPackType::StarterPack, nullptr, {}, -1},
        {EPackType::CatPack, nullptr, {}, -1},
        {EPackType::PremiumPack, "gold_chest_premium_skill_pack", {S::Grenade, S::Laze}, 2},
        {EPackType::SpecialSkillPack, "gold_chest_special_skill_pack", {S::Fire, S::Bug, S::Tornado}, 3},
        {EPackType::MegaSkillPack, "gold_chest_mega_skill_pack", {S::Black_hole, S::Tornado, S::Bug}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.kind));
        // Each claim takes the chest away, so every case drops a new one before it opens the
        // popup.
        chests_->ChestFell();
        Open(c.kind);
        const std::vector<int> before = Charges();
        const int sent = c.event ? Sent(c.event) : 0;
        raised_.clear();
        // Called directly, so this test covers the grant alone. The way through the ad itself has
        // its own test below.
        popup_->OnAdSuccess();
        std::vector<std::pair<int, int>> added;
        // A skill's enum value is also its place in the list of charges, so the cast gives the
        // index to compare.
        for (S s : c.charges) added.push_back({static_cast<int>(s), 1});
        EXPECT_EQ(Charges(), ChargesPlus(before, added));
        if (c.event) {
            EXPECT_EQ(Sent(c.event), sent + 1);
        }
        EXPECT_EQ(raised_, c.raised < 0 ? std::vector<int>{} : std::vector<int>{c.raised});
        EXPECT_FALSE(ChestInTown());
        Step(2);
        EXPECT_FALSE(PopupOpen()) << "closed at once";
    }

    // The Normal pack: one to three charges of the ad skill, raised by its id.
    for (int seed = 1; seed <= 6; ++seed) {
        Random::InitState(static_cast<uint64_t>(seed));
        chests_->ChestFell();
        Open(EPackType::NormalPack);
        const std::vector<int> before = Charges();
        const int adId = popup_->skillDetail_Ads->id;
        raised_.clear();
        const int sent = Sent("silver_chest_normal_pack");
        popup_->OnAdSuccess();
        const int gained = Charges()[static_cast<size_t>(adId)] - before[static_cast<size_t>(adId)];
        EXPECT_GE(gained, 1);
        EXPECT_LE(gained, 3);
        // The ad skill's own slot is set back to its old amount, so the comparison fails only if
        // another skill changed.
        std::vector<int> others = Charges();
        others[static_cast<size_t>(adId)] = before[static_cast<size_t>(adId)];
        EXPECT_EQ(others, before) << "only the ad skill";
        EXPECT_EQ(raised_, std::vector<int>{adId});
        EXPECT_EQ(Sent("silver_chest_normal_pack"), sent + 1);
        Step(2);
    }

    EXPECT_THROW(popup_->GrantPack(static_cast<EPackType>(99)), std::out_of_range);
}

TEST_F(ChestRewardPopupTest, OnlyTheFirstWatchedOfARewardedAdGrantsAndARefusedOneKeepsPopupAndChest) {
    Open(EPackType::PremiumPack);
    const std::vector<int> before = Charges();
    // None: the unit is not loaded; Closed: the ad closed without its reward.
    draws().ClearScript();
    // A scripted 0 keeps the rewarded unit from loading, so the click that follows is refused. The
    // old script is cleared first, because its remaining ones would be drawn before it.
    draws().Script({0});
    StepSeconds(1.2f);
    const int asks = RewardAsks();
    driver().Click(popup_->randomBtn->gameObject());
    EXPECT_EQ(RewardAsks(), asks + 1);
    Step(3);
    EXPECT_EQ(Charges(), before) << "refused";
    EXPECT_TRUE(PopupOpen());
    EXPECT_TRUE(ChestInTown());

    draws().ClearScript();
    // Back to ones so that the unit can load again, and the 2.5 s that follow give it the time to
    // do so.
    draws().Script(std::vector<int>(2000, 1));
    StepSeconds(2.5f);
    driver().Click(popup_->randomBtn->gameObject());
    Step(2);
    CloseRewarded();
    EXPECT_EQ(Charges(), before) << "closed without the reward";
    EXPECT_TRUE(PopupOpen());
    EXPECT_TRUE(ChestInTown());

    StepSeconds(2.5f);
    driver().Click(popup_->randomBtn->gameObject());
    // Two rewards from one ad still give the premium pack once: one charge each for ids 0 and 2,
    // not two.
    WatchRewarded(2);
    EXPECT_EQ(Charges(), ChargesPlus(before, {{0, 1}, {2, 1}})) << "watched twice: one grant";
    EXPECT_EQ(Sent("gold_chest_premium_skill_pack"), 1);
    EXPECT_FALSE(ChestInTown());
    EXPECT_FALSE(PopupOpen());
}

TEST_F(ChestRewardPopupTest, WithOneSkillThereIsNoAdButtonAndNoAdGrant) {
    // A data set with a single skill leaves no second, different one for the ad claim. The id is
    // set to 4 so that it still matches the skill's place in the full list.
    auto* one = DataAsset::CreateInstance<SkillData>();
    one->skillDetails.push_back(skills_->skillDetails[4]);
    one->skillDetails[0].id = 4;
    // The popup is fetched before it is opened, because the data must be swapped before Setup
    // draws from it. The shipped data is kept and put back at the end.
    ChestRewardPopup* popup = ui().GetUI<ChestRewardPopup>();
    Ref<SkillData> shipped = popup->skillData;
    popup->skillData = one;
    Sprite* previous = popup->reward_free->sprite();
    Open(EPackType::NormalPack);
    EXPECT_EQ(popup_->skillDetail_Ads, nullptr);
    EXPECT_FALSE(UITestDriver::IsActive(popup_->randomBtn->gameObject()));
    EXPECT_EQ(popup_->reward_free->sprite(), previous) << "the free icon keeps its sprite";
    const int asks = RewardAsks();
    const std::vector<int> before = Charges();
    // The button is hidden, so its handler is called directly to show that it also refuses without
    // an ad skill.
    popup_->OnRandomBtnBtn();
    EXPECT_EQ(RewardAsks(), asks) << "no ad asked";
    popup_->OnAdSuccess();  // even a stray success grants nothing for the Normal pack
    EXPECT_EQ(Charges(), before);
    popup->skillData = shipped;
}

// The surprise pack's three grants.
class SurprisePackTest : public ChestRewardPopupTest {
protected:
    // The component sits on the surprise kind's content group, so the popup must have been opened
    // before this is called.
    SurpritePackReward* Surprise() { return Group(EPackType::SurprisePack)->GetComponent<SurpritePackReward>(); }
    static ShopData* Catalogue() { return GM::TryGetInstance()->soData->shopDataSO.Get(); }
    void CloseCongratulations() {
        StepSeconds(0.5f);
        // At most three rounds, so a popup that fails to close ends the loop and does not hang the
        // test.
        for (int i = 0; i < 3 && ui().IsOpened<SkinCongratulationPopup>(); ++i) {
            ui().GetUI<SkinCongratulationPopup>()->CloseDirectly();
            Step();
        }
    }
};

TEST_F(SurprisePackTest, WithItemsLeftASkinAHatAndASkillAreGrantedAndShown) {
    Random::InitState(3);
    Open(EPackType::SurprisePack);
    SurpritePackReward* s = Surprise();
    ASSERT_TRUE(Group(EPackType::SurprisePack)->activeSelf());
    ASSERT_TRUE(s->_skin && s->_hat);
    // The picks come from items not yet owned that have a price, so the grant always brings
    // something new.
    EXPECT_EQ(ItemOwnership::Read(s->_skin->MemberName()), ShopItem::State::Buy);
    EXPECT_GT(s->_skin->cost, 0);
    EXPECT_EQ(SpriteOf(s->_imgSkin.Get()), "Sprites/Shop/" + s->_skin->MemberName());
    EXPECT_EQ(SpriteOf(s->_imgHat.Get()), "Sprites/Shop/" + s->_hat->MemberName());
    EXPECT_EQ(SpriteOf(s->_imgItem.Get()), "Sprites/Skills/" + EnumName(s->_skillType));
    // The names are copied before the claim, and the checks after the grant use these copies.
    const std::string skin = s->_skin->MemberName(), hat = s->_hat->MemberName();
    const std::vector<int> before = Charges();
    const int sent = Sent("gold_chest_surprise_pack");
    popup_->OnAdSuccess();
    EXPECT_EQ(Sent("gold_chest_surprise_pack"), sent + 1);
    EXPECT_EQ(ItemOwnership::Read(skin), ShopItem::State::Equipped);
    EXPECT_EQ(ItemOwnership::Read(hat), ShopItem::State::Equipped);
    EXPECT_EQ(Charges(), ChargesPlus(before, {{static_cast<int>(s->_skillType), 1}}));
    EXPECT_EQ(raised_, std::vector<int>{static_cast<int>(s->_skillType)});
    EXPECT_TRUE(ui().IsOpened<SkinCongratulationPopup>());
    // The skin and the hat each open the same popup, so it is logged twice but exists once. The
    // hat comes second, and its picture is the one that remains.
    EXPECT_EQ(log().Count("screen which is open: SkinCongratulationPopup(Clone)"), 2) << "once per item";
    EXPECT_EQ(SpriteOf(ui().GetUI<SkinCongratulationPopup>()->rewardImage.Get()), "Sprites/Shop/" + hat)
        << "the second showing replaces the first's image";
    CloseCongratulations();
}

TEST_F(SurprisePackTest, WithNothingLeftEachSlotIsASkillChargeShownByItsIcon) {
    // Every priced skin and hat owned; the equipped skin stays equipped.
    for (const auto& e : Catalogue()->skins.Ts())
        if (e.cost > 0) ItemOwnership::Store(e.MemberName(), ShopItem::State::Bought);
    for (const auto& e : Catalogue()->hats.Ts())
        if (e.cost > 0) ItemOwnership::Store(e.MemberName(), ShopItem::State::Bought);
    // Stored after the loops, which would otherwise leave Skin_1 as merely bought if it has a
    // price.
    ItemOwnership::Store("Skin_1", ShopItem::State::Equipped);
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(static_cast<uint64_t>(seed));
        chests_->ChestFell();
        Open(EPackType::SurprisePack);
        SurpritePackReward* s = Surprise();
        // With no item left, both picks are null and their slots show `_skillType2` and
        // `_skillType3`. Together with the usual `_skillType` that keeps the number of grants at
        // three.
        EXPECT_EQ(s->_skin, nullptr);
        EXPECT_EQ(s->_hat, nullptr);
        EXPECT_EQ(SpriteOf(s->_imgSkin.Get()), "Sprites/Skills/" + EnumName(s->_skillType2));
        EXPECT_EQ(SpriteOf(s->_imgHat.Get()), "Sprites/Skills/" + EnumName(s->_skillType3));
        const std::vector<int> before = Charges();
        raised_.clear();
        popup_->OnAdSuccess();
        EXPECT_EQ(Charges(), ChargesPlus(before, {{static_cast<int>(s->_skillType2), 1},
                                                  {static_cast<int>(s->_skillType3), 1},
                                                  {static_cast<int>(s->_skillType), 1}}))
            << "always three grants";
        // Only the number is checked: three grants raise three ids.
        EXPECT_EQ(raised_.size(), 3u);
        EXPECT_FALSE(ui().IsOpened<SkinCongratulationPopup>());
        EXPECT_EQ(ItemOwnership::Read("Skin_1"), ShopItem::State::Equipped);
        Step(2);
    }
}

// ---------------------------------------------------------------- the display's chest buttons

TEST_F(ChestRewardPopupTest, EachChestButtonSendsHidesOpensTheChestAndCountsIt) {
    GamePlayUI* hud = ui().GetUI<GamePlayUI>();
    GM_DynamicData* data = GM::TryGetInstance()->dynamicData.Get();
    struct Case {
        ButtonBase* button;
        PoolType kind;
    };
    const Case cases[] = {{hud->chestBtn.Get(), PoolType::Chest}, {hud->chestSilverBtn.Get(), PoolType::ChestSilver}};
    // The count is read once and raised by one per button, so both kinds of chest must add to the
    // same stored counter.
    int count = data->iChestOpenedCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.kind));
        // Tells the display that such a chest is in the town, which shows its button. The click
        // hides it again, so each round has to begin with this call.
        hud->OnChestActiveChange(c.kind, true);
        ASSERT_TRUE(UITestDriver::IsActive(c.button->gameObject()));
        const int sent = Sent("user_open_chest");
        driver().Click(c.button->gameObject());
        EXPECT_EQ(Sent("user_open_chest"), sent + 1);
        EXPECT_FALSE(UITestDriver::IsActive(c.button->gameObject()));
        ASSERT_TRUE(ui().IsOpened<ChestRewardPopup>());
        // The plain and the silver chest both open the normal pack; only the gold one draws its
        // kind.
        EXPECT_EQ(ui().GetUI<ChestRewardPopup>()->_ePackType, EPackType::NormalPack);
        EXPECT_EQ(data->iChestOpenedCount(), ++count);
        ui().GetUI<ChestRewardPopup>()->CloseDirectly();
        Step();
    }
}

TEST_F(ChestRewardPopupTest, TheGoldButtonOpensOneOfTheFourGoldPacksDrawnUniformly) {
    GamePlayUI* hud = ui().GetUI<GamePlayUI>();
    std::set<EPackType> seen;
    for (int seed = 1; seed <= 24; ++seed) {
        // Seeded before the click, because the kind is drawn while the button is handled. The 24
        // seeds together must show all four packs and no other.
        Random::InitState(static_cast<uint64_t>(seed));
        hud->OnChestActiveChange(PoolType::ChestGold, true);
        driver().Click(hud->chestGoldBtn.Get()->gameObject());
        ASSERT_TRUE(ui().IsOpened<ChestRewardPopup>());
        seen.insert(ui().GetUI<ChestRewardPopup>()->_ePackType);
        ui().GetUI<ChestRewardPopup>()->CloseDirectly();
        Step();
    }
    EXPECT_EQ(seen, (std::set<EPackType>{EPackType::SurprisePack, EPackType::PremiumPack, EPackType::SpecialSkillPack,
                                         EPackType::MegaSkillPack}));
    const std::pair<int, EPackType> draws[] = {{0, EPackType::SurprisePack}, {1, EPackType::PremiumPack},
                                               {2, EPackType::SpecialSkillPack}, {3, EPackType::MegaSkillPack}};
    // The mapping from draw to pack is checked directly as well, so it does not depend on what the
    // seeds happen to give.
    for (auto [d, kind] : draws) EXPECT_EQ(GamePlayUI::GoldPackFor(d), kind);
}

}  // namespace
