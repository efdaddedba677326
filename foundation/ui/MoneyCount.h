#pragma once
#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "engine/events/VoidEventChannelSO.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"

// The coin counter: follows the balance, counts up to it after each change from the value the
// last finished count-up reached ("FakeMoney"), and pulses its label while the text changes.
class MoneyCount : public engine::Behaviour {
public:
    static constexpr const char* Key_FakeMoney = "FakeMoney";
    static constexpr float kMaxSpacing = -27.62f;

    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
    float animScaleThreshold = 0.1f;
    engine::Ref<engine::VoidEventChannelSO> OnMoneyChange;
    float m_lastTimeMoneyTextChange = 0.f;
    bool isMaxSpace = false;
    bool m_IsEatMoneyEffectPlaying = false;

    // Shows the balance and has the layout placed again.
    void UpdateMoneyText();
    void OnMoneyChangeHandler();
    void PlayEatMoneyEffect(float duration);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Show(int value);
    engine::ScopedConnection subscription_;
};
