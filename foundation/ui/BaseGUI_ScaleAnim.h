#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// Base of the scene popups: scales its content in with an overshoot when shown and out the same
// way before it hides, in unscaled time so a paused game still animates its popups.
class BaseGUI_ScaleAnim : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::Transform> tfTableOfContent;
    std::vector<engine::Ref<engine::Button>> _arrButtonClose;
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    engine::Vector3 v3StartScale = engine::Vector3::zero();
    engine::Vector3 v3StartScaleIn{1.3f, 1.3f, 1.3f};
    engine::Vector3 v3StartScaleOut = engine::Vector3::one();
    float fAnimOpenTimeIn = 0.3f;
    float fAnimOpenTimeOut = 0.15f;
    float fAnimCloseTimeIn = 0.3f;
    float fAnimCloseTimeOut = 0.15f;

    // Binds every close button to OnClickButtonClose (the most derived override).
    virtual void OnCreated();
    virtual void OnActivated() { Open(); }
    virtual void OnDeactivated() {}
    // Also stops a close still running, so its end cannot hide the reopened popup.
    virtual void Open();
    virtual void Close(std::function<void()> callback);
    virtual void OnClickButtonClose() { Close(nullptr); }

    // The ids of the two tweens of a chain.
    std::string TweenIdIn() const;
    std::string TweenIdOut() const;

    void Awake() override { OnCreated(); }
    void OnEnable() override { OnActivated(); }
    void OnDisable() override { OnDeactivated(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Transform* Content() const;
    void KillChain();
};
