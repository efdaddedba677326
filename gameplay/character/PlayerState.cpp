/*
 * Carries out the requests a Skin passes to its current form: animation calls go to the Anim
 * wrapper, a cat skin becomes the body's material, and a hat is a pooled object placed under the
 * head. Calls whose references are unset do nothing. currentHat records the hat to give back.
 */
#include "gameplay/character/PlayerState.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/pools/SimplePool.h"

ENGINE_REGISTER_TYPE(PlayerState, engine::Behaviour, "PlayerState");

void PlayerState::SetPosition(const engine::Vector3& v) { transform()->SetLocalPosition(v); }

void PlayerState::ChangeAnim(const std::string& animName) {
    if (Anim* a = anim.Get()) a->ChangeAnim(animName);
}

void PlayerState::ChangeIntValue(const std::string& animName, int value) {
    if (Anim* a = anim.Get()) a->ChangeIntVale(animName, value);
}

void PlayerState::ChangeCatSkin(CatUtilities::CatSkinType catSkinType) {
    if (!catSkinData || !catSkin) return;
    catSkin->SetSharedMaterial(catSkinData->GetCatSkin(catSkinType));
}

void PlayerState::ChangeHat(CatUtilities::HatType hatType) {
    // Checked before DespawnHat, so a locked form does not lose its hat without getting another.
    if (!isCanChange) return;
    DespawnHat();
    if (hatType == CatUtilities::HatType::HAT_None) return;
    // The hat type's number is the pool key, so both enums must agree on it.
    currentHat = SimplePool::Spawn<Hat>(static_cast<PoolType>(static_cast<int>(hatType)), head.Get());
}

// Does not look at isCanChange, so a direct call takes the hat off a locked form too.
void PlayerState::DespawnHat() {
    if (Hat* hat = currentHat.Get()) hat->OnDespawn();
    // The pool may hand that object to another wearer; this form must not give it back again.
    currentHat.Reset();
}

void PlayerState::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("catSkinData", catSkinData);
    v.Field("catSkin", catSkin);
    v.Field("anim", anim);
    v.Field("throwFlamePoint", throwFlamePoint);
    v.Field("lazePointRightEye", lazePointRightEye);
    v.Field("lazePointLeftEye", lazePointLeftEye);
    v.Field("head", head);
    v.Field("isCanChange", isCanChange);
    v.Field("currentHat", currentHat);
}
