#include "screens/rewards/ChooseYourRewardPopup.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ChooseYourRewardPopup, UICanvas, "ChooseYourRewardPopup");
