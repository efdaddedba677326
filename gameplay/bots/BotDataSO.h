#pragma once
#include "engine/content/Resources.h"

// Tuning of one kind of bot; the values here are the code defaults.
class BotDataSO : public engine::DataAsset {
public:
    float moveSpeed = 5.f;             // walking speed
    float speedMultiplier = 2.f;       // chase speed = moveSpeed x speedMultiplier
    float rangeAttack = 2.f;           // horizontal catch distance
    float walkTime = 60.f;             // seconds of walking before the bot goes to sit
    float sitTime = 30.f;              // seconds of the sit state
    float chaseTime = 10.f;            // seconds a chase lasts
    float findPlayerAfterTime = 120.f; // seconds without a chase after which a chase starts anyway

    void VisitFields(engine::FieldVisitor& v) override;
};
