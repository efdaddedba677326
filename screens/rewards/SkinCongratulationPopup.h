#pragma once
#include "engine/content/Resources.h"
#include "engine/ui/Image.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"

// Shows a newly owned hat or skin; a second grant while it is open opens it again with the
// new picture. The level flow waits for it after the reward choice.
class SkinCongratulationPopup : public UICanvas {
public:
    static constexpr float kCloseDelay = 0.3f;

    engine::Ref<ButtonBase> getItBtn;
    engine::Ref<engine::Image> rewardImage;

    // The base open; the creative build closes it at once, otherwise its sound and the MREC.
    void Open() override;
    // The base close, then the MREC hidden.
    void CloseDirectly() override;
    // Asks for an interstitial and closes after a third of a second.
    void OnGetItBtn();
    void SetRewardImage(engine::Sprite* icon);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
