#pragma once
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/core/Enum.h"
#include "engine/storage/Prefs.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"

// The player's progress and settings; every field mirrors a preference key, and writers set
// a field and its key together. Loaded from the resource "UserData".
class UserData : public engine::DataAsset {
public:
    static constexpr const char* Key_Level = "Level";
    static constexpr const char* Key_EXP = "XP";
    static constexpr const char* Key_Money = "Money";
    static constexpr const char* Key_Current_Skill = "Current_Skill";
    static constexpr const char* Key_MusicIsOn = "MusicIsOn";
    static constexpr const char* Key_SoundIsOn = "SoundIsOn";
    static constexpr const char* Key_Vibrate = "VibrateIsOn";
    static constexpr const char* Key_RemoveAds = "RemoveAds";
    static constexpr const char* Key_Player_Hat = "PlayerHat";
    static constexpr const char* Key_Player_Skin = "PlayerSkin";
    static constexpr const char* Key_Two_Foot = "Two_Foot";
    static constexpr const char* Key_First_Open_App = "FirstOpenApp";
    static constexpr const char* Key_Damage = "Damage";
    static constexpr const char* Key_Tutorial = "Tutorial";

    int level = 0;
    int exp = 0;
    int money = 0;
    int current_Skill = 0;
    bool isCreative = false;
    bool soundIsOn = true;
    bool vibrate = true;
    bool musicIson = true;
    bool fisrtOpenApp = true;
    bool isTwoFoot = false;
    CatUtilities::CatSkinType playerSkin = static_cast<CatUtilities::CatSkinType>(0);
    CatUtilities::HatType playerHat = CatUtilities::HatType::HAT_None;
    bool tutorialed = false;

    // The asset, loaded on first use and kept for the engine's run. When it cannot be loaded
    // this logs an error and gives null; the next call tries again.
    static UserData* Ins();

    // Fills every field from the store (defaults for absent keys).
    void OnInitData();
    // Deletes every stored key, then loads.
    void OnResetData();

    void SetIntData(std::string_view key, int& variable, int value);
    void SetBoolData(std::string_view key, bool& variable, bool value);
    void SetFloatData(std::string_view key, float& variable, float value);
    void SetStringData(std::string_view key, std::string& variable, std::string_view value);

    template <class T>
    void SetEnumData(std::string_view key, T& variable, T value) {
        variable = value;
        engine::Prefs::SetInt(key, static_cast<int>(value));
    }
    // Stores the value's integer without a field (the shop states of skins and hats).
    template <class T>
    void SetEnumData(std::string_view key, T value) {
        engine::Prefs::SetInt(key, static_cast<int>(value));
    }
    // The stored integer as a T, unchecked: a number outside T's members comes back as is.
    template <class T>
    T GetEnumData(std::string_view key, T defaultValue) const {
        return static_cast<T>(engine::Prefs::GetInt(key, static_cast<int>(defaultValue)));
    }

    void SetDataState(std::string_view key, int ID, int state);
    int GetDataState(std::string_view key, int ID, int state) const;
    void SetDataState(std::string_view key, int state);
    int GetDataState(std::string_view key, int state) const;

    void VisitFields(engine::FieldVisitor& v) override;
};
