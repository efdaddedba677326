/*
 * Keeps the player's progress and settings in memory as a copy of the preference store. Ins hands
 * out one asset per engine, OnInitData fills its fields from the store, and the setters then write
 * field and key together. Readers use the fields directly, so OnInitData has to run before they
 * show stored values.
 */
#include "foundation/data/UserData.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(UserData, engine::DataAsset, "UserData");

namespace {

// The cached asset of one engine.
struct UserDataCache final : engine::EngineModule {
    explicit UserDataCache(engine::Engine&) {}
    engine::Ref<UserData> ins;
};

// Flags are stored as integers and only 1 counts as true; a stored 2 reads as false.
bool StoredFlag(std::string_view key, int defaultValue) { return engine::Prefs::GetInt(key, defaultValue) == 1; }

}  // namespace

UserData* UserData::Ins() {
    auto& cache = engine::Engine::Current().Module<UserDataCache>();
    if (UserData* d = cache.ins.Get()) return d;
    UserData* loaded = engine::Resources::Load<UserData>("UserData");
    if (!loaded) {
        engine::Log::Error("have multiple Scriptableobject UserData");
        return nullptr;
    }
    // Only a successful load is cached, which is why a failed one is tried again.
    cache.ins = loaded;
    return loaded;
}

void UserData::OnInitData() {
    exp = engine::Prefs::GetInt(Key_EXP, 0);
    // A player without a stored level starts at 1, although the field itself starts at 0.
    level = engine::Prefs::GetInt(Key_Level, 1);
    current_Skill = engine::Prefs::GetInt(Key_Current_Skill, 0);
    money = engine::Prefs::GetInt(Key_Money, 0);

    isCreative = StoredFlag(Key_RemoveAds, 0);
    soundIsOn = StoredFlag(Key_SoundIsOn, 1);
    vibrate = StoredFlag(Key_Vibrate, 1);
    musicIson = StoredFlag(Key_MusicIsOn, 1);
    fisrtOpenApp = StoredFlag(Key_First_Open_App, 1);

    isTwoFoot = StoredFlag(Key_Two_Foot, 0);

    // Enums are stored as integers, so renumbering a member changes what existing saves mean: a
    // stored 14 reads as HAT_1.
    playerSkin = GetEnumData(Key_Player_Skin, CatUtilities::CatSkinType::Skin_Default);
    playerHat = GetEnumData(Key_Player_Hat, CatUtilities::HatType::HAT_None);
}

void UserData::OnResetData() {
    // Empties the whole preference store, including keys written elsewhere, such as the pack
    // claims of GM_DynamicData. The reload only reads, so defaults are not written back.
    engine::Prefs::DeleteAll();
    OnInitData();
}

// The new value arrives by copy, so a caller may compute it from the same field: with money at
// 100, adding 50 passes 150 before the field changes.
void UserData::SetIntData(std::string_view key, int& variable, int value) {
    variable = value;
    engine::Prefs::SetInt(key, value);
}

void UserData::SetBoolData(std::string_view key, bool& variable, bool value) {
    variable = value;
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

void UserData::SetFloatData(std::string_view key, float& variable, float value) {
    variable = value;
    engine::Prefs::SetFloat(key, value);
}

void UserData::SetStringData(std::string_view key, std::string& variable, std::string_view value) {
    variable = std::string(value);
    engine::Prefs::SetString(key, value);
}

void UserData::SetDataState(std::string_view key, int ID, int state) {
    // The number is appended without a separator: key "Damage" with ID 3 is stored as "Damage3".
    engine::Prefs::SetInt(std::string(key) + std::to_string(ID), state);
}

int UserData::GetDataState(std::string_view key, int ID, int state) const {
    return engine::Prefs::GetInt(std::string(key) + std::to_string(ID), state);
}

void UserData::SetDataState(std::string_view key, int state) { engine::Prefs::SetInt(key, state); }

int UserData::GetDataState(std::string_view key, int state) const { return engine::Prefs::GetInt(key, state); }

void UserData::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("level", level);
    v.Field("exp", exp);
    v.Field("money", money);
    v.Field("current_Skill", current_Skill);
    v.Field("isCreative", isCreative);
    v.Field("soundIsOn", soundIsOn);
    v.Field("vibrate", vibrate);
    v.Field("musicIson", musicIson);
    v.Field("fisrtOpenApp", fisrtOpenApp);
    v.Field("isTwoFoot", isTwoFoot);
    v.Field("playerSkin", playerSkin);
    v.Field("playerHat", playerHat);
    v.Field("tutorialed", tutorialed);
}
