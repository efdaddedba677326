/*
 * Dresses a display cat in the player's stored skin and hat and starts its level-up animation.
 * WearClothes puts the skin on before the hat, because the hat sits on the current form of the
 * worn model.
 */
#include "gameplay/character/LevelUpSkin.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "foundation/pools/LazyPooling.h"

ENGINE_REGISTER_TYPE(LevelUpSkin, Character, "LevelUpSkin");

void LevelUpSkin::OnInit() {
    PelmarLib::LazyPooling* pool = PelmarLib::LazyPooling::Instant();
    // A missing effect or pool is only logged; the cat is still dressed below.
    if (!vfx_LevelUp)
        engine::Log::Error("LevelUpSkin '{}': vfx_LevelUp is not set", gameObject()->name());
    else if (!pool)
        engine::Log::Error("LevelUpSkin '{}': no LazyPooling in the scene for vfx_LevelUp", gameObject()->name());
    else if (engine::GameObject* vfx = pool->GetGameObj(vfx_LevelUp.Get(), TF()->position(),
                                                        engine::Quaternion::identity(), engine::Vector3::zero(), false))
        vfx->SetActive(true);
    // Without user data, catSkinType and hatType keep the values they already have.
    if (UserData* data = UserData::Ins()) {
        catSkinType = data->playerSkin;
        hatType = data->playerHat;
    }
    WearClothes();
}

void LevelUpSkin::WearClothes() {
    ChangeSkin(catSkinType);
    ChangeHat(hatType);
}

void LevelUpSkin::ChangeSkin(CatUtilities::CatSkinType skinType) {
    if (Skin* worn = currentSkin.Get()) {
        // Reset before despawning, so the pooled model does not go back still set to this
        // animation.
        worn->ResetAnim();
        worn->OnDespawn();
    }
    if (Skin* skin = SpawnSkin(skinType)) {
        skin->OnInit(true);
        // Must follow skin->OnInit, which chooses the form that receives the animation.
        ChangeAnim("levelUp");
    }
}

void LevelUpSkin::VisitFields(engine::FieldVisitor& v) {
    Character::VisitFields(v);
    v.Field("vfx_LevelUp", vfx_LevelUp);
    v.Field("catSkinType", catSkinType);
    v.Field("hatType", hatType);
}
