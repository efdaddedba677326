#pragma once
#include "foundation/ui/UICanvas.h"

// The shop screen, so far only its opening and closing work: the town's start opens and closes
// it once. The tabs, cells, catalogue and purchases are not built yet.
class UIShop : public UICanvas {
public:
    // Shows the screen and sets the state Shop; the base open is not run, so no open line.
    void Open() override;
    // The base close, then GamePlay, an interstitial asked for and the cat re-dressed from the
    // stored clothes.
    void CloseDirectly() override;
};
