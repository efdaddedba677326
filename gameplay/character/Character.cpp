/*
 * Forwards animation, hat and material requests to the one Skin being worn; while none is worn,
 * each request silently does nothing. Changing the skin gives the old model back, spawns the next
 * one under this transform, then lets the stored user data choose which of its forms is shown.
 */
#include "gameplay/character/Character.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/SimplePool.h"

ENGINE_REGISTER_TYPE(Character, GameUnit, "Character");

Skin* Character::SpawnSkin(CatUtilities::CatSkinType skinType) {
    // The skin type's number is used directly as the pool key, so the two enums must keep matching
    // values.
    currentSkin = SimplePool::Spawn<Skin>(static_cast<PoolType>(static_cast<int>(skinType)), TF());
    return currentSkin.Get();
}

void Character::ChangeSkin(CatUtilities::CatSkinType skinType) {
    if (Skin* worn = currentSkin.Get()) worn->OnDespawn();
    if (Skin* skin = SpawnSkin(skinType)) {
        UserData* data = UserData::Ins();
        // Without user data the flag is false, which selects the four-foot form.
        skin->OnInit(data && data->isTwoFoot);
    }
}

void Character::ChangeAnim(std::string animName) {
    if (Skin* skin = currentSkin.Get()) skin->ChangeAnim(animName);
}

void Character::ChangeHat(CatUtilities::HatType hatType) {
    if (Skin* skin = currentSkin.Get()) skin->ChangeHat(hatType);
}

void Character::ChangeCatSkin(CatUtilities::CatSkinType catSkinType) {
    if (Skin* skin = currentSkin.Get()) skin->ChangeCatSkin(catSkinType);
}

void Character::ResetAnim() {
    if (Skin* skin = currentSkin.Get()) skin->ResetAnim();
}

void Character::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("currentSkin", currentSkin);
    v.Field("finalSpeed", finalSpeed);
    v.Field("attackArea", attackArea);
    v.Field("isAttacking", isAttacking);
}
