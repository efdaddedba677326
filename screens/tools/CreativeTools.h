#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// The creative build's shot helpers, placed by its scene set-up. CreativeSupport hides the
// whole main canvas or shows the two authored selection lists (content only; no code reads
// them).
class CreativeSupport : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mainCanvas, dropDown, dropDownSkin;
    engine::Ref<engine::Button> toggleShowDropDown, hideAllUIButton;

    void OnToggleUIButton();
    void OnToggleDropdownSelectLevel();

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Fades its own group and the display out and in for clean shots.
class CreativeBuild : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isAlphaZero = false;

    void OnBtn();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

// Shows a transform's world position as "x,y,z", each truncated toward zero.
class PositionLoger : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _tfTarget;
    engine::Ref<engine::Text> _tmp;  // the first text label among its children

    void Awake() override;
    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
