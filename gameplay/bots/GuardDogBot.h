#pragma once
#include "gameplay/bots/AggressionBotByLevel.h"

// The guard dog: barks while it chases and when it catches; it patrols at the street's height.
class GuardDogBot : public AggressionBotByLevel {
public:
    static constexpr float kPatrolHeight = 0.1333316f;

    void PlaySFXAttack() override;
    void UpdateDestination(int level) override;

protected:
    std::function<void()> ChasingSoundAction() override { return [this] { PlaySFXAttack(); }; }
};
