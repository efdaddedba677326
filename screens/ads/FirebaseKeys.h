/*
 * Declares one static read per remote key, so a caller names a key by calling a method rather than
 * by typing its text. The class declares no state of its own, and a result is a value object for
 * that one call, so code that wants a later setting has to call again. Groups follow use: the keys
 * the game reads come first, then the ones it does not.
 */
#pragma once
#include "sdk/remote/VosqConfigValue.h"

// The catalogue of remote-configuration keys: one read per key, named exactly as the key. Each
// returns the value stored for the key at the moment of the call (the built-in defaults until the
// fetch has completed); readers take its boolean, float or double view.
class FirebaseKeys {
public:
    // Read by the game.
    static QUAV::VosqConfigValue open_ad_Admob_On_Off();
    // Differs from Open_ad_on_off further down only in the case of the first letter. They are two
    // separate keys, and this is the one the game reads.
    static QUAV::VosqConfigValue open_ad_on_off();
    static QUAV::VosqConfigValue open_ad_capping_time();
    static QUAV::VosqConfigValue delay_first_inters_ad_capping();
    static QUAV::VosqConfigValue inter_ad_capping_time();
    static QUAV::VosqConfigValue mrec_capping_time();
    static QUAV::VosqConfigValue Time_Chest_Fall();
    static QUAV::VosqConfigValue chest_rate_gold();
    static QUAV::VosqConfigValue chest_rate_silver();
    static QUAV::VosqConfigValue level_show_rate();
    static QUAV::VosqConfigValue reward_gift_on_off();
    static QUAV::VosqConfigValue level_reward_gift_appear();
    static QUAV::VosqConfigValue reward_gift_capping_time();
    static QUAV::VosqConfigValue offline_play_on_off();
    // MrecPopup takes its remote key as text from its own field and not through a read here, so
    // renaming a key in this class does not rename it in a popup's template.
    static QUAV::VosqConfigValue mrec_on_off_Level_up();
    static QUAV::VosqConfigValue mrec_on_off_chest_off_reward();
    static QUAV::VosqConfigValue mrec_on_off_choose_your_reward();
    static QUAV::VosqConfigValue mrec_on_off_congratulation();
    static QUAV::VosqConfigValue mrec_on_off_rate_us();
    static QUAV::VosqConfigValue mrec_on_off_setting();
    static QUAV::VosqConfigValue mrec_shop_pack_on_off();
    static QUAV::VosqConfigValue mrec_on_off_revive_halloween();
    static QUAV::VosqConfigValue mrec_on_off_claim_skin_halloween();
    // In the catalogue, read by nothing.
    static QUAV::VosqConfigValue Open_ad_on_off();
    static QUAV::VosqConfigValue aoa_session();
    static QUAV::VosqConfigValue banner_session();
    static QUAV::VosqConfigValue collap_ad_capping_time();
    static QUAV::VosqConfigValue collap_ad_on_off();
    static QUAV::VosqConfigValue collap_session();
    static QUAV::VosqConfigValue first_level_show_cat_pack();
    static QUAV::VosqConfigValue first_level_show_starter_pack();
    static QUAV::VosqConfigValue inter_ad_capping_time_d0();
    static QUAV::VosqConfigValue inter_session();
    static QUAV::VosqConfigValue mrec_on_off_unlock_the_secret();
    static QUAV::VosqConfigValue noti_capping_time();
    // From here down each name repeats one declared above with _IOS added. The pair are separate
    // keys, so changing the value of one leaves the other as it was.
    static QUAV::VosqConfigValue aoa_session_IOS();
    static QUAV::VosqConfigValue banner_session_IOS();
    static QUAV::VosqConfigValue collap_ad_capping_time_IOS();
    static QUAV::VosqConfigValue collap_ad_on_off_IOS();
    static QUAV::VosqConfigValue collap_session_IOS();
    static QUAV::VosqConfigValue delay_first_inters_ad_capping_IOS();
    static QUAV::VosqConfigValue inter_ad_capping_time_IOS();
    static QUAV::VosqConfigValue inter_ad_capping_time_d0_IOS();
    static QUAV::VosqConfigValue inter_session_IOS();
    static QUAV::VosqConfigValue level_show_rate_IOS();
    static QUAV::VosqConfigValue noti_capping_time_IOS();
    static QUAV::VosqConfigValue offline_play_on_off_IOS();
    static QUAV::VosqConfigValue open_ad_capping_time_IOS();
    static QUAV::VosqConfigValue open_ad_on_off_IOS();
};
