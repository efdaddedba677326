/*
 * Checks that player data moves correctly between Prefs and the UserData asset, and that the
 * components built on it keep both in step. UserData::Ins gives one shared asset with authored
 * values, and OnInitData then overwrites its fields from Prefs, so a stored value has to be
 * written before that call. The setters update field and key together. The Wallet tests add
 * MoneySystem on top, with its change event, and the last fixture runs without the asset to show
 * the null paths.
 */
#include <filesystem>
#include <fstream>

#include "engine/events/VoidEventChannelSO.h"
#include "engine/storage/Prefs.h"
#include "foundation/hub/GM_DynamicData.h"
#include "foundation/data/MoneySystem.h"
#include "foundation/data/UserData.h"
#include "support/EngineFixture.h"

using namespace engine;
using CatUtilities::CatSkinType;
using CatUtilities::HatType;

class UserDataTest : public testing_support::EngineTest {};

// One row of the load table: the integers put into Prefs, followed by the field values expected
// after OnInitData.
struct StoredCase {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    int level, exp, money, skill;
    bool creative, sound, vibrate, music, twoFoot;
    CatSkinType skin;
    HatType hat;
};

TEST_F(UserDataTest, LoadTable) {
    // A missing key gives the default, and a flag is true only when the stored number is exactly
    // 1, so 2 reads as false even for sound, whose default is true. Enums are stored as their
    // numbers: 43 loads as Skin_3 and 27 as HAT_7, while 7 and 99 are kept unchanged although no
    // range check maps them to a named value.
    const StoredCase cases[] = {
        {"empty store", {}, 1, 0, 0, 0, false, true, true, true, false, CatSkinType::Skin_Default, HatType::HAT_None},
        {"stored values",
         {{"Level", 3}, {"XP", 7}, {"Money", 120}, {"Current_Skill", 4}, {"RemoveAds", 1}, {"SoundIsOn", 0},
          {"VibrateIsOn", 0}, {"MusicIsOn", 0}, {"PlayerSkin", 43}, {"PlayerHat", 27}},
         3, 7, 120, 4, true, false, false, false, false, CatSkinType::Skin_3, HatType::HAT_7},
        {"two-foot stored 1", {{"Two_Foot", 1}}, 1, 0, 0, 0, false, true, true, true, true, CatSkinType::Skin_Default,
         HatType::HAT_None},
        {"two-foot stored 0", {{"Two_Foot", 0}}, 1, 0, 0, 0, false, true, true, true, false,
         CatSkinType::Skin_Default, HatType::HAT_None},
        {"a stored 2 is no true", {{"SoundIsOn", 2}, {"RemoveAds", 2}, {"Two_Foot", 2}}, 1, 0, 0, 0, false, false, true,
         true, false, CatSkinType::Skin_Default, HatType::HAT_None},
        {"unknown enum numbers pass through", {{"PlayerSkin", 7}, {"PlayerHat", 99}}, 1, 0, 0, 0, false, true, true,
         true, false, static_cast<CatSkinType>(7), static_cast<HatType>(99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store and one asset. Clearing the store makes the load bring back
        // defaults over the fields left by the row before, for example level from 3 back to 1.
        Prefs::DeleteAll();
        for (auto& [k, v] : c.stored) Prefs::SetInt(k, v);
        UserData* d = UserData::Ins();
        ASSERT_TRUE(d);
        d->OnInitData();
        EXPECT_EQ(d->level, c.level);
        EXPECT_EQ(d->exp, c.exp);
        EXPECT_EQ(d->money, c.money);
        EXPECT_EQ(d->current_Skill, c.skill);
        EXPECT_EQ(d->isCreative, c.creative);
        EXPECT_EQ(d->soundIsOn, c.sound);
        EXPECT_EQ(d->vibrate, c.vibrate);
        EXPECT_EQ(d->musicIson, c.music);
        // Has no column in the table because it is expected to be true for every row.
        EXPECT_TRUE(d->fisrtOpenApp);
        EXPECT_EQ(d->isTwoFoot, c.twoFoot);
        EXPECT_EQ(d->playerSkin, c.skin);
        EXPECT_EQ(d->playerHat, c.hat);
    }
}

TEST_F(UserDataTest, TheAssetIsOneInstanceWithItsAuthoredValuesUntilTheLoad) {
    // Stored before the asset is fetched, to show that Ins alone does not read Prefs: level stays
    // 1 until OnInitData runs.
    Prefs::SetInt("Level", 9);
    UserData* d = UserData::Ins();
    ASSERT_TRUE(d);
    EXPECT_EQ(d, UserData::Ins());
    EXPECT_EQ(d->level, 1) << "authored value before the load";
    EXPECT_EQ(d->playerSkin, CatSkinType::Skin_Default);
}

TEST_F(UserDataTest, SettersWriteTheFieldAndTheKeyTogether) {
    UserData* d = UserData::Ins();
    ASSERT_TRUE(d);
    // The field is passed by reference next to its key, so one call changes both. A caller that
    // assigns the field directly leaves Prefs behind, and the next OnInitData would bring the old
    // value back.
    d->SetIntData(UserData::Key_Level, d->level, 5);
    d->SetBoolData(UserData::Key_Two_Foot, d->isTwoFoot, true);
    d->SetEnumData(UserData::Key_Player_Hat, d->playerHat, HatType::HAT_7);
    // This overload takes only a key and a number, so no field changes.
    d->SetEnumData("Skin_3", 1);
    float f = 0;
    d->SetFloatData("Volume", f, 0.5f);
    std::string s;
    d->SetStringData("Name", s, "Tom");
    EXPECT_EQ(d->level, 5);
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
    EXPECT_TRUE(d->isTwoFoot);
    EXPECT_EQ(Prefs::GetInt("Two_Foot"), 1);
    EXPECT_EQ(d->playerHat, HatType::HAT_7);
    // The hat is stored by its enum number, so HAT_7 has to keep the value 27 for existing stores
    // to load correctly.
    EXPECT_EQ(Prefs::GetInt("PlayerHat"), 27);
    EXPECT_EQ(Prefs::GetInt("Skin_3"), 1);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(s, "Tom");
    EXPECT_EQ(Prefs::GetString("Name"), "Tom");

    // The form switch survives a restart of the load.
    d->SetBoolData(UserData::Key_Two_Foot, d->isTwoFoot, false);
    d->OnInitData();
    EXPECT_FALSE(d->isTwoFoot);
    // The reload reads level from Prefs, so getting 5 again shows that the setter had stored it.
    EXPECT_EQ(d->level, 5);
}

TEST_F(UserDataTest, EnumAndStateReadsUseTheirDefaultsAndKeys) {
    UserData* d = UserData::Ins();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetEnumData("PlayerSkin", CatSkinType::Skin_Default), CatSkinType::Skin_Default);
    // Pins the number behind the default skin, since stored skins are plain integers and
    // renumbering the enum would change their meaning.
    EXPECT_EQ(static_cast<int>(CatSkinType::Skin_Default), 40);
    d->SetDataState("Zone", 3, 2);
    // The id is appended to the key, so "Zone" with 3 becomes "Zone3". Id 4 has no stored value
    // and returns the default that was passed in, 9.
    EXPECT_EQ(Prefs::GetInt("Zone3"), 2);
    EXPECT_EQ(d->GetDataState("Zone", 3, 0), 2);
    EXPECT_EQ(d->GetDataState("Zone", 4, 9), 9);
    d->SetDataState("Flag", 1);
    EXPECT_EQ(d->GetDataState("Flag", 0), 1);
}

TEST_F(UserDataTest, ResetDeletesEveryKeyAndLoadsDefaults) {
    Prefs::SetInt("Level", 4);
    // No load case uses this key, so its removal shows that the reset goes beyond the keys tested
    // there.
    Prefs::SetInt("SkillAmount_Bug", 3);
    UserData* d = UserData::Ins();
    d->OnInitData();
    d->OnResetData();
    EXPECT_EQ(d->level, 1);
    EXPECT_FALSE(Prefs::HasKey("SkillAmount_Bug"));
}

TEST_F(UserDataTest, DynamicDataKeys) {
    GameObject* hub = LoadOne(R"({ "objects": [ { "name": "GM", "components": [ { "type": "GM_DynamicData" } ] } ] })");
    auto* dyn = hub->GetComponent<GM_DynamicData>();
    // The key is the pack's name followed by "Claimed". An absent key reads as not claimed, and
    // the value is read from Prefs at each call, so the direct write below is seen at once.
    EXPECT_FALSE(dyn->GetPackageClaimed(EPackType::CatPack));
    Prefs::SetInt("CatPackClaimed", 1);
    EXPECT_TRUE(dyn->GetPackageClaimed(EPackType::CatPack));
    dyn->SetPackageClaimed(EPackType::StarterPack, true);
    EXPECT_EQ(Prefs::GetInt("StarterPackClaimed"), 1);
    dyn->SetPackageClaimed(EPackType::StarterPack, false);
    // Clearing a claim writes 0 and leaves the key in the store.
    EXPECT_EQ(Prefs::GetInt("StarterPackClaimed"), 0);
    EXPECT_EQ(dyn->iChestOpenedCount(), 0);
    dyn->SetiChestOpenedCount(3);
    EXPECT_EQ(Prefs::GetInt("ChestOpenedCount"), 3);
    dyn->SetInterAdsShowedCount(2);
    EXPECT_EQ(dyn->InterAdsShowedCount(), 2);
    EXPECT_EQ(Prefs::GetInt("InterAdsShowedCount"), 2);
}

class Wallet : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The balance must be stored before OnInitData, which copies it into the asset. Each
        // wallet test therefore starts with 120 in both places.
        Prefs::SetInt("Money", 120);
        UserData::Ins()->OnInitData();
        wallet = LoadOne(R"({ "objects": [ { "name": "Wallet",
            "components": [ { "type": "MoneySystem", "OnMoneyChange": "@Events/OnMoneyChange" } ] } ] })")
                     ->GetComponent<MoneySystem>();
        // The channel comes from an asset reference in the JSON. The assertion stops the setup
        // before a listener is added through a null channel.
        ASSERT_TRUE(wallet->OnMoneyChange);
        wallet->OnMoneyChange->OnEventRaised.Add([this] { ++raised; });
    }
    MoneySystem* wallet = nullptr;
    int raised = 0;
};

TEST_F(Wallet, AddMoneyStoresAtOnceAndRaisesOnce) {
    // A negative amount spends: 120 - 50 leaves 70 in the field and in Prefs, with a single event.
    wallet->AddMoney(-50, false);
    EXPECT_EQ(UserData::Ins()->money, 70);
    EXPECT_EQ(Prefs::GetInt("Money"), 70);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(wallet->GetCurrentMoneyAmount(), 70);
    EXPECT_EQ(MoneySystem::Instant(), wallet);
    EXPECT_EQ(wallet->gameObject()->scene(), SceneManager::keptScene()) << "kept across scene loads";
}

TEST_F(Wallet, UnlimitedSwitchRaisesTheBalanceInMemoryOnly) {
    // The switch acts during the frame step. It lifts the balance from 120 to 99999 in the asset,
    // without storing it and without raising the event.
    wallet->isHackUnlimited = true;
    Step();
    EXPECT_EQ(UserData::Ins()->money, 99999);
    EXPECT_EQ(Prefs::GetInt("Money"), 120);
    EXPECT_EQ(raised, 0);
    // AddMoney works from the lifted balance in memory and stores the result, so 99999 + 1 puts
    // 100000 into Prefs and the stored 120 is lost.
    wallet->AddMoney(1, false);
    EXPECT_EQ(Prefs::GetInt("Money"), 100000);
    Step();
    EXPECT_EQ(UserData::Ins()->money, 100000) << "above the threshold it is left alone";
}

// A content folder without the player data asset.
class MissingUserData : public testing_support::ContentFolderTest {};

TEST_F(MissingUserData, InsLogsAndRetriesAtTheNextUse) {
    EXPECT_EQ(UserData::Ins(), nullptr);
    EXPECT_EQ(log().Count("have multiple Scriptableobject UserData"), 1);
    // The asset appears only after a failed lookup. The next Ins finds it because the null result
    // was not remembered.
    WriteContent("resources/UserData.json", R"({ "type": "UserData", "level": 1 })");
    EXPECT_NE(UserData::Ins(), nullptr);
}

TEST_F(MissingUserData, TheWalletDoesNothingWithoutIt) {
    auto* wallet = GameObject::Create("Wallet")->AddComponent<MoneySystem>();
    // Without the asset AddMoney returns without writing, so the key never appears and the balance
    // reads as 0.
    wallet->AddMoney(10, false);
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EXPECT_EQ(wallet->GetCurrentMoneyAmount(), 0);
}
