#pragma once
#include "engine/core/Component.h"

// The timed gift: from the remote level on, the gift popup opens each time the remote number
// of seconds has been counted. The count runs in every game state (scaled time); only the
// opening waits for GamePlay. It is not stored.
class RewardGiftEvent : public engine::Behaviour {
public:
    float lastShowRewardGift = 0.f;  // seconds counted since the gift was last requested

    void Update() override;
    bool CanShowPopup();
    // Opens the gift popup unless one is open already.
    void ShowPopup();

private:
    // One warning per unreadable key until it reads again.
    bool warnedSwitch_ = false, warnedLevel_ = false, warnedCapping_ = false;
    // The capping time when it reads as a positive number.
    bool Capping(float& seconds);
};
