#include "screens/rewards/SkinCongratulationPopup.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SkinCongratulationPopup, UICanvas, "SkinCongratulationPopup");
