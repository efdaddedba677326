#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace QUAV {

// The no-ad notice: from its origin it rises and fades, then deactivates itself.
class NoAdPopUp : public engine::Behaviour {
public:
    float _speed = 10.f;
    static constexpr float kFadePerSecond = 0.7f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace QUAV
