/*
 * Registers the cow under its type name and draws its attack sound from three clips.
 */
#include "gameplay/bots/AggressiveCowBot.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"

ENGINE_REGISTER_TYPE(AggressiveCowBot, AggressionBot, "AggressiveCowBot");

void AggressiveCowBot::PlaySFXAttack() {
    GameSFXManager::PlayRandomAudioClip({SFXType::SFX_Cow1, SFXType::SFX_Cow2, SFXType::SFX_Cow3});
}
