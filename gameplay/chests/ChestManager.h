#pragma once
#include "engine/core/Transform.h"
#include "gameplay/chests/Chest.h"
#include "sdk/Singleton.h"

// Drops a chest beside the cat at the remote interval: the plain one until a chest has been
// opened, then silver or gold by the two remote weights.
class ChestManager : public QUAV::Singleton<ChestManager> {
public:
    engine::Ref<Chest> chest;       // the last dropped chest
    float lastChestFallTime = 0.f;  // seconds since the last drop

    // The frame time added outside CutScene and never in the creative build; a drop when the
    // interval is reached. An interval of 0 or less drops nothing, with one warning.
    void Tick();
    void ChestFell();
    // The last dropped chest taken back, when there is one.
    void CloseChest();
    // The kind of the next chest for a draw `a` from [0, silver + gold), when one has been opened.
    PoolType KindFor(int openedCount, int draw) const;
    int RateGold() const { return _iRateGoldChest; }
    int RateSilver() const { return _iRateSilverChest; }
    // Chests dropped in this engine, and the kind of the last.
    static int DroppedCount();
    static PoolType LastKind();

    void Start() override;
    void Update() override { Tick(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    int _iRateGoldChest = 25;
    int _iRateSilverChest = 75;
    bool warnedInterval_ = false;
};
