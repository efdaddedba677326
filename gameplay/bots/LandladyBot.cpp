/*
 * Gives the landlady a single punch sound, a fixed patrol height and a sitting direction.
 */
#include "gameplay/bots/LandladyBot.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"

ENGINE_REGISTER_TYPE(LandladyBot, AggressionBotByLevel, "LandladyBot");

void LandladyBot::PlaySFXAttack() { GameSFXManager::PlaySFXByType(SFXType::SFX_Punch1, 1.f, false); }

void LandladyBot::UpdateDestination(int) { UpdateDestinationAtHeight(kPatrolHeight); }

// The angle is local, so where she faces also depends on her parent's rotation.
void LandladyBot::UpdateSitRotation() { transform()->SetLocalEulerAngles({0.f, 30.f, 0.f}); }
