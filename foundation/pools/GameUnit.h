#pragma once
#include "engine/core/GameObject.h"
#include "foundation/pools/PoolType.h"

// Base of world objects taken from and given back to the world pool.
class GameUnit : public engine::Behaviour {
public:
    PoolType poolType = PoolType::None;  // the pool, and the key of its template

    // The object's transform, looked up once.
    engine::Transform* TF();

    // Gives the object back to its pool when it is active in itself (whatever its parents), so
    // a unit under an inactive parent still goes back.
    virtual void OnDespawn();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Transform* tf = nullptr;
};
