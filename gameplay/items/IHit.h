#pragma once
#include "engine/math/Vector3.h"

// Everything the melee volume and the skills hit. Hitters call OnHit first and SetExplosionPos
// after it (when the cat's level is high enough), else ShowLevelRequired.
class IHit {
public:
    virtual ~IHit() = default;
    virtual int GetLevelRequired() = 0;
    virtual void OnHit(float damage) = 0;
    virtual void SetExplosionPos(engine::Vector3 explosionPos) = 0;
    virtual void ShowLevelRequired() = 0;
};
