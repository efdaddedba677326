#pragma once
#include "engine/ui/CanvasGroup.h"
#include "foundation/ui/UICanvas.h"

// The full-screen dip to black: opened, it fades in over timeDipIn, back out over timeDipOUt,
// then closes itself. The loss moves the cat while the screen is black.
class LoadingSceneDipToBlack : public UICanvas {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float timeDipIn = 1.f;
    float timeDipOUt = 1.f;

    // The base open, alpha 0, then the two linear fades and CloseDirectly.
    void Open() override;
    // The base close, alpha 0.
    void CloseDirectly() override;
    float GetTimeDipIn() const { return timeDipIn; }
    int GetTimeDipInConvertSecond() const { return static_cast<int>(timeDipIn * 1000.f); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetAlpha(float a);
};
