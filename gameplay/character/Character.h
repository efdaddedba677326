#pragma once
#include <string>

#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"
#include "foundation/pools/GameUnit.h"
#include "gameplay/character/Skin.h"
#include "gameplay/skills/AttackArea.h"

// Every cat-shaped body: a pooled object wearing one Skin model at a time.
class Character : public GameUnit {
public:
    engine::Ref<Skin> currentSkin;
    float finalSpeed = 0.f;  // the speed last used for moving
    engine::Ref<AttackArea> attackArea;  // the melee volume, a child trigger
    bool isAttacking = false;

    virtual void OnInit() {}
    virtual void WearClothes() {}
    virtual void TakeOffClothes() {}
    virtual void OnLevelUp(int level) {}
    // The worn model goes back to its pool; the model of pool key `skinType` is put on under
    // this transform and shows the stored form.
    virtual void ChangeSkin(CatUtilities::CatSkinType skinType);
    virtual void ChangeAnim(std::string animName);

    void ChangeHat(CatUtilities::HatType hatType);
    void ChangeCatSkin(CatUtilities::CatSkinType catSkinType);
    void ResetAnim();

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // The model of that key put on under this transform, or null (logged by the pool).
    Skin* SpawnSkin(CatUtilities::CatSkinType skinType);
};
