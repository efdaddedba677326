/*
 * Holds event-name strings as compile-time constants so that callers share one spelling of each;
 * it keeps no state and sends nothing itself.
 */
#pragma once

// The game's analytics event names.
class FirebaseEventLogger {
public:
    static constexpr const char* STAGE_LEVEL = "stage_level";  // never sent
    static constexpr const char* OPEN_APP = "open_app";
    static constexpr const char* USER_Open_Chest = "user_open_chest";
    // The text sent says "open", which the constant's name leaves out.
    static constexpr const char* USER_SETTING = "user_open_setting";
    static constexpr const char* USER_RATING_CLOSE = "user_rating_close";
    static constexpr const char* USER_RATED = "user_rated";
    static constexpr const char* CONNECTION_ERROR = "connection_error";
    static constexpr const char* USER_Buy_Skin = "user_buy_skin";
    static constexpr const char* USER_Buy_Decor = "user_buy_decor";
    static constexpr const char* USER_Select_Skill = "user_select_skill";
    static constexpr const char* USER_Click = "user_click";
    // Its value mixes upper and lower case, unlike the other values here.
    static constexpr const char* USER_SKIP_CUTSCENE = "USER_SKIP_CutScene";  // never sent
};
