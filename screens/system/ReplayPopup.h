#pragma once
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/DelayedShow.h"
#include "foundation/ui/UICanvas.h"

// A replay offer that nothing opens: its decline button shows 2 s after each opening; its
// handlers and its CloseDirectly do nothing.
class ReplayPopup : public UICanvas {
public:
    static constexpr float kNothankDelay = 2.f;

    engine::Ref<ButtonBase> replayBtn, nothankBtn;
    bool isScale = false;

    void Open() override;
    void CloseDirectly() override {}
    void ActiveNothankBtn();
    void ReplayButton() {}
    void CloseButton() {}
    void CloseBtnWithScale();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    DelayedShow nothankShow_;
};
