/*
 * Declares the events through which parts of the game inform each other without direct references.
 * GM_Flow, for one, reaches this component through the hub, adds its handler to OnCatLevelChange
 * and removes it when destroyed.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "foundation/state/EGameplayMode.h"
#include "foundation/core/EPackType.h"
#include "foundation/pools/PoolType.h"

// A forward declaration is enough here, because the event passes only a pointer.
class Item;

// The game-wide events. Raisers raise each only when it has a handler.
class GM_Action : public engine::Behaviour {
public:
    engine::Delegate<void(int, int)> OnCatLevelChange;  // from, to
    engine::Delegate<void()> OnCutsceneEnd;
    engine::Delegate<void(EPackType)> OnClaimBannerPack;
    engine::Delegate<void(PoolType, bool)> OnChestActiveChange;  // chest, active
    engine::Delegate<void(bool)> OnPopupPackBaseActiveChange;
    engine::Delegate<void()> OnHalloweenLoadingStart;
    engine::Delegate<void()> OnHalloweenLoadingDone;
    engine::Delegate<void(Item*)> OnPlayerDestroyMapItem;
    engine::Delegate<void(EGameplayMode, EGameplayMode)> OnGameplayModeChange;  // from, to
    engine::Delegate<void()> OnPlayerDie;
    engine::Delegate<void()> OnPlayerClickRevive;
    engine::Delegate<void()> OnReviveDone;

    void TriggerOnCatLevelChange(int from, int to);
};
