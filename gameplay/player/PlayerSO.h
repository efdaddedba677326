#pragma once
#include "engine/content/Resources.h"

// The cat's tuning; authored values replace these defaults.
class PlayerSO : public engine::DataAsset {
public:
    float moveSpeed = 10.f;                    // four-foot speed, units per second at full stick
    float speedMultiplier = 2.f;               // factor on moveSpeed in the two-foot form
    float rotationSpeed = 500.f;               // turn interpolation factor per second
    float _attackReloadDurationTwoFoot = 1.f;  // seconds of one melee attack, two-foot
    float _attackReloadDurationFourFoot = 2.f;  // seconds of one melee attack, four-foot
    float criticalPercentage = 70.f;           // never read
    float criticalRate = 40.f;                 // never read
    float maxJumpHeight = 4.f;                 // apex before the speed scaling of vertical motion
    float maxJumpTime = 1.f;                   // twice the seconds from take-off to the apex
    float fallMultiplier = 2.f;                // gravity factor while falling

    void VisitFields(engine::FieldVisitor& v) override;
};
