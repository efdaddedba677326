#pragma once
#include "foundation/ui/UICanvas.h"

// The reward choice offered at reward levels. Only the screen type for now: the level flow
// opens it and waits for it; its offers come with the reward-choice screens.
class ChooseYourRewardPopup : public UICanvas {};
