#pragma once
#include "foundation/ui/UICanvas.h"

// Shows a newly owned hat or skin. Only the screen type for now: the level flow waits for it
// after the reward choice; its content comes with the reward-choice screens.
class SkinCongratulationPopup : public UICanvas {};
