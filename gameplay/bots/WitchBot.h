#pragma once
#include "gameplay/bots/AggressionBot.h"

// The witch of the Halloween world: it stands in that scene, starts there in Idle, cackles
// while it chases and flashes its attack effect for 3 s when it catches the cat.
class WitchBot : public AggressionBot {
public:
    static constexpr float kEffectSeconds = 3.f;

    engine::Ref<engine::GameObject> _objWitchAttackEffect;

    void Start() override;
    void PlaySFXAttack() override;
    void PlayChasingSound() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    std::function<void()> ChasingSoundAction() override { return [this] { PlayChasingSound(); }; }
};
