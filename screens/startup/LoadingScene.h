#pragma once
#include <memory>

#include "engine/core/Component.h"

// The start-up: sizes the loading bar to the device, gives it its done-conditions, logs the
// app start, sets the app-open capping, loads the town in the background, marks the first
// launch and asks for the delay after which interstitials are armed. From the second launch
// on, an app-open ad when the bar completes.
class LoadingScene : public engine::Behaviour {
public:
    static constexpr const char* kTownScene = "BaseScene";
    static constexpr const char* Key_CanShowAOA = "CanShowAOA";
    static constexpr int kLowMemoryMb = 2048;
    static constexpr float kLoadingTime = 7.f;
    static constexpr float kLowMemoryLoadingTime = 30.f;

    // This launch is not the first: the app-open ad may show when loading ends.
    bool IsShowAoaStart = false;

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Shared with the bar's done callback, which outlives this component.
    std::shared_ptr<bool> showAoaAtEnd_ = std::make_shared<bool>(false);
};
