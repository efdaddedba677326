#pragma once
#include "gameplay/bots/AggressionBotByLevel.h"

// The landlady: punches when she catches the cat, patrols at the street's height and sits turned to the street.
class LandladyBot : public AggressionBotByLevel {
public:
    static constexpr float kPatrolHeight = 0.1333316f;

    void PlaySFXAttack() override;
    void UpdateDestination(int level) override;
    // While arrived at the sit point: the local rotation (0, 30, 0).
    void UpdateSitRotation() override;
};
