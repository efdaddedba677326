/*
 * Dresses and runs the wandering cat. OnInit draws a name, a skin and a hat, sets the walking
 * speed and then calls WearClothes, whose ChangeSkin also supplies the Anim that BotBase plays its
 * walking animations on. Each Tick steps the current state and turns the name label, while
 * UseSkill spawns pooled effects at points of the worn skin.
 */
#include "gameplay/bots/CatBot.h"

#include "engine/camera/Camera.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "foundation/core/GameUtilities.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/bots/NameUtilities.h"
#include "gameplay/character/PlayerState.h"
#include "gameplay/skills/Laze.h"
#include "gameplay/skills/ThrowFlame.h"

ENGINE_REGISTER_TYPE(BotBase<PassiveBot>, Character, "BotBaseOfPassiveBot");
ENGINE_REGISTER_TYPE(PassiveBot, BotBase<PassiveBot>, "PassiveBot");
ENGINE_REGISTER_TYPE(CatBot, PassiveBot, "CatBot");
ENGINE_REGISTER_METHOD(CatBot, UseSkill);

using CatUtilities::GameUtilities;

void CatBot::OnInit() {
    if (engine::WorldText* label = nameText.Get()) label->SetText(NameUtilities::GetRandomName());
    catSkinType = GameUtilities::RandomEnumValue<CatUtilities::CatSkinType>();
    hatType = GameUtilities::RandomEnumValue<CatUtilities::HatType>();
    // Without tuning data the speed stays as it was.
    if (const BotDataSO* data = botDataSO.Get()) SetFinalSpeed(data->moveSpeed);
    WearClothes();
}

void CatBot::WearClothes() {
    ChangeSkin(catSkinType);
    // hatType is drawn in OnInit whether or not this chance succeeds, so the field can name a hat
    // that was not put on.
    if (GameUtilities::Chance(30, 100)) ChangeHat(hatType);
}

void CatBot::ChangeSkin(CatUtilities::CatSkinType skinType) {
    if (Skin* worn = currentSkin.Get()) worn->OnDespawn();
    currentSkin = nullptr;
    Skin* skin = SpawnSkin(skinType);
    if (!skin) return;
    skin->OnInit(false);
    PlayerState* form = skin->CurrentPlayerState();
    // The animator belongs to the skin's current form, so each change of skin has to replace it;
    // without a form it becomes null.
    anim = form ? form->anim.Get() : nullptr;
}

void CatBot::UseSkill() {
    GameManager* gm = GameManager::TryGetInstance();
    if (!gm || !gm->IsState(GameState::GamePlay)) return;
    Skin* skin = currentSkin.Get();
    if (!skin) return;
    // Half of the calls take the flame branch and end there, even when the skin has no flame
    // point; beams are not a fallback.
    if (GameUtilities::Chance(50, 100)) {
        if (engine::Transform* point = skin->GetThrowFlamePoint())
            if (ThrowFlame* flame = SimplePool::Spawn<ThrowFlame>(PoolType::ThrowFlame, point)) flame->OnInit(false);
        return;
    }
    // Each eye is checked on its own, so a missing one does not stop the other's beam.
    for (engine::Transform* eye : {skin->GetLazePointLeftEye(), skin->GetLazePointRightEye()})
        if (eye)
            if (Laze* beam = SimplePool::Spawn<Laze>(PoolType::Laze, eye)) beam->OnInit(false);
}

void CatBot::Tick() {
    if (currentState) currentState->OnExecute(this);
    engine::Camera* cam = engine::Camera::main();
    engine::WorldText* label = nameText.Get();
    if (!cam || !label) return;
    engine::Vector3 along = TF()->position() - cam->transform()->position();
    // A zero vector has no direction to look along, so the label keeps its rotation when cat and
    // camera coincide.
    if (along.sqrMagnitude() > 0.f) label->transform()->SetRotation(engine::Quaternion::LookRotation(along));
}

void CatBot::OnDespawn() {
    PassiveBot::OnDespawn();
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
}

void CatBot::VisitFields(engine::FieldVisitor& v) {
    PassiveBot::VisitFields(v);
    v.Field("nameText", nameText);
    v.Field("catSkinType", catSkinType);
    v.Field("hatType", hatType);
}
