/*
 * Registers the chef and draws its attack sound from three punch clips.
 */
#include "gameplay/bots/ChefBot.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"

ENGINE_REGISTER_TYPE(ChefBot, AggressionBot, "ChefBot");

void ChefBot::PlaySFXAttack() {
    GameSFXManager::PlayRandomAudioClip({SFXType::SFX_Punch1, SFXType::SFX_Punch2, SFXType::SFX_Punch3});
}
