/*
 * Initialises the police dog in a coroutine, which also starts the early chases and counts them in
 * the preferences.
 */
#include "gameplay/bots/DogPolice.h"

#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "gameplay/bots/AggressionBotChasingState.h"

ENGINE_REGISTER_TYPE(DogPolice, AggressionBotByLevel, "DogPolice");

void DogPolice::OnInit() { Entrance().Forget(); }

engine::Task<void> DogPolice::Entrance() {
    co_await engine::BindTask(this);
    AggressionBotByLevel::OnInit();
    maxHeightDifference = kMaxHeightDifference;
    const int appeared = engine::Prefs::GetInt(kAppearKey, 0);
    // With the limit of 3, stored counts 0, 1 and 2 go on; 3 stops here.
    if (appeared > kEntrancesWithChase - 1) co_return;
    // Counted before the delay, so an entrance cut short while waiting is still used up.
    engine::Prefs::SetInt(kAppearKey, appeared + 1);
    co_await engine::Delay(kEntranceDelayMs);
    ChangeState(SharedState<AggressionBotChasingState>());
}
