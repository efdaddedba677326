#pragma once
#include "screens/packs/UI_Popup_PackBase.h"

// The starter pack's offer: the base offer as it is.
class UI_Popup_StarterPack : public UI_Popup_PackBase {};
