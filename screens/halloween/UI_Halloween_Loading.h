#pragma once
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/Component.h"

// The loading bar of the entry into the Halloween world, a popup of the GM_UI queue. Each time it
// shows, the bar runs from 0 to 100 over _fDuration seconds; then loading is announced as done
// and the popup closes itself through GM_UI.
class UI_Halloween_Loading : public engine::Behaviour {
public:
    float _fDuration = 2.f;
    engine::Ref<engine::Slider> _sliderProgress;  // 0 to 100
    engine::Ref<engine::Text> _tmpProgress;       // "57%"

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetProgress(float value);
    void OnLoadingDone();
};
