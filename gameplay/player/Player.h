#pragma once
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/camera/Camera.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"
#include "gameplay/character/Character.h"
#include "gameplay/data/SkillData.h"
#include "gameplay/input/InputReader.h"
#include "gameplay/player/PlayerSO.h"
#include "gameplay/player/StateMachine.h"
#include "gameplay/skills/PlayerSkillData.h"
#include "gameplay/skills/SpellStrategy.h"

// The one cat the user steers: movement on a character controller relative to the camera's
// yaw, jumping, the melee attack, skill casts, the switch between the four-foot and the
// two-foot form and re-dressing. It moves and falls only while the game is in GamePlay; the
// level flow calls OnInit, Revive and OnDie.
class Player : public Character {
public:
    using Action = StateMachine::Action;

    engine::Ref<GameInputSpace::InputReader> inputReader;
    engine::Ref<PlayerSO> playerSO;
    engine::Ref<engine::CharacterController> _characterController;
    StateMachine stateMachine;
    engine::Vector3 currentMovement;       // x, z: direction; y: vertical velocity
    engine::Vector2 currentMovementInput;  // the last Move value
    engine::Vector3 appliedMovement;       // what is moved this frame, before the speed
    bool isMovementPressed = false;
    float gravity = -9.81f;
    float groundedGravity = -0.01f;
    float initialJumpVelocity = 0.f;
    bool isJumping = false;
    bool isFalling = false;
    int climbableLayerMask = 0;  // never read
    bool isTwoFoot = false;
    CatUtilities::CatSkinType catSkinType = CatUtilities::CatSkinType::Skin_Default;
    CatUtilities::HatType hatType = CatUtilities::HatType::HAT_None;
    engine::Ref<SkillData> skillData;
    std::vector<engine::Ref<SpellStrategy>> spellStrategies;  // by skill number
    engine::Ref<PlayerSkillData> playerSkillData;             // not used by the cat itself
    engine::Ref<engine::Transform> throwGrenadePoint;
    engine::Ref<engine::Transform> blackHolePoint;
    engine::Ref<engine::Transform> bugPoint;
    engine::Ref<engine::Transform> spawPosition_1;
    engine::Ref<engine::Transform> spawPosition_2;
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEventNoEffect;
    engine::Ref<engine::GameObject> vfx_UnlockChest;
    engine::Ref<engine::GameObject> vfx_DogSpawn;

    engine::Camera* _mainCamera() const { return engine::Camera::main(); }

    // Clothes from the player data, the jump values, Idle, every flag cleared, the melee
    // volume off, the unlock effect, and the form of the player data.
    void OnInit() override;
    void OnTakeClothsData();
    void WearClothes() override;
    // To the current checkpoint's pose; without one the cat stays where it is.
    void Revive();
    void OnDie();
    void ChangeIdleState();
    void ActiveAttackArea();
    void ChangeAnimDie();

    void HandleMove(engine::Vector2 dir);
    void HandleJump();
    void HandleFire();
    void HandleSwitch();
    void HandleUseSkill();

    void SetupJumpVaruables();
    void HandleGravity();
    void HandleRotation();
    void Move();

    // The states, as filled into the state machine's slots.
    void IdleState(Action& onEnter, Action& onExecute, Action& onExit);
    void MoveState(Action& onEnter, Action& onExecute, Action& onExit);
    void JumpState(Action& onEnter, Action& onExecute, Action& onExit);
    void FallState(Action& onEnter, Action& onExecute, Action& onExit);
    void DieState(Action& onEnter, Action& onExecute, Action& onExit);
    StateMachine::StateAction StateIdle() { return {this, &Player::IdleState}; }
    StateMachine::StateAction StateMove() { return {this, &Player::MoveState}; }
    StateMachine::StateAction StateJump() { return {this, &Player::JumpState}; }
    StateMachine::StateAction StateFall() { return {this, &Player::FallState}; }
    StateMachine::StateAction StateDie() { return {this, &Player::DieState}; }
    // "Idle", "Move", "Jump", "Fall", "Die", or "" before the first state.
    std::string StateName() const;
    // Melee attacks begun since the cat was made.
    int AttacksBegun() const { return attacksBegun_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Routine AttackTimer(float seconds);
    engine::Routine CastTimer(float seconds);
    // Ends a running attack or cast as its timer's end would, without the state change.
    void EndActionTimers();
    float Speed() const;
    void PlayEffect(const engine::Ref<engine::GameObject>& effect);

    engine::RoutineHandle attackTimer_;
    engine::RoutineHandle castTimer_;
    int attacksBegun_ = 0;
};
