/*
 * Connects handlers that are found by name to AdManagerDemo. The full-screen handlers check the
 * unit, write a notice if needed and then request the ad, in that order; the banner and MRecs
 * handlers forward at once. No state is kept between presses except the label's last text.
 */
#include "sdk/sample/GameController.h"

#include "sdk/sample/AdManagerDemo.h"

ENGINE_REGISTER_TYPE(GameController, engine::Behaviour, "GameController");
// A handler is registered under its own method name, odd spellings included, so renaming one
// changes the name it is found by.
ENGINE_REGISTER_METHOD(GameController, ShowInter);
ENGINE_REGISTER_METHOD(GameController, ShowReward);
ENGINE_REGISTER_METHOD(GameController, ShowAoa);
ENGINE_REGISTER_METHOD(GameController, ShowBanner);
ENGINE_REGISTER_METHOD(GameController, ShowMrecs);
ENGINE_REGISTER_METHOD(GameController, hidebanner);
ENGINE_REGISTER_METHOD(GameController, HideMreacs);

void GameController::VisitFields(engine::FieldVisitor& v) {
    Singleton<GameController>::VisitFields(v);
    v.Field("text", text);
}

void GameController::Say(const char* message) {
    // Without a label the message is dropped.
    if (engine::Text* label = text.Get()) label->SetText(message);
}

void GameController::ShowInter() {
    if (!AdManagerDemo::Instant()->IntersIsLoaded(0)) Say("inter not loaded yet!");
    AdManagerDemo::Instant()->ShowInterstitial(nullptr, false, 0, "");
}

void GameController::ShowReward() {
    if (!AdManagerDemo::Instant()->RewardIsLoaded(0)) Say("Reward not loaded yet!");
    // The true is showNoAds, which AdManagerDemo hands on to the bridge.
    AdManagerDemo::Instant()->ShowRewardVideo(nullptr, true, 0, "");
}

void GameController::ShowAoa() {
    if (!AdManagerDemo::Instant()->AoaIsLoaded(0)) Say("Aoa not loaded yet!");
    AdManagerDemo::Instant()->ShowAoa(nullptr, 0);
}

void GameController::ShowBanner() { AdManagerDemo::Instant()->ShowBanner(0); }
void GameController::ShowMrecs() { AdManagerDemo::Instant()->ShowMRECs(0); }
void GameController::hidebanner() { AdManagerDemo::Instant()->HideBanner(0); }
void GameController::HideMreacs() { AdManagerDemo::Instant()->HideMRECs(0); }
