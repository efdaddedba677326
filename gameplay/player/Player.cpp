/*
 * Input events and outside calls steer a state machine; each GamePlay frame runs the current
 * state's handler, which may move the cat, and then computes gravity for the next move. The parts
 * share currentMovement: HandleMove and the jump write it, HandleRotation turns its horizontal
 * part to the camera, HandleGravity changes its vertical part, and Move applies the result times
 * the form's speed. Attacks and casts run beside the states on coroutine timers, with isAttacking
 * keeping them apart, and each timer ends in Idle. OnInit has to come before play, as it computes
 * the jump values and enters the first state.
 */
#include "gameplay/player/Player.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "foundation/audio/CameraShakeController.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/pools/LazyPooling.h"
#include "foundation/state/GameManager.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/skills/AttackArea.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(Player, Character, "Player");
// ActiveAttackArea and ChangeAnimDie are started through Invoke by their names, so renaming either
// means changing its string as well.
ENGINE_REGISTER_METHOD(Player, ActiveAttackArea);
ENGINE_REGISTER_METHOD(Player, ChangeAnimDie);
ENGINE_REGISTER_METHOD(Player, ChangeIdleState);
ENGINE_REGISTER_METHOD(Player, OnDie);
ENGINE_REGISTER_METHOD(Player, Revive);

namespace {

// Invoke, IsInvoking and CancelInvoke have to use the same name, or EndActionTimers would miss a
// pending activation.
constexpr const char* kActiveAttackArea = "ActiveAttackArea";

// Fields of the headless run's summary line: the cat's position, form, state and attacks.
const bool kSummaryFields = [] {
    // Looked up afresh on each read, because this initializer runs at program start, before there
    // is a cat to capture. The TryCurrent test keeps the search from running without an engine.
    auto cat = []() -> Player* { return engine::Engine::TryCurrent() ? engine::FindObjectOfType<Player>() : nullptr; };
    engine::RunSummary::AddField("cat", [cat] {
        Player* p = cat();
        if (!p) return std::string("none");
        engine::Vector3 at = p->transform()->position();
        return fmt::format("{:.2f},{:.2f},{:.2f}", at.x, at.y, at.z);
    });
    engine::RunSummary::AddField("form", [cat] {
        Player* p = cat();
        return p ? std::string(p->isTwoFoot ? "two" : "four") : std::string("none");
    });
    engine::RunSummary::AddField("catState", [cat] {
        Player* p = cat();
        std::string name = p ? p->StateName() : std::string();
        return name.empty() ? std::string("none") : name;
    });
    engine::RunSummary::AddField("attacks", [cat] {
        Player* p = cat();
        return p ? std::to_string(p->AttacksBegun()) : std::string("none");
    });
    return true;
}();

}  // namespace

// ---- life cycle

void Player::OnEnable() {
    if (!inputReader) {
        engine::Log::Error("Player '{}': no inputReader; the cat hears no input", gameObject()->name());
        return;
    }
    inputReader->MoveEvent.Add(this, &Player::HandleMove);
    inputReader->JumpEvent.Add(this, &Player::HandleJump);
    inputReader->FireEvent.Add(this, &Player::HandleFire);
    inputReader->SwitchEvent.Add(this, &Player::HandleSwitch);
    inputReader->UseSkillEvent.Add(this, &Player::HandleUseSkill);
}

void Player::OnDisable() {
    // Mirrors OnEnable. The reader has to be the one subscribed there; if it were swapped in
    // between, the old one would keep its callbacks to this cat.
    if (inputReader) {
        inputReader->MoveEvent.Remove(this, &Player::HandleMove);
        inputReader->JumpEvent.Remove(this, &Player::HandleJump);
        inputReader->FireEvent.Remove(this, &Player::HandleFire);
        inputReader->SwitchEvent.Remove(this, &Player::HandleSwitch);
        inputReader->UseSkillEvent.Remove(this, &Player::HandleUseSkill);
    }
    // Hiding the cat (a teleport) stops its timers; without this the cat would keep
    // isAttacking for good, and a pending activation could leave the volume live.
    EndActionTimers();
}

void Player::Update() {
    GameManager* gm = GameManager::TryGetInstance();
    // Outside GamePlay neither the state handler nor gravity runs, so a cat in mid-air hangs there
    // and keeps its velocity until play resumes.
    if (!gm || !gm->IsState(GameState::GamePlay)) return;
    // Moving comes before gravity. A jump starts while the cat is still grounded, so with gravity
    // first the grounded branch would overwrite the take-off velocity before Move had used it.
    stateMachine.Execute();
    HandleGravity();
}

void Player::OnInit() {
    // The saved skin and hat have to be read before WearClothes puts them on.
    OnTakeClothsData();
    WearClothes();
    SetupJumpVaruables();
    stateMachine.ChangeState(StateIdle());
    isMovementPressed = false;
    isJumping = false;
    isFalling = false;
    isAttacking = false;
    if (attackArea) attackArea->Disable();
    PlayEffect(vfx_UnlockChest);
    if (UserData* data = UserData::Ins()) isTwoFoot = data->isTwoFoot;
}

void Player::OnTakeClothsData() {
    UserData* data = UserData::Ins();
    if (!data) return;
    catSkinType = data->playerSkin;
    hatType = data->playerHat;
}

void Player::WearClothes() {
    ChangeSkin(catSkinType);
    ChangeHat(hatType);
}

// Changes only the pose. A cat in Die stays in that state until another call, such as
// ChangeIdleState, leaves it.
void Player::Revive() {
    CheckPointManager* checkpoints = CheckPointManager::TryGetInstance();
    engine::Transform* cp = checkpoints ? checkpoints->GetCurrentCheckPoint() : nullptr;
    if (!cp) {
        engine::Log::Warning("Player '{}': no current checkpoint; the cat stays where it is", gameObject()->name());
        return;
    }
    transform()->SetPositionAndRotation(cp->position(), cp->rotation());
}

void Player::OnDie() { stateMachine.ChangeState(StateDie()); }

void Player::ChangeIdleState() { stateMachine.ChangeState(StateIdle()); }

void Player::ActiveAttackArea() {
    if (attackArea) attackArea->Active();
}

// The delayed death that DieState schedules for early levels; unlike the immediate one, it also
// shakes the camera.
void Player::ChangeAnimDie() {
    if (CameraShakeController* shake = CameraShakeController::TryGetInstance()) shake->Shake(CameraShakeType::slight);
    ChangeAnim("die");
    GameSFXManager::PlaySFXByType(SFXType::SFX_Dead);
}

// ---- states

void Player::IdleState(Action& onEnter, Action& onExecute, Action&) {
    onEnter = [this] {
        // A cat sent to Idle in mid-jump (an attack's or cast's end) may jump again once grounded.
        isJumping = false;
        ChangeAnim("idle");
    };
    onExecute = [this] {
        // ChangeState replaces the handler slots, but Execute runs a copy, so this handler goes on
        // to Move and the cat starts walking in the same frame.
        if (isMovementPressed) stateMachine.ChangeState(StateMove());
        Move();
    };
}

void Player::MoveState(Action& onEnter, Action& onExecute, Action&) {
    onEnter = [this] {
        isJumping = false;
        ChangeAnim("run");
    };
    onExecute = [this] {
        // Releasing the stick has already zeroed the horizontal direction, so the Move below adds
        // no further step. It still has to run, as it carries the vertical motion.
        if (!isMovementPressed) stateMachine.ChangeState(StateIdle());
        Move();
    };
}

void Player::JumpState(Action& onEnter, Action& onExecute, Action&) {
    onEnter = [this] {
        ChangeAnim("jump");
        isJumping = true;
        // Both values are set because the next Move reads appliedMovement, while HandleGravity
        // continues from currentMovement.
        currentMovement.y = initialJumpVelocity;
        appliedMovement.y = initialJumpVelocity;
        GameSFXManager::PlaySFXByType(SFXType::SFX_CatJump);
    };
    onExecute = [this] {
        // Also leaves Jump when the cat lands before the apex, since HandleGravity sets a slightly
        // negative velocity on the ground.
        if (currentMovement.y < 0.f) stateMachine.ChangeState(StateFall());
        Move();
    };
}

void Player::FallState(Action&, Action& onExecute, Action& onExit) {
    onExecute = [this] {
        if (_characterController && _characterController->isGrounded()) stateMachine.ChangeState(StateIdle());
        Move();
    };
    onExit = [this] {
        isJumping = false;
        GameSFXManager::PlaySFXByType(SFXType::SFX_Catjump_Fall);
    };
}

void Player::DieState(Action& onEnter, Action&, Action&) {
    // Only the enter slot is filled, so a dead cat has no per-frame handler and Move is no longer
    // called.
    onEnter = [this] {
        GM* hub = GM::TryGetInstance();
        const EGameplayMode mode =
            hub && hub->gameplayMode ? hub->gameplayMode->eGameplayMode() : EGameplayMode::None;
        switch (mode) {
            case EGameplayMode::None:
            case EGameplayMode::Normal:
            case EGameplayMode::Halloween:
                break;
            default:
                // Thrown from inside ChangeState before the current state is recorded: the slots
                // are already emptied, yet IsState still reports the state before Die.
                throw std::out_of_range("Player: gameplay mode " + std::to_string(static_cast<int>(mode)) +
                                        " has no death");
        }
        UserData* data = UserData::Ins();
        // Level 5 waits 0.7 seconds for ChangeAnimDie; level 6, or a missing UserData, plays the
        // death at once.
        if (data && data->level < 6) {
            Invoke("ChangeAnimDie", 0.7f);
        } else {
            ChangeAnim("die");
            GameSFXManager::PlaySFXByType(SFXType::SFX_Dead);
        }
    };
}

std::string Player::StateName() const {
    // The State functions need a non-const cat to bind to. The results are only compared here, so
    // nothing is modified.
    auto* self = const_cast<Player*>(this);
    if (stateMachine.IsState(self->StateIdle())) return "Idle";
    if (stateMachine.IsState(self->StateMove())) return "Move";
    if (stateMachine.IsState(self->StateJump())) return "Jump";
    if (stateMachine.IsState(self->StateFall())) return "Fall";
    if (stateMachine.IsState(self->StateDie())) return "Die";
    return "";
}

// ---- movement

void Player::SetupJumpVaruables() {
    if (!playerSO) return;
    const float timeToApex = playerSO->maxJumpTime / 2.f;
    gravity = -2.f * playerSO->maxJumpHeight / (timeToApex * timeToApex);
    initialJumpVelocity = 2.f * playerSO->maxJumpHeight / timeToApex;
}

void Player::HandleGravity() {
    // Zero counts as falling, so the stronger fall gravity starts right at the apex.
    isFalling = currentMovement.y <= 0.f;
    const float dt = engine::Time::deltaTime();
    if (_characterController && _characterController->isGrounded()) {
        // Slightly below zero rather than zero, so that each Move still presses the cat against
        // the ground.
        currentMovement.y = groundedGravity;
        appliedMovement.y = groundedGravity;
    } else if (isFalling) {
        const float fallMultiplier = playerSO ? playerSO->fallMultiplier : 1.f;
        const float previous = currentMovement.y;
        const float next = previous + gravity * fallMultiplier * dt;
        currentMovement.y = next;
        // Only the applied speed is capped at -20, before the form's speed multiplies it;
        // currentMovement.y keeps growing beyond that.
        appliedMovement.y = std::max((previous + next) * 0.5f, -20.f);
    } else {
        const float previous = currentMovement.y;
        const float next = previous + gravity * dt;
        currentMovement.y = next;
        // Averaging the old and new velocity keeps the jump height nearly independent of the frame
        // rate. From 16 with gravity -32 and a 0.02 second frame, next is 15.36 and 15.68 is
        // applied.
        appliedMovement.y = (previous + next) * 0.5f;
    }
}

void Player::HandleMove(engine::Vector2 dir) {
    currentMovementInput = dir;
    currentMovement.x = dir.x;
    currentMovement.z = dir.y;
    isMovementPressed = dir.x != 0.f || dir.y != 0.f;
}

void Player::HandleRotation() {
    if (!isMovementPressed) return;
    engine::Camera* cam = _mainCamera();
    const float yaw = cam ? cam->transform()->eulerAngles().y : 0.f;
    // Starts from the raw input each frame, not from currentMovement, which already holds the
    // turned direction; otherwise the yaw would add up. A held stick therefore follows the camera
    // as it turns.
    const engine::Vector3 dir =
        engine::Quaternion::Euler(0.f, yaw, 0.f) * engine::Vector3(currentMovementInput.x, 0.f, currentMovementInput.y);
    currentMovement.x = dir.x;
    currentMovement.z = dir.z;
    const engine::Vector3 look(dir.x, 0.f, dir.z);
    // A direction of almost no length gives LookRotation nothing to face.
    if (look.sqrMagnitude() < 1e-12f) return;
    const float rotationSpeed = playerSO ? playerSO->rotationSpeed : 0.f;
    const engine::Quaternion target = engine::Quaternion::LookRotation(look, engine::Vector3::up());
    transform()->SetRotation(
        engine::Quaternion::Lerp(transform()->rotation(), target, rotationSpeed * engine::Time::deltaTime()));
}

// With the default tuning this is 10 on four feet and 20 on two. Without a playerSO it is 0, which
// stops jumping and falling too, as Move scales all three axes.
float Player::Speed() const {
    if (!playerSO) return 0.f;
    return isTwoFoot ? playerSO->moveSpeed * playerSO->speedMultiplier : playerSO->moveSpeed;
}

void Player::Move() {
    HandleRotation();
    appliedMovement.x = currentMovement.x;
    appliedMovement.z = currentMovement.z;
    const float speed = Speed();
    finalSpeed = speed;
    // The vertical part takes the same speed, so a jump's height scales with the form's speed.
    if (_characterController) _characterController->Move(appliedMovement * speed * engine::Time::deltaTime());
}

void Player::HandleJump() {
    // The cat stays grounded until the next Move, so isJumping is what refuses a second press
    // before then.
    if (!_characterController || !_characterController->isGrounded() || isJumping) return;
    stateMachine.ChangeState(StateJump());
}

// ---- melee, skills, form

void Player::HandleFire() {
    // The flag is shared with HandleUseSkill, so an attack and a cast cannot overlap.
    if (isAttacking) return;
    GameSFXManager::PlayRandomAudioClip({SFXType::SFX_CatMewAttack2});
    isAttacking = true;
    ++attacksBegun_;
    // On two feet the volume opens 0.3 seconds into the swing. The two-foot duration has to stay
    // longer than that, because AttackTimer closes the volume without cancelling a pending
    // activation.
    if (isTwoFoot) Invoke(kActiveAttackArea, 0.3f);
    else ActiveAttackArea();
    // Only the animation changes, not the state, so the cat can keep moving while it attacks.
    ChangeAnim("attack");
    const float seconds = !playerSO ? 0.f
                          : isTwoFoot ? playerSO->_attackReloadDurationTwoFoot
                                      : playerSO->_attackReloadDurationFourFoot;
    attackTimer_ = StartCoroutine(AttackTimer(seconds));
}

engine::Routine Player::AttackTimer(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    isAttacking = false;
    if (attackArea) attackArea->Disable();
    // Entering Idle replaces the attack animation; if the stick is held, Idle passes on to Move at
    // its next run.
    stateMachine.ChangeState(StateIdle());
}

void Player::HandleUseSkill() {
    if (isAttacking) return;
    UserData* data = UserData::Ins();
    if (!data || !skillData) return;
    const int s = data->current_Skill;
    // The checks that can refuse a cast come before the amount is reduced, so a refused cast costs
    // nothing.
    if (skillData->GetCurrentSkillAmount(s) < 1) return;
    SpellStrategy* strategy = s >= 0 && s < static_cast<int>(spellStrategies.size())
                                  ? spellStrategies[static_cast<size_t>(s)].Get()
                                  : nullptr;
    if (!strategy) {
        const std::string skill = s >= 0 && s < 6 ? engine::EnumName(static_cast<SkillType>(s)) : std::to_string(s);
        engine::Log::Error("Player '{}': no spell strategy for skill {}; nothing is cast", gameObject()->name(), skill);
        return;
    }

    skillData->AddSkillAmount(-1, s);
    if (UpdateSkillInterfaceEventNoEffect) UpdateSkillInterfaceEventNoEffect->RaiseEvent(s);
    isAttacking = true;
    ChangeAnim("skill");
    if (Skin* skin = currentSkin.Get()) skin->ChangeIntValue("skillIndex", s);

    // Black_hole, Fire and Tornado set only the first point; the second keeps its authored value
    // or that of an earlier cast.
    switch (static_cast<SkillType>(s)) {
        case SkillType::Grenade:
            spawPosition_1 = throwGrenadePoint;
            spawPosition_2 = transform();
            break;
        case SkillType::Black_hole:
            spawPosition_1 = blackHolePoint;
            break;
        case SkillType::Laze:
            if (Skin* skin = currentSkin.Get()) {
                spawPosition_1 = skin->GetLazePointLeftEye();
                spawPosition_2 = skin->GetLazePointRightEye();
            }
            break;
        case SkillType::Fire:
            if (Skin* skin = currentSkin.Get()) spawPosition_1 = skin->GetThrowFlamePoint();
            break;
        case SkillType::Tornado:
            spawPosition_1 = blackHolePoint;
            break;
        case SkillType::Bug:
            spawPosition_1 = bugPoint;
            spawPosition_2 = transform();
            break;
    }
    strategy->CastSpell(spawPosition_1.Get(), spawPosition_2.Get());
    castTimer_ = StartCoroutine(CastTimer(strategy->GetCoolDown()));

    if (QUAV::FireBaseBridge* bridge = QUAV::FireBaseBridge::Instant())
        bridge->LogEventWithParameterAsync("user_select_skill", QUAV::EventTable{{"USER_Select_Skill", int64_t{s}}});
    GameSFXManager::PlayRandomAudioClip({SFXType::SFX_CatMewAttack1, SFXType::SFX_CatMewAttack2,
                                         SFXType::SFX_CatMewAttack3, SFXType::SFX_CatMewAttack4});
}

// Unlike AttackTimer, this leaves the melee volume alone, since a cast does not open it.
engine::Routine Player::CastTimer(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    isAttacking = false;
    stateMachine.ChangeState(StateIdle());
}

void Player::EndActionTimers() {
    // Read before the handles are cleared below, which would lose the answer.
    const bool running = attackTimer_.IsRunning() || castTimer_.IsRunning();
    if (attackTimer_.IsRunning()) StopCoroutine(attackTimer_);
    if (castTimer_.IsRunning()) StopCoroutine(castTimer_);
    attackTimer_ = {};
    castTimer_ = {};
    // With nothing under way, the melee volume is not touched. isAttacking is tested as well,
    // because the flag can still be set when its timer no longer runs.
    if (!running && !isAttacking && !IsInvoking(kActiveAttackArea)) return;
    CancelInvoke(kActiveAttackArea);
    isAttacking = false;
    if (attackArea) attackArea->Disable();
}

void Player::HandleSwitch() {
    isTwoFoot = !isTwoFoot;
    // The form is stored in the player data because OnInit reads it back from there.
    if (UserData* data = UserData::Ins()) data->SetBoolData(UserData::Key_Two_Foot, data->isTwoFoot, isTwoFoot);
    WearClothes();
    stateMachine.ChangeState(StateIdle());
    GameSFXManager::PlayRandomAudioClip(
        {SFXType::SFX_CatMew1, SFXType::SFX_CatMew2, SFXType::SFX_CatMew3, SFXType::SFX_CatMew4});
    PlayEffect(vfx_DogSpawn);
}

// The effect is optional: without the reference, the pool or a pooled object, nothing is shown. It
// appears at the cat's position with no rotation, whichever way the cat faces.
void Player::PlayEffect(const engine::Ref<engine::GameObject>& effect) {
    if (!effect) return;
    PelmarLib::LazyPooling* pool = PelmarLib::LazyPooling::Instant();
    if (!pool) return;
    if (engine::GameObject* fx = pool->GetGameObj(effect.Get(), transform()->position(), engine::Quaternion::identity(),
                                                  engine::Vector3::zero(), false))
        fx->SetActive(true);
}

void Player::VisitFields(engine::FieldVisitor& v) {
    // The base fields go first. Running values such as gravity and currentMovement are left out,
    // since OnInit and play compute them.
    Character::VisitFields(v);
    v.Field("inputReader", inputReader);
    v.Field("playerSO", playerSO);
    v.Field("_characterController", _characterController);
    v.Field("isTwoFoot", isTwoFoot);
    v.Field("catSkinType", catSkinType);
    v.Field("hatType", hatType);
    v.Field("climbableLayerMask", climbableLayerMask);
    v.Field("skillData", skillData);
    v.Field("spellStrategies", spellStrategies);
    v.Field("playerSkillData", playerSkillData);
    v.Field("throwGrenadePoint", throwGrenadePoint);
    v.Field("blackHolePoint", blackHolePoint);
    v.Field("bugPoint", bugPoint);
    v.Field("spawPosition_1", spawPosition_1);
    v.Field("spawPosition_2", spawPosition_2);
    v.Field("UpdateSkillInterfaceEventNoEffect", UpdateSkillInterfaceEventNoEffect);
    v.Field("vfx_UnlockChest", vfx_UnlockChest);
    v.Field("vfx_DogSpawn", vfx_DogSpawn);
}
