#pragma once
#include "engine/async/Task.h"
#include "gameplay/bots/AggressionBotByLevel.h"

// The police dog: it catches only a cat at nearly its own height, and on its first three
// appearances it starts chasing 1 s after it is initialised, wherever the cat is.
class DogPolice : public AggressionBotByLevel {
public:
    static constexpr float kMaxHeightDifference = 0.2f;
    static constexpr int kEntranceDelayMs = 1000;
    static constexpr int kEntrancesWithChase = 3;
    static constexpr const char* kAppearKey = "First_Appear_Dog_Police";

    void OnInit() override;

private:
    engine::Task<void> Entrance();
};
