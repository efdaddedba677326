/*
 * Chooses one of the model's forms and routes animation, hat, material and position calls to it.
 * OnInit has to run before those calls, since it sets currentPlayerState; with no current form
 * they do nothing and the point getters return null. Hats and materials are changed on the current
 * form only.
 */
#include "gameplay/character/Skin.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Skin, GameUnit, "Skin");

void Skin::OnInit(bool isTwoFoot) {
    const int index = isTwoFoot ? 1 : 0;
    SetActiveState(index);
    // With a single form listed, a two-foot request gives index 1, which is not below the size 1.
    // The current form then becomes null, while SetActiveState has logged the error and left the
    // visible objects alone.
    currentPlayerState = index < static_cast<int>(playerStates.size()) ? playerStates[index] : engine::Ref<PlayerState>();
}

// Changes only what is visible; the form that receives later calls is chosen in OnInit.
void Skin::SetActiveState(int index) {
    // Checked before anything is hidden, so a bad index or an empty entry leaves the model as it
    // was.
    if (index < 0 || index >= static_cast<int>(playerStates.size()) || !playerStates[index]) {
        engine::Log::Error("Skin '{}': playerStates[{}]: no such form", gameObject()->name(), index);
        return;
    }
    for (auto& s : playerStates)
        if (PlayerState* p = s.Get()) p->gameObject()->SetActive(false);
    playerStates[index]->gameObject()->SetActive(true);
}

void Skin::SetPosition(const engine::Vector3& v) {
    if (PlayerState* p = CurrentPlayerState()) p->SetPosition(v);
}

void Skin::ChangeAnim(const std::string& animName) {
    if (PlayerState* p = CurrentPlayerState()) p->ChangeAnim(animName);
}

void Skin::ChangeIntValue(const std::string& animName, int value) {
    if (PlayerState* p = CurrentPlayerState()) p->ChangeIntValue(animName, value);
}

void Skin::ResetAnim() {
    if (PlayerState* p = CurrentPlayerState())
        if (Anim* a = p->anim.Get()) a->ResetAnim();
}

void Skin::ChangeHat(CatUtilities::HatType hatType) {
    if (PlayerState* p = CurrentPlayerState()) p->ChangeHat(hatType);
}

void Skin::ChangeCatSkin(CatUtilities::CatSkinType catSkinType) {
    if (PlayerState* p = CurrentPlayerState()) p->ChangeCatSkin(catSkinType);
}

void Skin::DespawnHat() {
    if (PlayerState* p = CurrentPlayerState()) p->DespawnHat();
}

// Callers of this and the two eye getters must expect null, also when the form has no such point
// set.
engine::Transform* Skin::GetThrowFlamePoint() const {
    PlayerState* p = CurrentPlayerState();
    return p ? p->throwFlamePoint.Get() : nullptr;
}

engine::Transform* Skin::GetLazePointLeftEye() const {
    PlayerState* p = CurrentPlayerState();
    return p ? p->lazePointLeftEye.Get() : nullptr;
}

engine::Transform* Skin::GetLazePointRightEye() const {
    PlayerState* p = CurrentPlayerState();
    return p ? p->lazePointRightEye.Get() : nullptr;
}

void Skin::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("playerStates", playerStates);
    v.Field("currentPlayerState", currentPlayerState);
}
