#pragma once
#include <vector>

#include "engine/ui/Image.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"

// The five-star rating request: opens with five stars lit; yes opens the store page unless one
// to three stars were chosen; either answer stores "Rated".
class RatePopup : public UICanvas {
public:
    static constexpr const char* Rated = "Rated";

    std::vector<engine::Ref<ButtonBase>> rateButtons;  // the stars, 1 to 5
    engine::Ref<ButtonBase> laterBtn, yesBtn;
    int playerRate = 1;
    engine::Ref<engine::Sprite> starActiveSpt, starDeActiveSpt;
    bool isRated = false;

    void Open() override;
    void CloseDirectly() override { UICanvas::CloseDirectly(); }
    void OnRateBtn(int rate);
    void OnCloseBtn();
    void OnYes();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
