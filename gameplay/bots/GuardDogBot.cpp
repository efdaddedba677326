/*
 * Gives the guard dog its barks, drawn from five clips, and a fixed height for its patrol points.
 */
#include "gameplay/bots/GuardDogBot.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"

ENGINE_REGISTER_TYPE(GuardDogBot, AggressionBotByLevel, "GuardDogBot");

void GuardDogBot::PlaySFXAttack() {
    GameSFXManager::PlayRandomAudioClip({SFXType::SFX_DogAttack1, SFXType::SFX_DogAttack2, SFXType::SFX_DogAttack3,
                                         SFXType::SFX_DogAttack4, SFXType::SFX_DogAttack5});
}

// Replaces BotBase's choice of the bot's own height; the level is ignored.
void GuardDogBot::UpdateDestination(int) { UpdateDestinationAtHeight(kPatrolHeight); }
