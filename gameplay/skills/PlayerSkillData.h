#pragma once
#include "engine/content/Resources.h"

// The skills' tuning; authored values replace these defaults.
class PlayerSkillData : public engine::DataAsset {
public:
    float throwForce = 5.f;               // grenade impulse along the aim
    float throwUpwardForce = 2.f;         // grenade impulse along the cat's up
    float throwCooldown = 0.2f;           // seconds
    float grenadeDamageMultiplier = 2.f;
    float blackHoleRadius = 1.f;
    float blackHoleTimeDisable = 3.f;     // life and cool-down, seconds
    float blackHoleCheckInterval = 0.1f;  // seconds between pulls
    float tornadoVortexStrength = 1500.f;
    float tornadoSwirlStrength = 50.f;
    float tornadoRadius = 5.f;
    float tornadoTimeDisable = 3.f;       // life and cool-down, seconds
    float bugCooldown = 1.f;              // seconds
    float bugMoveSpeed = 10.f;            // units per second
    float bugTimeDisable = 5.f;           // life, seconds
    float flameTimeDisable = 3.f;         // life, seconds
    float flameCoolDown = 4.f;            // seconds
    int fractionalDamage = 5;             // integer divisor of the flame's damage
    float lazeTimeDisable = 3.f;          // beam life, seconds
    float lazeCoolDown = 4.f;             // seconds

    void VisitFields(engine::FieldVisitor& v) override;
};
