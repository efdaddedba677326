#pragma once
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"

// The no-connection notice: its reload button closes it only once the network is back.
class NoInternetPopup : public UICanvas {
public:
    engine::Ref<ButtonBase> reloadBtn;

    void Open() override;
    // The reload button: closes the notice 0.3 s later when the network is reachable again.
    void UpdateInternet();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
